#include "data/connection.h"
#include "data/database_error.h"
#include "data/migrations.h"
#include "support/old_database.h"
#include "support/test_server.h"
#include "users/login_check.h"

#include <gtest/gtest.h>
#include <QMap>

using namespace mendora;

namespace {

const TProgramVersion program{1, 0, 2, 3};

// Every column of the database, table by table, in order, with its type.
QString columns(Connection& c, const QString& database)
{
    QString text;
    for (const auto& row :
         c.queryRows("SELECT table_name, column_name, column_type FROM information_schema.columns"
                     " WHERE table_schema = " +
                     c.quote(database.toUtf8()) + " ORDER BY table_name, ordinal_position"))
        text += QString::fromUtf8(row[0] + '.' + row[1] + ' ' + row[2] + '\n');
    return text;
}

// Every index of the database with its columns in order.
QString indexes(Connection& c, const QString& database)
{
    QString text;
    for (const auto& row : c.queryRows(
             "SELECT table_name, index_name, GROUP_CONCAT(column_name ORDER BY seq_in_index)"
             " FROM information_schema.statistics WHERE table_schema = " +
             c.quote(database.toUtf8()) +
             " GROUP BY table_name, index_name"
             " ORDER BY table_name, index_name"))
        text += QString::fromUtf8(row[0] + '.' + row[1] + ' ' + row[2] + '\n');
    return text;
}

QByteArray recorded(Connection& c)
{
    const auto rows = c.queryRows("SELECT majorversion FROM administration");
    return rows.size() == 1 ? rows[0][0]
                            : QByteArray("<" + QByteArray::number(rows.size()) + " rows>");
}

} // namespace

TEST(Migrations, OldDatabaseComesUpToDateAndASecondRunChangesNothing)
{
    test::ScratchDatabase current(false);
    const QString complete = columns(current.connection(), current.name());
    const QString completeIndexes = indexes(current.connection(), current.name());

    test::ScratchDatabase db(false);
    Connection& c = db.connection();
    test::MakeOldDatabase(c, "0.9.0.0");
    c.execute("INSERT INTO maindatabase (docnum, datetherm, timetherm)"
              " VALUES (7, '2024-03-01', '12:30:00')");
    c.execute("INSERT INTO mobilefaults (idmobilerepair, datetherm, timetherm)"
              " VALUES (1, '2024-03-02', '09:15:00')");
    // Rights bits and the role mask each combination becomes.
    const QMap<int, QByteArray> roles = {
        {0, QByteArray()}, {1, "323584"}, {2, "131074"},  {3, "454658"} /* 0x6F002 */,
        {4, "131073"},     {8, "65537"},  {16, "262146"}, {31, "520195"} /* 0x7F003 */,
        {-1, "520195"}};
    for (auto it = roles.begin(); it != roles.end(); ++it)
        c.execute("INSERT INTO workers (login, rights) VALUES ('r" + QByteArray::number(it.key()) +
                  "', " + QByteArray::number(it.key()) + ')');
    c.execute("INSERT INTO workers (login) VALUES ('norights')");

    const TSchemaUpgrade upgrade = UpgradeSchema(c, program);
    EXPECT_TRUE(upgrade.Allowed);
    EXPECT_TRUE(upgrade.VersionRecorded);
    EXPECT_EQ(upgrade.Steps.size(), 17) << upgrade.Steps.join('\n').toStdString();
    EXPECT_EQ(recorded(c), "1.0.2.3");

    // The same columns with the same types as a new database (added ones come last).
    const QString migrated = columns(c, db.name());
    QStringList migratedSorted = migrated.split('\n');
    QStringList completeSorted = complete.split('\n');
    migratedSorted.sort();
    completeSorted.sort();
    EXPECT_EQ(migratedSorted.join('\n').toStdString(), completeSorted.join('\n').toStdString());
    EXPECT_EQ(indexes(c, db.name()).toStdString(), completeIndexes.toStdString());

    // Renamed columns keep their values.
    EXPECT_EQ(c.queryValue("SELECT CONCAT(dateterm, ' ', timeterm) FROM maindatabase"),
              "2024-03-01 12:30:00");
    EXPECT_EQ(c.queryValue("SELECT CONCAT(dateterm, ' ', timeterm) FROM mobilefaults"),
              "2024-03-02 09:15:00");
    for (auto it = roles.begin(); it != roles.end(); ++it)
        EXPECT_EQ(c.queryValue("SELECT userrole FROM workers WHERE login = 'r" +
                               QByteArray::number(it.key()) + '\''),
                  it.value())
            << "rights " << it.key();
    EXPECT_TRUE(c.queryValue("SELECT userrole FROM workers WHERE login = 'norights'").isNull());

    // A second run, even one told to run every step, finds nothing to do.
    const TSchemaUpgrade again = UpgradeSchema(c, program, true);
    EXPECT_TRUE(again.Allowed);
    EXPECT_FALSE(again.VersionRecorded);
    EXPECT_TRUE(again.Steps.isEmpty()) << again.Steps.join('\n').toStdString();
    EXPECT_EQ(columns(c, db.name()), migrated);
    EXPECT_TRUE(CheckSchemaVersion(c, program));
    EXPECT_EQ(recorded(c), "1.0.2.3");
}

