/*
 * Tests the administrators' IMEI-prefix import window against a scratch database. init sets the
 * language and loads an administrator as the current user. It builds the form with a callback that
 * returns the database parameters and a scripted question source that answers and records every
 * message. runImport starts an import and waits for importEnded, and it returns false at once if
 * startImport refuses. Tests write CSV text into a temporary folder, count mobileimeiparts rows
 * through SQL, and read the result label, progress bar and buttons. cleanup also clears the global
 * current user, so one test's user does not carry into the next.
 */
#include "catalogues/imei_prefix_import_form.h"
#include "locale/locales.h"
#include "locale/program_messages.h"
#include "support/test_server.h"
#include "support/widget_snapshot.h"
#include "ui/scripted_questions.h"
#include "users/db_user.h"

#include <memory>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace mendora;

namespace {

// Rows loaded into the current user; the administrator may import, while the front-desk row is
// refused with the no-access message.
const TDBUser::TRow Administrator{"1", "admin", "Адмін", "7", "323584"};
const TDBUser::TRow FrontDesk{"2", "desk", "Приймальник", "0", "1"};

} // namespace

// The administrators' import of an IMEI prefix file, from the file box to what it did.
class ImeiPrefixImportFormTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScratchDatabase> db;
    std::unique_ptr<ScriptedQuestions> questions;
    std::unique_ptr<TImeiPrefixImportForm> form;
    QTemporaryDir folder;

    // Always writes the same file name with Truncate, so each call replaces what an earlier call
    // wrote.
    QString writeFile(const QByteArray& text)
    {
        const QString path = folder.filePath(QStringLiteral("prefixes.csv"));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text);
        return path;
    }
    QByteArray count(const char* table)
    {
        // COUNT(*) comes back as raw bytes, so results are compared with byte arrays such as "2".
        return db->connection().queryValue(QByteArray("SELECT COUNT(*) FROM ") + table);
    }
    bool runImport()
    {
        // The spy is made before startImport, so an importEnded emitted during the start is still
        // caught.
        QSignalSpy ended(form.get(), &TImeiPrefixImportForm::importEnded);
        if (!form->startImport())
            return false;
        // Returns true once the signal arrives, or false after 20000 ms.
        return ended.wait(20000);
    }

