#include "app/command_line.h"

#include <gtest/gtest.h>

using namespace mendora;

TEST(CommandLine, WithoutServerOptionsRunsThePrivateInstance)
{
    const CommandLine options = parseCommandLine({"mendora"}, "secret");
    EXPECT_TRUE(options.error.isEmpty());
    EXPECT_FALSE(options.server.has_value());
}

TEST(CommandLine, NamedServerTakesThePasswordFromTheEnvironmentOnly)
{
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
    for (const QStringList& arguments :
         {QStringList{"mendora", "--password", "x"}, QStringList{"mendora", "--port", "0"},
          QStringList{"mendora", "--port", "70000"}, QStringList{"mendora", "--port", "abc"},
          QStringList{"mendora", "--host"}}) {
        const CommandLine options = parseCommandLine(arguments, {});
        EXPECT_FALSE(options.error.isEmpty()) << arguments.join(' ').toStdString();
        EXPECT_FALSE(options.server.has_value());
    }
}

TEST(CommandLine, MigrateKeepsTheNamedValuesApartFromTheStoredOnes)
{
    const CommandLine options =
        parseCommandLine({"mendora", "--migrate", "--database", "sc2", "--port", "3307"}, {});
    EXPECT_TRUE(options.error.isEmpty());
    EXPECT_TRUE(options.migrate);
    EXPECT_EQ(options.overrides.Database, "sc2");
    EXPECT_EQ(options.overrides.Port, 3307);
    EXPECT_FALSE(options.overrides.Host.has_value());
    EXPECT_FALSE(options.overrides.User.has_value());
    EXPECT_FALSE(parseCommandLine({"mendora"}, {}).migrate);
}

TEST(CommandLine, BackupAndRestoreTakeAFileAndTheRestoreANewDatabase)
{
    const CommandLine backup = parseCommandLine({"mendora", "--backup", "/tmp/shop.mbk"}, {});
    EXPECT_TRUE(backup.error.isEmpty());
    EXPECT_EQ(backup.backupFile, "/tmp/shop.mbk");
    EXPECT_FALSE(backup.server) << "the stored settings stay the base";

    const CommandLine restore = parseCommandLine(
        {"mendora", "--restore", "a.mbk", "--database", "sc2", "--replace-existing"}, {});
    EXPECT_TRUE(restore.error.isEmpty()) << restore.error.toStdString();
    EXPECT_EQ(restore.restoreFile, "a.mbk");
    EXPECT_EQ(restore.overrides.Database, "sc2");
    EXPECT_TRUE(restore.replaceExisting);
    EXPECT_EQ(parseCommandLine({"mendora", "--backup", "a", "--socket", "/run/db.sock"}, {})
                  .overrides.Socket,
              "/run/db.sock");

    for (const QStringList& wrong :
         {QStringList{"mendora", "--restore", "a.mbk"}, QStringList{"mendora", "--backup"},
          QStringList{"mendora", "--backup", "a", "--restore", "b", "--database", "x"},
          QStringList{"mendora", "--replace-existing", "--database", "x"}}) {
        SCOPED_TRACE(wrong.join(' ').toStdString());
        EXPECT_FALSE(parseCommandLine(wrong, {}).error.isEmpty());
    }
}
