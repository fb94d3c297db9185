/*
 * Drives the backup window against scratch databases by clicking its buttons and answering its
 * questions through ScriptedQuestions, which records each question and returns the queued answer.
 * Each click is awaited through run(), which watches the finished signal of the form's BackupTask.
 * A click that starts no work therefore returns false at once. The tests cover a backup whose file
 * is then offered for restore, and a restore over an existing database that happens only after a
 * Yes. They also cover the proposed target names, the refusal to overwrite an existing target
 * without a Yes, and errors reported as questions.
 */
#include "backup/automatic_backup.h"
#include "backup/backup_form.h"
#include "backup/backup_task.h"
#include "data/connection.h"
#include "support/test_server.h"
#include "ui/scripted_questions.h"

#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace mendora;

class BackupFormTest : public QObject
{
    Q_OBJECT

private:
    // Clicks a button and waits for the work it started to end; returns whether it succeeded.
    static bool run(TBackupForm& form, QPushButton* button)
    {
        QSignalSpy finished(form.task(), &BackupTask::finished);
        QTest::mouseClick(button, Qt::LeftButton);
        if (!form.task()->isRunning() && finished.isEmpty())
            return false; // nothing started
        if (finished.isEmpty() && !finished.wait(120000))
            return false;
        return finished.first().at(0).toBool();
    }

    // All client names in id order as one value, so the presence or absence of each known name can
    // be tested.
    static QByteArray clientNames(Connection& c)
    {
        return c.queryValue("SELECT GROUP_CONCAT(name ORDER BY id) FROM clientsnames");
    }

private Q_SLOTS:
    // Makes a backup, then restores it over another scratch database: a No leaves that database as
    // it was, and a Yes replaces its rows with the backup's.
    void backsUpAndRestoresOverAnExistingDatabaseOnlyAfterAYes()
    {
        test::ScratchDatabase source;
        source.connection().execute("INSERT INTO clientsnames (name) VALUES ('з копії')");
        test::ScratchDatabase existing;
        existing.connection().execute("INSERT INTO clientsnames (name) VALUES ('тутешній')");
        ScriptedQuestions questions;
        TBackupForm form([&source] { return source.params(); }, questions);
        form.show();
        QTemporaryDir dir;
        form.backupFileEdit()->setText(dir.filePath("shop.mbk"));

        QVERIFY(run(form, form.backupButton()));
        QVERIFY(QFile::exists(dir.filePath("shop.mbk")));
        // The fresh backup is proposed for the restore.
        QCOMPARE(form.restoreFileEdit()->text(), dir.filePath("shop.mbk"));
        QVERIFY(form.statusLabel()->text().contains(u"Резервну копію записано"));
        QVERIFY(form.backupButton()->isEnabled());
        QVERIFY(!form.cancelButton()->isEnabled());

        // The restore names an existing database: a No leaves it alone.
        form.databaseEdit()->setText(existing.name());
        // The one queued No answers the question about replacing; no work starts and the existing
        // row stays.
        questions.answer(MessageResult::No);
        QVERIFY(!run(form, form.restoreButton()));
        QCOMPARE(questions.asked().size(), 1);
        QVERIFY(questions.asked().at(0).text.contains(existing.name()));
        QCOMPARE(clientNames(existing.connection()), QByteArray("тутешній"));

        // With a Yes the same click runs the restore, after which only the backed-up row remains.
        questions.answer(MessageResult::Yes);
        QVERIFY(run(form, form.restoreButton()));
        Connection replaced;
        replaced.open(existing.params());
        QVERIFY(clientNames(replaced).contains("з копії"));
        QVERIFY(!clientNames(replaced).contains("тутешній"));
    }

