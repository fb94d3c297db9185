/*
 * Checks the daily automatic backup: at most one per local calendar day, pruning to the newest
 * files, and what happens when the writer fails. Fixture gives each test a temporary folder, a
 * clock the test sets by assigning now, and a writer that puts a few bytes in the target file and
 * counts its calls. Every call to backups() builds a fresh AutomaticBackups over the same folder,
 * so whatever the assertions depend on is carried from one object to the next outside the object.
 * The last test goes through RunAutomaticBackup against a real server and checks the recorded
 * exit-backup failure.
 */
#include "backup/automatic_backup.h"
#include "backup/backup_file.h"
#include "data/embedded_server.h"
#include "support/test_server.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

using namespace mendora;

namespace {

// A clock the test moves, and a writer that counts what it wrote.
struct Fixture
{
    QTemporaryDir dir;
    QDateTime now{QDate(2026, 3, 1), QTime(18, 30)};
    int written = 0;

    // The clock lambda captures this and reads now on each call, so moving f.now after an object
    // is built still changes what that object sees.
    AutomaticBackups backups(int keep = AutomaticBackups::DefaultKeep)
    {
        return AutomaticBackups(dir.filePath("backups"), keep, [this] { return now; });
    }
    AutomaticBackups::Writer writer()
    {
        // ASSERT_TRUE inside this void lambda returns only from the lambda, so a file that cannot
        // be opened is reported as a failure and is not counted.
        return [this](const QString& file) {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write("backup");
            ++written;
        };
    }
};

} // namespace

TEST(AutomaticBackups, AtMostOnceADayByTheLocalDate)
{
    Fixture f;
    const auto first = f.backups().run(f.writer());
    ASSERT_TRUE(first);
    // The name is built from the clock's local time, so 18:30:00 gives the suffix -183000.
    EXPECT_TRUE(first->endsWith("mendora-2026-03-01-183000.mbk")) << first->toStdString();
    EXPECT_TRUE(QFile::exists(*first));

    // Later the same day, up to the last second of it: nothing.
    for (const QTime time : {QTime(18, 31), QTime(23, 59, 59)}) {
        f.now.setTime(time);
        // A falsy result means run did not call the writer, and the counter check below confirms
        // it.
        EXPECT_FALSE(f.backups().run(f.writer()));
    }
    EXPECT_EQ(f.written, 1);

    // Just after midnight it is another day.
    f.now = QDateTime(QDate(2026, 3, 2), QTime(0, 0, 1));
    EXPECT_TRUE(f.backups().isDue());
    EXPECT_TRUE(f.backups().run(f.writer()));
    EXPECT_EQ(f.written, 2);
    // existing() lists only the backup names, oldest first; the timestamp format makes that the
    // same as alphabetical order.
    EXPECT_EQ(f.backups().existing(),
              QStringList({"mendora-2026-03-01-183000.mbk", "mendora-2026-03-02-000001.mbk"}));
}

TEST(AutomaticBackups, KeepsTheNewestAndLeavesOtherFilesAlone)
{
    const struct
    {
        int keep;
        int days;
        int expected;
    } cases[] = {{14, 20, 14}, {14, 14, 14}, {14, 3, 3}, {1, 5, 1}, {0, 5, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "keep " << c.keep << ", days " << c.days);
        Fixture f;
        QDir().mkpath(f.dir.filePath("backups"));
        for (const char* other : {"notes.txt", "mendora-2000-01-01.mbk", "copy.mbk"}) {
            QFile file(f.dir.filePath(QStringLiteral("backups/") + other));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        for (int day = 0; day < c.days; ++day) {
            // One backup a day at 09:00 from day 0 onward, so each run is due and each name is
            // distinct.
            f.now = QDateTime(QDate(2026, 3, 1).addDays(day), QTime(9, 0));
            ASSERT_TRUE(f.backups(c.keep).run(f.writer()));
        }
        const QStringList kept = f.backups(c.keep).existing();
        ASSERT_EQ(kept.size(), c.expected);
        // The newest are the ones kept.
        EXPECT_EQ(kept.last(), f.now.toString("'mendora-'yyyy-MM-dd-HHmmss'.mbk'"));
        // The oldest kept file is from day days - expected: with keep 14 over 20 days that is day
        // 6, so days 0 to 5 were removed.
        EXPECT_EQ(kept.first(),
                  QDateTime(QDate(2026, 3, 1).addDays(c.days - c.expected), QTime(9, 0))
                      .toString("'mendora-'yyyy-MM-dd-HHmmss'.mbk'"));
        // The three files planted above, one of them with the prefix and extension but not the
        // full pattern, are never pruned, so they add 3 to the count.
        EXPECT_EQ(QDir(f.dir.filePath("backups")).entryList(QDir::Files).size(), c.expected + 3);
    }
}

TEST(AutomaticBackups, AFailedBackupRemovesNothingAndIsTriedAgain)
{
    Fixture f;
    for (int day = 0; day < 3; ++day) {
        f.now = QDateTime(QDate(2026, 3, 1).addDays(day), QTime(9, 0));
        f.backups(3).run(f.writer());
    }
    f.now = f.now.addDays(1);
    // The writer throws before writing anything, and run lets the BackupError through.
    EXPECT_THROW(f.backups(3).run([](const QString&) { throw BackupError("server gone"); }),
                 BackupError);
    EXPECT_EQ(f.backups(3).existing().size(), 3);
    // A failed run does not count as the day's backup, so the same day is still due.
    EXPECT_TRUE(f.backups(3).isDue());
    EXPECT_TRUE(f.backups(3).run(f.writer()));
    // The success brings the count to four, and pruning takes it back to three.
    EXPECT_EQ(f.backups(3).existing().size(), 3);
}

// The exit backup that fails, or that the program never finishes, is told at the next start
// until one succeeds.
TEST(AutomaticBackups, AnExitBackupNotMadeIsToldAtTheNextStart)
{
    QTemporaryDir home;
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    // Points the data home at a temporary directory for the rest of the test; the old value is put
    // back at the end.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    ConnectionParams gone;
    gone.host = QStringLiteral("127.0.0.1");
    // A free loopback port has no server listening, so the backup fails at the connection.
    gone.port = findFreeLoopbackPort();
    gone.user = QStringLiteral("nobody");
    gone.database = QStringLiteral("servicecenter");
    QString log;
    QTextStream out(&log);
    RunAutomaticBackup(gone, AutomaticBackups::DefaultKeep, out);
    EXPECT_TRUE(log.contains("не зроблено")) << log.toStdString();
    const QString failure = LastExitBackupFailure();
    EXPECT_TRUE(failure.contains("127.0.0.1")) << failure.toStdString();
    EXPECT_TRUE(ExitBackupFailureMessage(failure).contains(failure));

    // Stopped before the end: the record written before the backup began stays.
    AutomaticBackups(AutomaticBackups::defaultFolder(), AutomaticBackups::DefaultKeep)
        .recordFailure(ExitBackupInterrupted.toString());
    EXPECT_TRUE(LastExitBackupFailure().contains(ExitBackupInterrupted));

    test::ScratchDatabase db;
    RunAutomaticBackup(db.params(), AutomaticBackups::DefaultKeep, out);
    EXPECT_EQ(LastExitBackupFailure(), QString()) << log.toStdString();
    // Only the last run succeeded, so exactly one backup file exists.
    EXPECT_EQ(AutomaticBackups(AutomaticBackups::defaultFolder(), 1).existing().size(), 1);
    if (dataHome.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", dataHome);
}
