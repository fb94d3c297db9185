/*
 * Exercises the program's file log. Installing it routes categorised and default Qt messages into
 * a file, filtered by level, and destroying it stops that routing. Writes from several threads
 * rotate the file by size, keep a fixed number of older files and never split a line. A separate
 * test gives scrubLogText messages holding personal values and secrets, and checks that those
 * values vanish while the surrounding wording survives.
 */
#include "settings/program_log.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

using namespace mendora;

namespace {

// Splits the file as UTF-8 into lines, dropping empty ones so a trailing newline adds no line. A
// file that cannot be opened gives an empty list, so callers check existence themselves where it
// matters.
QStringList linesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(ProgramLog, TheProgramsLinesGoToTheFileAndQtsOwnOnlyWhenTheyWarn)
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("state/mendora/mendora.log"));
    {
        ProgramLog log(path);
        log.install();
        qCWarning(logCommands) << "Не вдалося зберегти зміни.";
        qCInfo(logBackup) << "Резервну копію записано";
        // This debug line and the library's info line below are expected not to reach the file.
        qCDebug(logServer) << "debugging";
        qInfo() << "an informative line of a library";
        qWarning() << "a library's warning";
    }
    // Uninstalled with the log: nothing reaches the file any more.
    qCWarning(logCommands) << "after the end";

    const QStringList lines = linesOf(path);
    // Five messages were sent but only three lines are expected: the commands warning, the backup
    // info and the library's warning, in that order.
    ASSERT_EQ(lines.size(), 3) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral(" warning mendora.commands: ")));
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Не вдалося зберегти зміни.")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral(" info mendora.backup: ")));
    EXPECT_TRUE(lines[2].contains(QStringLiteral(" warning default: ")));
    // The owner alone reads the log and its folder.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                        QFileDevice::WriteOther;
    EXPECT_TRUE(QFileInfo(path).permissions() & QFileDevice::ReadOwner);
    // None of the group or other read and write bits may be set, on the file or on its folder.
    EXPECT_FALSE(QFileInfo(path).permissions() & others);
    EXPECT_FALSE(QFileInfo(QFileInfo(path).absolutePath()).permissions() & others);
}

TEST(ProgramLog, RotatesBySizeKeepingTheNewestFilesAndWholeLines)
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("mendora.log"));
    // Four threads at once, as several windows and processes of one user write: no line is
    // lost, cut or mixed with another, and rotation keeps what fits into the kept files.
    ProgramLog log(path, 4000, 3);
    // The log above keeps files of at most 4000 bytes plus 3 rotated ones, path.1 to path.3. Four
    // threads of 60 lines write 240 lines in all, and the kept files need only hold the newest of
    // them.
    constexpr int threads = 4;
    constexpr int perThread = 60;
    QList<QThread*> writers;
    for (int t = 0; t < threads; ++t) {
        writers << QThread::create([&log, t] {
            for (int i = 0; i < perThread; ++i)
                log.write(QtWarningMsg, QStringLiteral("mendora.test"),
                          QStringLiteral("writer %1 line %2 end").arg(t).arg(i));
        });
        writers.last()->start();
    }
    for (QThread* writer : writers) {
        writer->wait();
        delete writer;
    }
    QStringList all;
    // Files are read oldest first, so the lines come in rotation order.
    for (const QString& file : {path + QStringLiteral(".3"), path + QStringLiteral(".2"),
                                path + QStringLiteral(".1"), path}) {
        ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
        EXPECT_LE(QFileInfo(file).size(), 4000);
        all += linesOf(file);
    }
    // A fourth rotated file would mean more files kept than the log was built with.
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".4")));
    QSet<QString> seen;
    for (const QString& line : all) {
        EXPECT_TRUE(line.endsWith(QStringLiteral(" end"))) << line.toStdString();
        // The text after the last colon is the message itself, since the message has no colon of
        // its own. Seeing it twice would mean a line was written twice.
        EXPECT_FALSE(seen.contains(line.section(u':', -1)));
        seen.insert(line.section(u':', -1));
    }
    // The kept files hold the newest lines: the last of every writer is among them.
    for (int t = 0; t < threads; ++t)
        EXPECT_TRUE(
            seen.contains(QStringLiteral(" writer %1 line %2 end").arg(t).arg(perThread - 1)));
    // More than 40 surviving lines show rotation keeps whole files, not just the last few lines.
    EXPECT_GT(all.size(), 40);
}

TEST(ProgramLog, ScrubsSecretsAndPersonalData)
{
    // Each case gives the text to scrub, a fragment that must survive and a fragment that must be
    // removed.
    struct Case
    {
        const char* text;
        const char* kept;
        const char* gone;
    };
    const Case cases[] = {
        {"Duplicate entry 'Петренко Іван' for key 'name'", "for key 'name'", "Петренко"},
        {"Incorrect integer value: '0501234567' for column `phone`", "for column", "0501234567"},
        {"You have an error in your SQL syntax near 'WHERE name = 'Ann'' at line 1", "at line 1",
         "Ann"},
        {"CREATE USER 'm'@'localhost' IDENTIFIED BY 'Zx9secret'", "CREATE USER", "Zx9secret"},
        {"connect password=hunter2 host=db", "host=db", "hunter2"},
        {"SMS to +380501234567 sent", "SMS to +", "380501234567"},
        {"client ivan.petrenko@example.com", "client", "ivan.petrenko"},
        {"Access denied for user 'desk'@'10.0.0.5' (using password: YES)", "'desk'@'10.0.0.5'",
         "YES"},
        {"Резервну копію записано: /home/u/mendora-2026-03-01-183000.mbk",
         "mendora-2026-03-01-183000.mbk", "\x01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString scrubbed = scrubLogText(QString::fromUtf8(c.text));
        EXPECT_TRUE(scrubbed.contains(QString::fromUtf8(c.kept))) << scrubbed.toStdString();
        EXPECT_FALSE(scrubbed.contains(QString::fromUtf8(c.gone))) << scrubbed.toStdString();
    }
}