    // A backup, a workbook and a CSV folder each go to their own target, and none replaces an
    // existing file without a yes.
    void eachActionWritesItsOwnTargetAndAsksBeforeReplacing()
    {
        test::ScratchDatabase source;
        ScriptedQuestions questions;
        TBackupForm form([&source] { return source.params(); }, questions);
        // The targets proposed before anything is typed.
        const QStringList proposed{form.backupFileEdit()->text(), form.workbookEdit()->text(),
                                   form.csvFolderEdit()->text()};
        QVERIFY(proposed[0].endsWith(".mbk"));
        QVERIFY(proposed[0].startsWith(AutomaticBackups::defaultFolder()));
        QVERIFY(proposed[1].endsWith(".xlsx"));
        // removeDuplicates returns how many entries it dropped, so 0 means three distinct targets;
        // a copy is used because the list is const.
        QCOMPARE(int(QStringList(proposed).removeDuplicates()), 0);
        // Each proposed target carries today's date in ISO form.
        for (const QString& target : proposed)
            QVERIFY2(target.contains(QDate::currentDate().toString(Qt::ISODate)),
                     qPrintable(target));

        QTemporaryDir dir;
        form.backupFileEdit()->setText(dir.filePath("shop.mbk"));
        form.workbookEdit()->setText(dir.filePath("shop.xlsx"));
        form.csvFolderEdit()->setText(dir.filePath("csv"));
        QVERIFY(run(form, form.backupButton()));
        QVERIFY(run(form, form.workbookButton()));
        QVERIFY(run(form, form.csvButton()));
        // The header names the source database, which shows that the backup was taken from it.
        QCOMPARE(ReadBackupHeader(dir.filePath("shop.mbk")).Database, source.name());
        QVERIFY(QFile::exists(dir.filePath("shop.xlsx")));
        // One known table's file is enough to show that the folder was written.
        QVERIFY(QFile::exists(dir.filePath("csv/workers.csv")));
        // Fresh targets: nothing is replaced, so no question is asked.
        QVERIFY(questions.asked().isEmpty());

        // Again into the same targets: a No keeps each as it is.
        QFile backup(dir.filePath("shop.mbk"));
        QVERIFY(backup.open(QIODevice::ReadOnly));
        // The backup's bytes are kept so that a refused overwrite can be shown to leave the file
        // untouched.
        const QByteArray before = backup.readAll();
        // A No is queued before each click, because each existing target asks once and uses one
        // answer.
        for (QPushButton* button : {form.backupButton(), form.workbookButton(), form.csvButton()}) {
            questions.answer(MessageResult::No);
            QVERIFY(!run(form, button));
        }
        QCOMPARE(questions.asked().size(), 3);
        QVERIFY(questions.asked().at(0).text.contains(dir.filePath("shop.mbk")));
        // The third question, from the CSV button, names the folder rather than a file.
        QVERIFY(questions.asked().at(2).text.contains(dir.filePath("csv")));
        backup.close();
        QVERIFY(backup.open(QIODevice::ReadOnly));
        QCOMPARE(backup.readAll(), before);

        // A Yes lets the backup replace its existing file.
        questions.answer(MessageResult::Yes);
        QVERIFY(run(form, form.backupButton()));
    }

    // A restore from a file that does not exist fails. The failure arrives as one Error message,
    // naming the file, through the question interface; the queued Ok answers it.
    void aFailureIsToldThroughTheQuestionInterface()
    {
        test::ScratchDatabase source;
        ScriptedQuestions questions;
        TBackupForm form([&source] { return source.params(); }, questions);
        QTemporaryDir dir;
        form.restoreFileEdit()->setText(dir.filePath("missing.mbk"));
        form.databaseEdit()->setText("never_made");
        questions.answer(MessageResult::Ok);
        QVERIFY(!run(form, form.restoreButton()));
        QCOMPARE(questions.asked().size(), 1);
        QCOMPARE(questions.asked().at(0).kind, MessageKind::Error);
        QVERIFY(questions.asked().at(0).text.contains("missing.mbk"));
    }
};

// QTEST_MAIN creates the application object and runs the private slots in declaration order.
QTEST_MAIN(BackupFormTest)
#include "backup_form_test.moc"
