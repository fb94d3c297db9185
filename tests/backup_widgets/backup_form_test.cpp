#include "backup/backup_form.h"
#include "backup/backup_task.h"
#include "data/connection.h"
#include "support/test_server.h"
#include "ui/scripted_questions.h"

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

    static QByteArray clientNames(Connection& c)
    {
        return c.queryValue("SELECT GROUP_CONCAT(name ORDER BY id) FROM clientsnames");
    }

private Q_SLOTS:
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
        form.fileEdit()->setText(dir.filePath("shop.mbk"));

        QVERIFY(run(form, form.backupButton()));
        QVERIFY(QFile::exists(dir.filePath("shop.mbk")));
        QVERIFY(form.statusLabel()->text().contains(u"Резервну копію записано"));
        QVERIFY(form.backupButton()->isEnabled());
        QVERIFY(!form.cancelButton()->isEnabled());

        // The restore names an existing database: a No leaves it alone.
        form.databaseEdit()->setText(existing.name());
        questions.answer(MessageResult::No);
        QVERIFY(!run(form, form.restoreButton()));
        QCOMPARE(questions.asked().size(), 1);
        QVERIFY(questions.asked().at(0).text.contains(existing.name()));
        QCOMPARE(clientNames(existing.connection()), QByteArray("тутешній"));

        questions.answer(MessageResult::Yes);
        QVERIFY(run(form, form.restoreButton()));
        Connection replaced;
        replaced.open(existing.params());
        QVERIFY(clientNames(replaced).contains("з копії"));
        QVERIFY(!clientNames(replaced).contains("тутешній"));
    }

    void aFailureIsToldThroughTheQuestionInterface()
    {
        test::ScratchDatabase source;
        ScriptedQuestions questions;
        TBackupForm form([&source] { return source.params(); }, questions);
        QTemporaryDir dir;
        form.fileEdit()->setText(dir.filePath("missing.mbk"));
        form.databaseEdit()->setText("never_made");
        questions.answer(MessageResult::Ok);
        QVERIFY(!run(form, form.restoreButton()));
        QCOMPARE(questions.asked().size(), 1);
        QCOMPARE(questions.asked().at(0).kind, MessageKind::Error);
        QVERIFY(questions.asked().at(0).text.contains("missing.mbk"));
    }
};

QTEST_MAIN(BackupFormTest)
#include "backup_form_test.moc"
