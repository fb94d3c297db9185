// Saves pictures of the backup window for review, in each language of the locale file, at
// 100 % and 200 % scale.
//
//     mendora_backup_screenshots <folder>

#include "backup/backup_form.h"
#include "locale/locales.h"
#include "support/widget_snapshot.h"
#include "ui/scripted_questions.h"

#include <QApplication>
#include <QTextStream>

using namespace mendora;

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: mendora_backup_screenshots <folder>" << Qt::endl;
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    Locales().SetLanguageQuiet(1058);
    if (!Locales().LoadFromFile(QStringLiteral(MENDORA_LOCALE_FILE)))
        return 1;
    ScriptedQuestions questions;
    TBackupForm form([] { return ConnectionParams(); }, questions);
    bool saved = true;
    const struct
    {
        int lcid;
        const char* name;
    } languages[] = {{1058, "uk"}, {1033, "en"}, {1049, "ru"}};
    for (const auto& language : languages) {
        Locales().SetLanguage(language.lcid);
        form.show();
        saved &= test::SaveWidgetSnapshots(
            form, folder, QStringLiteral("backup-") + QLatin1String(language.name));
        form.hide();
    }
    return saved ? 0 : 1;
}