private Q_SLOTS:
    void init()
    {
        Locales().SetLanguageQuiet(1058);
        CurrentUser().LoadFromRow(Administrator);
        db = std::make_unique<test::ScratchDatabase>(false);
        questions = std::make_unique<ScriptedQuestions>();
        // The lambda reads db->params() each time it is called, so the form always reaches the
        // current scratch database.
        form = std::make_unique<TImeiPrefixImportForm>([this] { return db->params(); }, *questions);
        form->show();
    }

    void cleanup()
    {
        form.reset();
        questions.reset();
        db.reset();
        CurrentUser().Clear();
    }

    // The file's good lines go in, its bad ones are refused by number, and the window says
    // what was added, skipped and refused; a second import skips what is known.
    void importsAndTellsAddedSkippedAndRefused()
    {
        // Replacing chooseFile lets the Browse button fill the file box without a dialog.
        form->chooseFile = [this] {
            return writeFile("prefix;manufacturer;model\n351234;Nokia;3310\n35123;Nokia;105\n"
                             "352000;Samsung;\"E250, black\"\n");
        };
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("BrowseButton")),
                          Qt::LeftButton);
        QVERIFY(form->fileEdit()->text().endsWith(QStringLiteral("prefixes.csv")));
        QVERIFY(runImport());
        QCOMPARE(count("mobileimeiparts"), QByteArray("2"));
        const QString said = form->resultLabel()->text();
        QVERIFY2(said.contains(QStringLiteral("Додано префіксів: 2 (нових виробників: 2, нових "
                                              "моделей: 2)")),
                 qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("Відхилено рядків: 1")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("Відхилені рядки: 3")), qPrintable(said));
        // When an import ends, the bar is full, Import is enabled again and Cancel is disabled.
        QCOMPARE(form->progressBar()->value(), form->progressBar()->maximum());
        QVERIFY(form->importButton()->isEnabled());
        QVERIFY(!form->cancelButton()->isEnabled());

        // The same file again: both prefixes are known, so 2 are skipped, the count stays 2 and no
        // message is asked.
        QVERIFY(runImport());
        QVERIFY2(form->resultLabel()->text().contains(
                     QStringLiteral("Уже відомих префіксів пропущено: 2")),
                 qPrintable(form->resultLabel()->text()));
        QCOMPARE(count("mobileimeiparts"), QByteArray("2"));
        QCOMPARE(questions->asked().size(), 0);

        // The window and its result speak the chosen language; for review, with
        // MENDORA_SCREENSHOTS, each language at 100 % and 200 %.
        QVERIFY(Locales().LoadFromFile(QStringLiteral(MENDORA_LOCALE_FILE)));
        const QString shots = qEnvironmentVariable("MENDORA_SCREENSHOTS");
        // Each language code is paired with the expected Import button text and the start of the
        // result label. The count is 0 because the file's prefixes are already in the table.
        const struct
        {
            int language;
            const char* import;
            const char* added;
        } languages[] = {{1033, "Import", "Prefixes added: 0"},
                         {1049, "Импортировать", "Добавлено префиксов: 0"},
                         {1058, "Імпортувати", "Додано префіксів: 0"}};
        for (const auto& l : languages) {
            Locales().SetLanguage(l.language);
            QVERIFY(runImport());
            QCOMPARE(form->importButton()->text(), QString::fromUtf8(l.import));
            QVERIFY2(form->resultLabel()->text().startsWith(QString::fromUtf8(l.added)),
                     qPrintable(form->resultLabel()->text()));
            // Snapshots are saved only when MENDORA_SCREENSHOTS names a folder.
            if (!shots.isEmpty())
                QVERIFY(test::SaveWidgetSnapshots(
                    *form, shots, QStringLiteral("imei_prefix_import_%1").arg(l.language)));
        }
    }

    // No file, a file that does not open, and a user who is not an administrator: told, and
    // nothing is written.
    void refusesWhatItCannotImport()
    {
        // A valid one-line file, used only in the third case, so that refusal comes from the user
        // and not from the file.
        const QString good = writeFile("351234,Nokia,3310\n");
        // The cases are an empty path, a missing file, and a good file with the front-desk user;
        // each must be refused before any import runs.
        const TDBUser::TRow* users[] = {&Administrator, &Administrator, &FrontDesk};
        const QString cases[] = {QString(), folder.filePath(QStringLiteral("missing.csv")), good};
        for (int i = 0; i < 3; ++i) {
            CurrentUser().LoadFromRow(*users[i]);
            form->fileEdit()->setText(cases[i]);
            // Each refusal shows one message, and it is answered with Ok ahead of time.
            questions->answer(MessageResult::Ok);
            QVERIFY(!form->startImport());
            // Exactly one more question per case proves that each refusal speaks once.
            QCOMPARE(questions->asked().size(), i + 1);
            QVERIFY(!form->isRunning());
        }
        QCOMPARE(questions->asked().at(2).text,
                 Locales().TranslateMessage(messages::NoAccessRights));
        QVERIFY(questions->asked().at(1).text.contains(QStringLiteral("missing.csv")));
        // None of the three cases wrote a prefix.
        QCOMPARE(count("mobileimeiparts"), QByteArray("0"));
    }

    // Esc closes the window when nothing runs.
    void escapeCloses()
    {
        // The window must be exposed before it can be activated and take keyboard focus.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        form->fileEdit()->setFocus();
        // With no import running, Esc from the file box closes the window.
        QTest::keyClick(form->fileEdit(), Qt::Key_Escape);
        QVERIFY(!form->isVisible());
    }
};

QTEST_MAIN(ImeiPrefixImportFormTest)
#include "imei_prefix_import_form_test.moc"
