/*
 * Checks the program's real locale file against every text the program registers. The message
 * registration functions run, and each window is created against the shared Locales() catalogue,
 * which collects their base texts. A separate catalogue then loads only the file. Each registered
 * text needs an item with its text hash and the same Ukrainian name, and English and Russian
 * translations that are not blank and keep the "%s"/"%d" places in order. All problems are
 * reported together, with a ready-made entry for each missing text.
 */
#include "app/command_line.h"
#include "app/console_messages.h"
#include "app/desk_data.h"
#include "app/main_form.h"
#include "backup/backup_messages.h"
#include "catalogues/catalog_tree_form.h"
#include "catalogues/imei_part_form.h"
#include "catalogues/jobbers_form.h"
#include "catalogues/widgets/imei_check_mark.h"
#include "data/data_messages.h"
#include "documents/document_messages.h"
#include "locale/locales.h"
#include "locale/program_messages.h"
#include "locale/text_hash.h"
#include "orders/date_time_picker_form.h"
#include "orders/order_messages.h"
#include "reports/report_messages.h"
#include "sms/sms_module.h"
#include "sms/sms_settings_form.h"
#include "stock/widgets/stock_panel.h"
#include "ui/date_form.h"
#include "ui/list_box_form.h"
#include "ui/message_dialog.h"
#include "ui/scripted_questions.h"
#include "users/login_form.h"
#include "users/session.h"

#include <QRegularExpression>
#include <QtTest>

using namespace mendora;

namespace {

// The "%s" and "%d" places of a text, in order; a translation must keep them.
QStringList placesOf(const QString& text)
{
    QStringList places;
    // Static, so the pattern is compiled once. The result keeps its order, so "%s %d" and "%d %s"
    // do not match.
    static const QRegularExpression place(QStringLiteral("%[sd]"));
    for (const QRegularExpressionMatch& m : place.globalMatch(text))
        places << m.captured();
    return places;
}

// The entry to add to the file for a text that has none, ready to be translated.
QString missingEntry(const QString& text)
{
    // The hash is written in upper-case hexadecimal and the text is HTML-escaped so the entry can
    // be pasted into the file. The translations are left as "…" to be filled in.
    return QStringLiteral(R"(<text hash="%1"><name id="1058" name="%2"/>)"
                          R"(<name id="1033" name="…"/><name id="1049" name="…"/></text>)")
        .arg(QString::number(TextHash(text), 16).toUpper(), text.toHtmlEscaped());
}

} // namespace

class TranslationCompletenessTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theFileOffersTheThreeLanguages()
    {
        TLocales locales;
        QVERIFY(locales.LoadFromFile(QStringLiteral(MENDORA_LOCALE_FILE)));
        // The file must offer exactly these three languages, each under its native name.
        QCOMPARE(locales.Languages().count(), 3);
        QCOMPARE(locales.Languages().get(1058), QStringLiteral("Українська"));
        QCOMPARE(locales.Languages().get(1033), QStringLiteral("English"));
        QCOMPARE(locales.Languages().get(1049), QStringLiteral("Русский"));
    }

    // Every text the program registers, the windows' as well as the messages, has its
    // English and Russian translation with the same places for values.
    void everyRegisteredTextIsTranslated()
    {
        TLocales& locales = Locales();
        // Quiet, so Ukrainian is the base language before anything registers, and no control is
        // translated.
        locales.SetLanguageQuiet(1058);
        RegisterProgramMessages(locales);
        RegisterDataMessages(locales);
        RegisterOrderCommandMessages(locales);
        RegisterCommandLineTexts(locales);
        RegisterSmsMessages(locales);
        RegisterConsoleMessages(locales);
        RegisterBackupMessages(locales);
        RegisterDocumentMessages(locales);
        RegisterReportMessages(locales);
        // Windows register their texts when they are created; create each one here as it
        // joins the program.
        TMessageDlgForm messageDialog;
        TDateForm dateForm;
        TListBoxForm listBoxForm;
        TFaultsForm faultsForm;
        TWorksForm worksForm;
        TJobbersForm jobbersForm;
        TImeiPartForm imeiPartForm;
        ImeiCheckMark imeiCheckMark;
        TLoginForm loginForm;
        ScriptedQuestions questions;
        TDateTimePickerForm deadlinePicker(questions);
        TMainForm mainForm(questions);
        // Binding makes the windows of the main window's menus (the users window, ...).
        DeskData desk(CurrentSession());
        mainForm.bindData(desk);
        TSmsSettingsForm smsSettings({[] { return SmsAccount(); },
                                      [](const SmsAccount&) { return true; },
                                      [] { return TNotificationTemplates(); },
                                      [](const TNotificationTemplates&) { return true; }},
                                     questions);
        TStockPanel stockPanel(desk, questions);

        // A fresh catalogue, because registration has added items to the shared one. Lookups here
        // must see only what the file holds.
        TLocales file;
        QVERIFY(file.LoadFromFile(QStringLiteral(MENDORA_LOCALE_FILE)));
        QStringList problems;
        for (const QString& text : locales.RegisteredTexts()) {
            const TLocaleNamesListItem* item = file.Catalogue().findByTextHash(TextHash(text));
            // An item whose Ukrainian name differs from the text also counts as missing, as when
            // two texts share a hash or the file's text is out of date.
            if (!item || item->Names.get(1058) != text) {
                problems << QStringLiteral("missing: ") + missingEntry(text);
                continue;
            }
            for (const std::int32_t lcid : {1033, 1049}) {
                const QString translation = item->Names.get(lcid);
                // A translation made only of spaces counts as absent.
                if (translation.trimmed().isEmpty())
                    problems << QStringLiteral("no %1 translation of \"%2\"").arg(lcid).arg(text);
                else if (placesOf(translation) != placesOf(text))
                    problems << QStringLiteral("%1 translation of \"%2\" changes its %s/%d places")
                                    .arg(lcid)
                                    .arg(text);
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }
};

QTEST_MAIN(TranslationCompletenessTest)
#include "translation_completeness_test.moc"
