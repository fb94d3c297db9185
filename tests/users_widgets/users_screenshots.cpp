// Saves pictures of the login window and the users window for review, in each language of the
// locale file, at 100 % and 200 % scale.
//
//     mendora_users_screenshots <folder>

#include "locale/locales.h"
#include "support/review_languages.h"
#include "support/widget_snapshot.h"
#include "ui/image_tab.h"
#include "ui/tab_strip.h"
#include "users/login_form.h"
#include "users/users_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QTextStream>

using namespace mendora;

// Builds the login and users forms once, then, for each review language, shows each form in turn,
// activates each of its two tabs and saves snapshots named after the form, the tab number and the
// language suffix. The locale file must load first, or nothing is drawn. The exit status is 0 only
// when every snapshot is saved.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // A missing folder argument exits with 2, apart from the 1 used for load or save failures.
    if (argc < 2) {
        QTextStream(stderr) << "usage: mendora_users_screenshots <folder>" << Qt::endl;
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    Locales().SetLanguageQuiet(1058);
    if (!Locales().LoadFromFile(QStringLiteral(MENDORA_LOCALE_FILE)))
        return 1;
    TLoginForm login;
    TUsersForm users;
    const bool saved = test::ForEachReviewLanguage([&](const QString& suffix) {
        bool done = true;
        login.show();
        for (const int tab : {101, 102}) {
            ActivateTab(login.findChild<TTabStrip*>()->tab(tab));
            // Because &= always evaluates its right side, one failed snapshot marks the run as
            // failed without skipping the later ones.
            done &= test::SaveWidgetSnapshots(login, folder,
                                              QStringLiteral("login-%1").arg(tab) + suffix);
        }
        login.hide();
        users.show();
        for (const int tab : {TUsersForm::UserTab, TUsersForm::AccessTab}) {
            ActivateTab(users.tabs()->tab(tab));
            // File names join the form, tab number and language suffix, such as "users-" plus the
            // tab value plus the suffix.
            done &= test::SaveWidgetSnapshots(users, folder,
                                              QStringLiteral("users-%1").arg(tab) + suffix);
        }
        users.hide();
        return done;
    });
    return saved ? 0 : 1;
}
