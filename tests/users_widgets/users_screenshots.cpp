// Saves pictures of the login window and the users window for review, in each language of the
// locale file, at 100 % and 200 % scale.
//
//     mendora_users_screenshots <folder>

#include "locale/locales.h"
#include "support/widget_snapshot.h"
#include "ui/image_tab.h"
#include "ui/tab_strip.h"
#include "users/login_form.h"
#include "users/users_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QTextStream>

using namespace mendora;

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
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
    bool saved = true;
    const struct
    {
        int lcid;
        const char* name;
    } languages[] = {{1058, "uk"}, {1033, "en"}, {1049, "ru"}};
    for (const auto& language : languages) {
        Locales().SetLanguage(language.lcid);
        const QString suffix = QStringLiteral("-") + QLatin1String(language.name);
        login.show();
        for (const int tab : {101, 102}) {
            ActivateTab(login.findChild<TTabStrip*>()->tab(tab));
            saved &= test::SaveWidgetSnapshots(login, folder,
                                               QStringLiteral("login-%1").arg(tab) + suffix);
        }
        login.hide();
        users.show();
        for (const int tab : {TUsersForm::UserTab, TUsersForm::AccessTab}) {
            ActivateTab(users.tabs()->tab(tab));
            saved &= test::SaveWidgetSnapshots(users, folder,
                                               QStringLiteral("users-%1").arg(tab) + suffix);
        }
        users.hide();
    }
    return saved ? 0 : 1;
}
