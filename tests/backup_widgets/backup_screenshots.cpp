// Saves pictures of the backup window for review, in each language of the locale file, at
// 100 % and 200 % scale.
//
//     mendora_backup_screenshots <folder>

#include "backup/backup_form.h"
#include "locale/locales.h"
#include "support/review_languages.h"
#include "support/widget_snapshot.h"
#include "ui/scripted_questions.h"

#include <QApplication>
#include <QTextStream>

using namespace mendora;

// Exits with 2 without a folder argument, and with 1 when the locale file fails to load or a
// snapshot is not saved.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: mendora_backup_screenshots <folder>" << Qt::endl;
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // The language is set quietly before the locale file is loaded.
    Locales().SetLanguageQuiet(1058);
    if (!Locales().LoadFromFile(QStringLiteral(MENDORA_LOCALE_FILE)))
        return 1;
    ScriptedQuestions questions;
    // Empty connection parameters are enough, since only the window's look is captured and no
    // button is clicked.
    TBackupForm form([] { return ConnectionParams(); }, questions);
    // The form is shown for each capture and hidden afterwards, under a name that ends with the
    // language's suffix.
    const bool saved = test::ForEachReviewLanguage([&](const QString& suffix) {
        form.show();
        const bool done =
            test::SaveWidgetSnapshots(form, folder, QStringLiteral("backup") + suffix);
        form.hide();
        return done;
    });
    return saved ? 0 : 1;
}
