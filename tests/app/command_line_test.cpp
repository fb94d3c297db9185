/*
 * Checks parseCommandLine, which turns the argument list and a password passed in as the
 * environment's value into a CommandLine, and checks the help text built from commandLineOptions.
 * Each test gives a QStringList whose first entry is the program name. It then reads the result's
 * fields: error, which is empty on success, the optional server, the migrate, backup and restore
 * settings with their overrides, and the document, report and SMS commands. Refusals are checked
 * only through a non-empty error, and in one test through the option or value that error quotes.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

using namespace mendora;

TEST(CommandLine, WithoutServerOptionsRunsThePrivateInstance)
{
    // With only the program name, server stays empty even though a password is passed, so a
    // password alone does not select a named server.
    const CommandLine options = parseCommandLine({"mendora"}, "secret");
    EXPECT_TRUE(options.error.isEmpty());
    EXPECT_FALSE(options.server.has_value());
}

TEST(CommandLine, NamedServerTakesThePasswordFromTheEnvironmentOnly)
{
    // Every connection option is given on the command line, but the password can come only from
    // the second argument, because --password itself is refused.
    const CommandLine options = parseCommandLine(
        {"mendora", "--host", "db.local", "--port", "3307", "--user", "desk", "--database", "sc"},
        "secret");
    ASSERT_TRUE(options.server.has_value());
    EXPECT_EQ(options.server->host, "db.local");
    EXPECT_EQ(options.server->port, 3307);
    EXPECT_EQ(options.server->user, "desk");
    EXPECT_EQ(options.server->database, "sc");
    EXPECT_EQ(options.server->password, "secret");
}

TEST(CommandLine, RejectsBadInput)
{
    // Each list must fail: a password on the command line, a port of 0, a port too large (70000),
    // a non-numeric port, and --host with nothing after it.
    for (const QStringList& arguments :
         {QStringList{"mendora", "--password", "x"}, QStringList{"mendora", "--port", "0"},
          QStringList{"mendora", "--port", "70000"}, QStringList{"mendora", "--port", "abc"},
          QStringList{"mendora", "--host"}}) {
        const CommandLine options = parseCommandLine(arguments, {});
        EXPECT_FALSE(options.error.isEmpty()) << arguments.join(' ').toStdString();
        // A refused line also leaves server empty, so no half-parsed connection comes out of it.
        EXPECT_FALSE(options.server.has_value());
    }
}

TEST(CommandLine, MigrateKeepsTheNamedValuesApartFromTheStoredOnes)
{
    // With --migrate, the named values go into overrides as separate optionals instead of forming
    // a server. Options not given stay unset, so the stored settings can fill them.
    const CommandLine options =
        parseCommandLine({"mendora", "--migrate", "--database", "sc2", "--port", "3307"}, {});
    EXPECT_TRUE(options.error.isEmpty());
    EXPECT_TRUE(options.migrate);
    EXPECT_EQ(options.overrides.Database, "sc2");
    EXPECT_EQ(options.overrides.Port, 3307);
    EXPECT_FALSE(options.overrides.Host.has_value());
    EXPECT_FALSE(options.overrides.User.has_value());
    // migrate is false when the flag is absent.
    EXPECT_FALSE(parseCommandLine({"mendora"}, {}).migrate);
}

TEST(CommandLine, BackupAndRestoreTakeAFileAndTheRestoreANewDatabase)
{
    const CommandLine backup = parseCommandLine({"mendora", "--backup", "/tmp/shop.mbk"}, {});
    EXPECT_TRUE(backup.error.isEmpty());
    EXPECT_EQ(backup.backupFile, "/tmp/shop.mbk");
    EXPECT_FALSE(backup.server) << "the stored settings stay the base";

    // A restore needs --database for the new database, and --replace-existing sets
    // replaceExisting.
    const CommandLine restore = parseCommandLine(
        {"mendora", "--restore", "a.mbk", "--database", "sc2", "--replace-existing"}, {});
    EXPECT_TRUE(restore.error.isEmpty()) << restore.error.toStdString();
    EXPECT_EQ(restore.restoreFile, "a.mbk");
    EXPECT_EQ(restore.overrides.Database, "sc2");
    EXPECT_TRUE(restore.replaceExisting);
    // --socket is collected into overrides as well.
    EXPECT_EQ(parseCommandLine({"mendora", "--backup", "a", "--socket", "/run/db.sock"}, {})
                  .overrides.Socket,
              "/run/db.sock");

    // Refused here: a restore without --database, --backup without a file, backup and restore
    // together, and --replace-existing without a restore.
    for (const QStringList& wrong :
         {QStringList{"mendora", "--restore", "a.mbk"}, QStringList{"mendora", "--backup"},
          QStringList{"mendora", "--backup", "a", "--restore", "b", "--database", "x"},
          QStringList{"mendora", "--replace-existing", "--database", "x"}}) {
        SCOPED_TRACE(wrong.join(' ').toStdString());
        EXPECT_FALSE(parseCommandLine(wrong, {}).error.isEmpty());
    }
}

TEST(CommandLine, RefusalsNameTheOptionOrArgument)
{
    struct Case
    {
        QStringList arguments;
        const char* named;
    };
    // Each case pairs an argument list with the text its error must contain. The cases are an
    // unknown long or short option, a second command after --migrate, a value attached with = to a
    // flag, and a stray positional argument. The last is an out-of-range port, which the error
    // names by its value rather than by --port.
    const Case cases[] = {
        {{"mendora", "--frobnicate"}, "--frobnicate"},
        {{"mendora", "-x"}, "-x"},
        {{"mendora", "--migrate", "--backup"}, "--backup"},
        {{"mendora", "--migrate=yes"}, "--migrate"},
        {{"mendora", "stray"}, "stray"},
        {{"mendora", "--port", "99999"}, "99999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandLine options = parseCommandLine(c.arguments, {});
        EXPECT_TRUE(options.error.contains(QString::fromUtf8(c.named)))
            << options.error.toStdString();
    }
}

TEST(CommandLine, HelpListsEveryOptionOnOneLineWithTheEnvironmentFilesAndLog)
{
    // Both --help and -h set showHelp.
    EXPECT_TRUE(parseCommandLine({"mendora", "--help"}, {}).showHelp);
    EXPECT_TRUE(parseCommandLine({"mendora", "-h"}, {}).showHelp);
    // Option lines are the help lines starting with two spaces and a dash; they must match
    // commandLineOptions one to one and in the same order.
    QStringList optionLines;
    for (const QString& line : commandLineHelp().split(u'\n'))
        if (line.startsWith(QStringLiteral("  -")))
            optionLines << line;
    const QList<CommandLineOption>& options = commandLineOptions();
    ASSERT_EQ(optionLines.size(), options.size()) << commandLineHelp().toStdString();
    for (qsizetype i = 0; i < options.size(); ++i) {
        SCOPED_TRACE(optionLines[i].toStdString());
        // The option's last name must be followed by a space or a comma, so a longer name that
        // only starts with it does not count as a match.
        EXPECT_TRUE(
            optionLines[i].contains(QStringLiteral("--") + options[i].names.constLast() + u' ') ||
            optionLines[i].contains(QStringLiteral("--") + options[i].names.constLast() + u','));
        // The line ends with the option's help text, so the name and its description share one
        // line.
        EXPECT_TRUE(optionLines[i].endsWith(options[i].help.toString()));
    }
    const QString help = commandLineHelp();
    EXPECT_TRUE(help.contains(QStringLiteral("  MENDORA_DB_PASSWORD ")));
    EXPECT_TRUE(help.contains(QStringLiteral("/mendora/mendora.log ")));
    EXPECT_TRUE(help.startsWith(commandLineUsage()));
}

TEST(CommandLine, TheOtherCommandsTakeTheirCompanions)
{
    const CommandLine document =
        parseCommandLine({"mendora", "--document", "2", "--order", "1045", "--pdf", "g.pdf"}, {});
    ASSERT_TRUE(document.documentCommand) << document.error.toStdString();
    EXPECT_EQ(document.documentCommand->document, 2);
    EXPECT_EQ(document.documentCommand->order, "1045");
    EXPECT_EQ(document.documentCommand->pdfFile, "g.pdf");

    const CommandLine report = parseCommandLine(
        {"mendora", "--report", "technician", "--format", "XLSX", "--from", "2026-03-01", "--to",
         "2026-03-31", "--output", "m.xlsx", "--technician", "Іван"},
        {});
    ASSERT_TRUE(report.reportCommand) << report.error.toStdString();
    // The format is stored in lower case: XLSX becomes xlsx.
    EXPECT_EQ(report.reportCommand->format, "xlsx");
    EXPECT_EQ(report.reportCommand->from, QDate(2026, 3, 1));
    EXPECT_EQ(report.reportCommand->to, QDate(2026, 3, 31));
    EXPECT_EQ(report.reportCommand->technician, "Іван");

    const CommandLine sms =
        parseCommandLine({"mendora", "--send-sms", "+380501234567", "Телефон готовий"}, {});
    ASSERT_TRUE(sms.smsCommand) << sms.error.toStdString();
    EXPECT_EQ(sms.smsCommand->number, "+380501234567");
    EXPECT_EQ(sms.smsCommand->text, "Телефон готовий");

    // Refused here: a document without --pdf, a non-numeric document, --order alone, an unknown
    // format, an impossible day in February, a start after the end, and --send-sms with one or
    // three arguments.
    for (const QStringList& wrong :
         {QStringList{"mendora", "--document", "1", "--order", "5"},
          QStringList{"mendora", "--document", "x", "--order", "5", "--pdf", "a.pdf"},
          QStringList{"mendora", "--order", "5"},
          QStringList{"mendora", "--report", "k", "--format", "doc", "--from", "2026-01-01", "--to",
                      "2026-01-31", "--output", "r"},
          QStringList{"mendora", "--report", "k", "--format", "pdf", "--from", "2026-02-30", "--to",
                      "2026-03-31", "--output", "r"},
          QStringList{"mendora", "--report", "k", "--format", "pdf", "--from", "2026-04-01", "--to",
                      "2026-03-31", "--output", "r"},
          QStringList{"mendora", "--send-sms", "+380501234567"},
          QStringList{"mendora", "--send-sms", "+380501234567", "a", "b"}}) {
        SCOPED_TRACE(wrong.join(' ').toStdString());
        EXPECT_FALSE(parseCommandLine(wrong, {}).error.isEmpty());
    }
}