TEST(Migrations, ClientsCardNumberFollowsTheParent)
{
    test::ScratchDatabase db(false);
    test::MakeOldDatabase(db.connection(), "0.9.0.0");
    RunMigrations(db.connection());
    EXPECT_EQ(db.connection().queryValue(
                  "SELECT column_name FROM information_schema.columns WHERE table_schema = '" +
                  db.name().toUtf8() +
                  "' AND table_name = 'clientsnames' AND ordinal_position = 3"),
              "cardnumber");
}

TEST(Migrations, VersionGate)
{
    struct Case
    {
        const char* name;
        QByteArray recorded; // null: administration has no row
        TProgramVersion program;
        bool allowed;
        bool migrated;
        QByteArray recordedAfter;
    };
    const Case cases[] = {
        {"empty administration", QByteArray(), program, true, true, "1.0.2.3"},
        {"equal", "1.0.2.3", program, true, false, "1.0.2.3"},
        {"older database", "1.0.1.200", program, true, true, "1.0.2.3"},
        {"unset version", "", program, true, true, "1.0.2.3"},
        {"newer database", "1.0.10.0", {1, 0, 9, 9}, false, false, "1.0.10.0"},
        // Read by the same rule as the program's own version: 258 wraps to 2, so equal.
        {"wrapped part", "1.0.258.3", program, true, false, "1.0.258.3"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        test::ScratchDatabase db(false);
        Connection& c = db.connection();
        test::MakeOldDatabase(c, testCase.recorded);
        EXPECT_EQ(CheckSchemaVersion(c, testCase.program), testCase.allowed);
        EXPECT_EQ(recorded(c), testCase.recordedAfter);
        EXPECT_EQ(ColumnExists(c, "workers", "userrole"), testCase.migrated);
        EXPECT_EQ(ColumnExists(c, "maindatabase", "datetherm"), !testCase.migrated);
    }
}

TEST(Migrations, AFailedStepKeepsTheOldVersionSoTheNextConnectionRetries)
{
    test::ScratchDatabase db(false);
    Connection& c = db.connection();
    test::MakeOldDatabase(c, "0.9.0.0");
    // Both spellings: the rename of step 5 collides with the column that is already there.
    c.execute("ALTER TABLE maindatabase ADD COLUMN dateterm date NULL");

    QStringList told;
    EXPECT_THROW(UpgradeSchema(c, program, false, [&told](const QString& step) { told << step; }),
                 DatabaseError);
    EXPECT_EQ(recorded(c), "0.9.0.0");
    // Steps 1 to 4 (with the conversion of the rights) were done and told.
    EXPECT_EQ(told.size(), 5) << told.join('\n').toStdString();
    EXPECT_THROW(CheckSchemaVersion(c, program), DatabaseError);
    EXPECT_EQ(recorded(c), "0.9.0.0");
    // The steps before the failing one stay done.
    EXPECT_TRUE(ColumnExists(c, "workers", "userrole"));
    EXPECT_TRUE(ColumnExists(c, "maindatabase", "datetherm"));

    c.execute("ALTER TABLE maindatabase DROP COLUMN dateterm");
    const TSchemaUpgrade retry = UpgradeSchema(c, program);
    EXPECT_TRUE(retry.Allowed);
    EXPECT_TRUE(retry.VersionRecorded);
    EXPECT_EQ(recorded(c), "1.0.2.3");
    EXPECT_FALSE(ColumnExists(c, "maindatabase", "datetherm"));
    EXPECT_FALSE(ColumnExists(c, "mobilefaults", "timetherm"));
}

TEST(Migrations, ColumnExistsComparesNamesCaseBlindAndTakesThemAsValues)
{
    test::ScratchDatabase db(false);
    Connection& c = db.connection();
    EXPECT_TRUE(ColumnExists(c, "MainDataBase", "DocNum"));
    EXPECT_TRUE(ColumnExists(c, "workers", "userrole"));
    EXPECT_FALSE(ColumnExists(c, "workers", "nosuchcolumn"));
    for (const char* table : {"x' OR '1'='1", "x\\' OR 1=1 -- ", "x\" OR \"1\"=\"1"})
        EXPECT_FALSE(ColumnExists(c, table, "id")) << table;
    // Only the connection's own database counts.
    test::ScratchDatabase other(false);
    other.connection().execute("ALTER TABLE workers DROP COLUMN memo");
    EXPECT_TRUE(ColumnExists(c, "workers", "memo"));
    EXPECT_FALSE(ColumnExists(other.connection(), "workers", "memo"));
}

// The old desks record their own version (1.0.2.3 and the like) and keep their texts as
// Windows-1251 bytes in latin1 columns. This program's version is above every one of theirs,
// so such a database is brought up to date, and its users log in as before.
TEST(Migrations, AnOldDesksDatabaseIsBroughtUpToDateByThisProgram)
{
    test::ScratchDatabase db(false);
    Connection& c = db.connection();
    test::MakeOldDatabase(c, "1.0.2.3");
    for (const char* table : {"maindatabase", "mobilefaults", "clientsnames", "workers"})
        c.execute(QByteArray("ALTER TABLE ") + table + " CONVERT TO CHARACTER SET latin1");
    ASSERT_EQ(c.detectTextKind(), TextKind::Windows1251InLatin1);
    // "5461" is the old desks' hash of ABC; rights 1 is the administrator.
    c.execute("INSERT INTO workers (name, login, hashpassword, rights, active)"
              " VALUES (:name, :login, '5461', 1, 1)",
              {{"name", QStringLiteral("Олена Ґудзь")}, {"login", QStringLiteral("олена")}});
    c.execute("INSERT INTO maindatabase (docnum, datetherm) VALUES (7, '2024-03-01')");

    EXPECT_TRUE(CheckSchemaVersion(c));
    EXPECT_EQ(recorded(c), FormatVersion(ProgramVersion()).toUtf8());
    EXPECT_EQ(c.queryValue("SELECT userrole FROM workers"), "323584");
    EXPECT_EQ(c.queryValue("SELECT dateterm FROM maindatabase"), "2024-03-01");
    EXPECT_TRUE(ColumnExists(c, "workers", "strongpasswordhash"));

    const TLoginCheck check = CheckLogin(c, QStringLiteral("олена"), "abc");
    ASSERT_TRUE(check.Allowed());
    EXPECT_EQ(check.User.Name, QStringLiteral("Олена Ґудзь"));
    EXPECT_TRUE(check.User.HasRole(0x4F000));
    EXPECT_EQ(c.queryValue("SELECT hashpassword FROM workers"), "*");
}
