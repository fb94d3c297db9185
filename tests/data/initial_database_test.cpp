/*
 * Checks what a freshly built scratch database holds before any use: the exact set of tables and
 * their columns, every table on InnoDB, the seeded reference trees and their links, an empty user
 * table, the recorded program version, and how the server stores, upper-cases, matches and groups
 * Ukrainian text. Two small helpers read query results as UTF-8 text or as an integer. The tests
 * query information_schema and the tables directly through Connection.
 */
#include "data/connection.h"
#include "mendora_version.h"
#include "support/test_server.h"

#include <gtest/gtest.h>
#include <QMap>
#include <QSet>

using namespace mendora;

namespace {

// Decodes a result value as UTF-8, the encoding the Ukrainian expectations below are written in.
QString text(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes);
}

// Reads a single-value query as an int; QByteArray::toInt gives 0 for a null or non-numeric value,
// so a missing row reads as zero.
int number(Connection& connection, const char* sql)
{
    return connection.queryValue(sql).toInt();
}

} // namespace

TEST(InitialDatabase, HasEveryTableWithItsColumns)
{
    // Every table and column the program reads or writes, including those the older
    // databases gain through the migrations.
    const QMap<QString, QStringList> expected = {
        {"maindatabase",
         {"id",
          "docnum",
          "statemain",
          "stateextended",
          "pstate",
          "daterec",
          "daterep",
          "datecomp",
          "client",
          "clntstate",
          "contacts",
          "cardnumber",
          "devicetype",
          "devicename",
          "imei",
          "bserial",
          "kimemorycardserial",
          "chserial",
          "mobilekit",
          "idfaults",
          "master",
          "cost3",
          "acost",
          "cost1",
          "cost2",
          "payed",
          "guaranty",
          "greturn",
          "battery",
          "bcover",
          "charger",
          "datelastsms",
          "dateterm",
          "timeterm"}},
        {"mobilefaults",
         {"id", "idmobilerepair", "idjobber", "datereceive", "timereceive", "statemain",
          "stateextended", "faults", "memos", "costaproxim", "costconfirm", "costworks",
          "costspareparts", "costrepair", "costpayed", "costservice", "dateissue", "dateterm",
          "timeterm"}},
        {"mobileworks",
         {"id", "idmobilefaults", "idjobber", "jobbername", "daterepair", "works", "memos",
          "costworks", "guarantytherm"}},
        {"mobilespareparts",
         {"id", "idmobilefaults", "idsparepartname", "idjobber", "dateinstall", "count", "cost",
          "costtotal"}},
        {"workers",
         {"id", "name", "login", "hashpassword", "rights", "userrole", "active", "memo",
          "strongpasswordhash"}},
        {"administration", {"majorversion"}},
        {"clientscategorys", {"id", "name", "color"}},
        {"clientsnames", {"id", "parentid", "cardnumber", "name", "fullname", "contacts"}},
        {"devicename", {"id", "idparent", "name"}},
        {"mobilecategorys", {"Id", "Name"}},
        {"mobilenames", {"id", "pid", "name", "groupname", "grouphash"}},
        {"mobileimeiparts", {"imeipart", "pid"}},
        {"faults", {"Id", "ParentId", "Name"}},
        {"works", {"Id", "ParentId", "Name"}},
        {"sparepartscategorys", {"id", "parentid", "name"}},
        {"commandtokens", {"token", "datedone"}},
        {"smslog",
         {"id", "idmaindatabase", "datesent", "phone", "message", "result", "failure",
          "balanceafter", "idjobber"}},
        {"sparepartsnames", {"id", "name"}},
        {"stockmovements",
         {"id", "datemove", "kind", "idjobber", "idstorespareparts", "idsparepartname", "count",
          "cost", "idmobilefaults", "idmobilerepair"}},
        {"storespareparts", {"id", "idsparepartname", "costrepair", "count"}},
    };

    test::ScratchDatabase db;
    auto& connection = db.connection();
    // The join adds each table's engine to every column row. Ordering by ordinal_position keeps
    // each table's list in column order, which the card number check at the end relies on.
    const auto rows = connection.queryRows(
        "SELECT table_name, column_name, engine FROM information_schema.columns "
        "JOIN information_schema.tables USING (table_schema, table_name) "
        "WHERE table_schema = DATABASE() ORDER BY table_name, ordinal_position");
    QMap<QString, QStringList> actual;
    for (const auto& row : rows) {
        actual[text(row[0])].append(text(row[1]));
        // The engine is checked once per column, so a table on the wrong engine fails once for
        // each of its columns, labelled with the table name.
        EXPECT_EQ(row[2], "InnoDB") << text(row[0]).toStdString();
    }
    // Equal key lists rule out missing and extra tables before the tables are compared one by one;
    // QMap keys are sorted, so the order of declaration does not matter.
    ASSERT_EQ(actual.keys(), expected.keys());
    // Columns are compared as sets, so their order does not matter here. The comparison is case
    // sensitive, though: mobilecategorys, faults and works must keep their capitalised Id and
    // Name.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(QSet<QString>(actual[it.key()].cbegin(), actual[it.key()].cend()),
                  QSet<QString>(it.value().cbegin(), it.value().cend()))
            << it.key().toStdString();

    // The card number of a client sits right after its group, as the old desks expect.
    EXPECT_EQ(actual["clientsnames"].indexOf("cardnumber"),
              actual["clientsnames"].indexOf("parentid") + 1);
}

TEST(InitialDatabase, IsReadyForTheFirstDay)
{
    test::ScratchDatabase db;
    auto& connection = db.connection();

    // The top level of the device tree has idparent 0, and its entry with the lowest id must be
    // the phone entry.
    EXPECT_EQ(text(connection.queryValue("SELECT name FROM devicename WHERE idparent = 0 "
                                         "ORDER BY id LIMIT 1")),
              QStringLiteral("Телефон"));
    // Counts entries three levels down: each m's parent is b, whose parent t sits at the top
    // level. At least 200 such models must be seeded.
    EXPECT_GE(number(connection, "SELECT COUNT(*) FROM devicename m JOIN devicename b "
                                 "ON m.idparent = b.id JOIN devicename t ON b.idparent = t.id "
                                 "WHERE t.idparent = 0"),
              200);
    EXPECT_GE(number(connection, "SELECT COUNT(*) FROM faults"), 30);
    EXPECT_GE(number(connection, "SELECT COUNT(*) FROM works"), 30);
    EXPECT_GE(number(connection, "SELECT COUNT(*) FROM sparepartscategorys"), 10);
    EXPECT_GE(number(connection, "SELECT COUNT(*) FROM clientscategorys"), 3);
    // The first day starts with no workers, so no login exists yet.
    EXPECT_EQ(number(connection, "SELECT COUNT(*) FROM workers"), 0);

    // Every tree link points at a row of its own table, or at the top level.
    EXPECT_EQ(number(connection, "SELECT COUNT(*) FROM devicename c WHERE c.idparent <> 0 AND "
                                 "NOT EXISTS (SELECT 1 FROM devicename p WHERE p.id = c.idparent)"),
              0);
    // These trees mark the top level with -1 instead of 0; the table name is spliced into both the
    // outer query and the correlated subquery.
    for (const char* table : {"faults", "works", "sparepartscategorys"}) {
        const QByteArray sql = QByteArray("SELECT COUNT(*) FROM ") + table +
                               " c WHERE c.parentid <> -1 AND NOT EXISTS (SELECT 1 FROM " + table +
                               " p WHERE p.id = c.parentid)";
        EXPECT_EQ(connection.queryValue(sql).toInt(), 0) << table;
    }

    // There must be exactly one version row, equal to the build's version text.
    const auto version = connection.queryRows("SELECT majorversion FROM administration");
    ASSERT_EQ(version.size(), 1);
    EXPECT_EQ(version[0][0], MENDORA_VERSION_TEXT);
}

TEST(InitialDatabase, KeepsUkrainianTextAndGroupsModelsByFirstLetter)
{
    test::ScratchDatabase db(false);
    auto& connection = db.connection();
    const QString sample = QStringLiteral("Ґанок, їжак, єнот, Ярослав — «лапки» ’апостроф");
    // The sample is quoted as UTF-8 bytes. Reading it back, upper-casing it on the server to
    // compare with Qt's toUpper, and matching it with an upper-case LIKE pattern check storage,
    // case mapping and matching that ignores case.
    connection.execute("INSERT INTO clientsnames (parentid, name) VALUES (1, " +
                       connection.quote(sample.toUtf8()) + ")");
    EXPECT_EQ(text(connection.queryValue("SELECT name FROM clientsnames")), sample);
    EXPECT_EQ(text(connection.queryValue("SELECT UPPER(name) FROM clientsnames")),
              sample.toUpper());
    EXPECT_EQ(number(connection, "SELECT COUNT(*) FROM clientsnames WHERE name LIKE '%ЇЖАК%'"), 1);

    // Models of one brand are listed in groups by their first letter: the case of a letter
    // does not split a group, but letters that differ by a diacritic are groups of their own.
    connection.execute("INSERT INTO devicename (idparent, name) VALUES (7, 'альфа'), (7, 'Арена'), "
                       "(7, 'бета'), (7, 'йота'), (7, 'ирис'), (7, 'їжа'), (7, 'іній'), "
                       "(7, 'ґава'), (7, 'гама')");
    // For example, альфа and Арена share group а with 2 entries, while г and ґ stay apart, as do
    // и, і, ї and й; ORDER BY letter must put them in the order listed below.
    const auto groups = connection.queryRows(
        "SELECT LEFT(name, 1) AS letter, COUNT(*) FROM devicename WHERE idparent = 7 "
        "GROUP BY letter ORDER BY letter");
    QStringList letters;
    for (const auto& row : groups)
        letters << text(row[0]).toLower() + QString::number(row[1].toInt());
    EXPECT_EQ(letters, (QStringList{"а2", "б1", "г1", "ґ1", "и1", "і1", "ї1", "й1"}));
}
