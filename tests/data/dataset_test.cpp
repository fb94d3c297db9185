/*
 * Exercises Dataset against a scratch database: typed reads by field name, insert, edit and delete
 * through post and cancel, parameters, master-detail links, refresh after other writers, local
 * filter, sort and locate, conversion errors, read-only results, nested transactions, statements
 * run for their effect, and a connection handed between threads. Each test works through the
 * fixture's own Connection. db.connection() is a separate connection that the tests use to seed
 * rows and to check what actually reached the server.
 */
#include "data/connection.h"
#include "data/conversion_error.h"
#include "data/database_error.h"
#include "data/dataset.h"
#include "data/transaction.h"
#include "support/test_server.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QSignalSpy>
#include <thread>

using namespace mendora;

namespace {

class DatasetTest : public ::testing::Test
{
protected:
    // The fixture's connection is opened once per test, so every Dataset in a test shares it.
    DatasetTest() : db(false) { connection.open(db.params()); }

    // Inserts count orders numbered from 1. Odd numbers get statemain 1 and even numbers get 4,
    // the day of the date is the number padded to two digits, cost3 is the number plus .5, and
    // every third order has guaranty 1. For example, order 3 gets statemain 1, date 2024-01-03,
    // cost3 3.5 and guaranty 1.
    void addOrders(int count)
    {
        for (int i = 1; i <= count; ++i) {
            db.connection().execute(
                QStringLiteral("INSERT INTO maindatabase (docnum, statemain, client, daterec, "
                               "cost3, guaranty) "
                               "VALUES (%1, %2, 'Клієнт %1', '2024-01-%3', %1.5, %4)")
                    .arg(i)
                    .arg(i % 2 ? 1 : 4)
                    .arg(i, 2, 10, QChar(u'0'))
                    .arg(i % 3 == 0 ? 1 : 0));
        }
    }

    test::ScratchDatabase db;
    Connection connection;
};

TEST_F(DatasetTest, ReadsTypedValuesByNameWithoutRegardToCase)
{
    addOrders(3);
    Dataset orders(connection);
    orders.setSql(QStringLiteral("select * from maindatabase order by docnum"));
    orders.open();
    ASSERT_EQ(orders.recordCount(), 3);
    EXPECT_EQ(orders.currentRow(), 0);
    // Field names match whatever their case, so DOCNUM finds docnum.
    EXPECT_EQ(orders.value(QStringLiteral("DOCNUM")).toInt(), 1);
    EXPECT_EQ(orders.value(QStringLiteral("client")).toString(), QStringLiteral("Клієнт 1"));
    EXPECT_EQ(orders.value(QStringLiteral("daterec")).toDate(), QDate(2024, 1, 1));
    EXPECT_DOUBLE_EQ(orders.value(QStringLiteral("cost3")).toDouble(), 1.5);
    // Order 1 has guaranty 0, which text shows as False; the last order, 3, has 1 and shows True.
    EXPECT_EQ(orders.text(QStringLiteral("guaranty")), QStringLiteral("False"));
    // addOrders never sets imei, so it reads as null and value gives an invalid QVariant.
    EXPECT_TRUE(orders.isNull(QStringLiteral("imei")));
    EXPECT_FALSE(orders.value(QStringLiteral("imei")).isValid());
    EXPECT_TRUE(orders.last());
    EXPECT_EQ(orders.text(QStringLiteral("guaranty")), QStringLiteral("True"));
    // next at the last row returns false and keeps the position, so prior lands on order 2.
    EXPECT_FALSE(orders.next());
    EXPECT_TRUE(orders.prior());
    EXPECT_EQ(orders.value(QStringLiteral("docnum")).toInt(), 2);
    orders.close();
    EXPECT_FALSE(orders.isOpen());
    EXPECT_EQ(orders.recordCount(), 0);
}

TEST_F(DatasetTest, InsertReadsTheNewKeyBackAndUpdateAndDeleteGoByKey)
{
    Dataset workers(connection);
    workers.setTable(QStringLiteral("workers"));
    workers.open();
    // The spies are attached after open, so they count only the append and post below.
    QSignalSpy newRecord(&workers, &Dataset::newRecord);
    QSignalSpy beforePost(&workers, &Dataset::beforePost);
    QSignalSpy afterPost(&workers, &Dataset::afterPost);
    workers.append();
    EXPECT_EQ(workers.state(), DatasetState::Insert);
    EXPECT_EQ(newRecord.count(), 1);
    workers.setValue(QStringLiteral("name"), QStringLiteral("Іван"));
    workers.setValue(QStringLiteral("active"), QStringLiteral("True"));
    workers.setValue(QStringLiteral("userrole"), 7);
    workers.post();
    EXPECT_EQ(workers.state(), DatasetState::Browse);
    EXPECT_EQ(beforePost.count(), 1);
    EXPECT_EQ(afterPost.count(), 1);
    // The key is made by the server, and after post it is expected to be in the row already.
    const int id = workers.value(QStringLiteral("id")).toInt();
    EXPECT_GT(id, 0);
    // active was given as the text True and is expected to be stored as 1.
    EXPECT_EQ(db.connection().queryValue("SELECT active FROM workers WHERE id = " +
                                         QByteArray::number(id)),
              "1");

    // setValue in Browse state starts an edit on its own.
    workers.setValue(QStringLiteral("name"), QStringLiteral("Петро"));
    EXPECT_EQ(workers.state(), DatasetState::Edit);
    workers.post();
    EXPECT_EQ(
        db.connection().queryValue("SELECT name FROM workers WHERE id = " + QByteArray::number(id)),
        QStringLiteral("Петро").toUtf8());

    // cancel drops the unposted change and brings back the posted value.
    workers.setValue(QStringLiteral("name"), QStringLiteral("Скасовано"));
    workers.cancel();
    EXPECT_EQ(workers.value(QStringLiteral("name")).toString(), QStringLiteral("Петро"));

    // An appended row counts in recordCount until cancel takes it away again.
    workers.append();
    EXPECT_EQ(workers.recordCount(), 2);
    workers.cancel();
    EXPECT_EQ(workers.recordCount(), 1);

    workers.remove();
    EXPECT_TRUE(workers.isEmpty());
    EXPECT_EQ(db.connection().queryValue("SELECT COUNT(*) FROM workers"), "0");
}

TEST_F(DatasetTest, TextsWithQuotesBackslashesAndPercentAreStoredAndFoundLiterally)
{
    const QString name = QStringLiteral("O'Brien \\ 100% _x_ \"Лтд\"; DROP TABLE workers; --");
    Dataset clients(connection);
    clients.setTable(QStringLiteral("clientsnames"));
    clients.open();
    clients.append();
    clients.setValue(QStringLiteral("name"), name);
    clients.post();
    clients.append();
    // This name is close to the first one but lacks its backslash, percent sign and quotes. The
    // exact-match query below must still find one row, while the like query finds both.
    clients.setValue(QStringLiteral("name"), QStringLiteral("O'Brien  100 x"));
    clients.post();

    Dataset found(connection);
    found.setSql(QStringLiteral("select * from clientsnames where name = :name"));
    found.setParameter(QStringLiteral("name"), name);
    found.open();
    ASSERT_EQ(found.recordCount(), 1);
    EXPECT_EQ(found.value(QStringLiteral("name")).toString(), name);

    found.setSql(
        QStringLiteral("select * from clientsnames where name like concat('%', :part, '%')"));
    found.setParameter(QStringLiteral("part"), QStringLiteral("\\ 100%"));
    found.open();
    EXPECT_EQ(found.recordCount(), 2); // like's own wildcards stay wildcards, the text stays text

    EXPECT_TRUE(clients.locate(QStringLiteral("name"), name));
    EXPECT_EQ(clients.value(QStringLiteral("name")).toString(), name);
    // The local filter takes text in single quotes, so each quote in the name is doubled first.
    clients.setFilter(QStringLiteral("[name] = '") +
                      QString(name).replace(u'\'', QStringLiteral("''")) + u'\'');
    EXPECT_EQ(clients.recordCount(), 1);
    // workers can still be counted, so the text after the semicolon in the name was never run.
    EXPECT_EQ(db.connection().queryValue("SELECT COUNT(*) FROM workers"), "0");
}

TEST_F(DatasetTest, ParametersInsideQuotesAndCommentsAreLeftAlone)
{
    addOrders(2);
    Dataset query(connection);
    // Only the :id outside the quoted literal and outside the line comment is a parameter. Setting
    // it as ID shows that parameter names match whatever their case.
    query.setSql(QStringLiteral(
        "select ':id' as t, docnum -- :nothing\nfrom maindatabase where docnum = :id"));
    query.setParameter(QStringLiteral("ID"), 2);
    query.open();
    ASSERT_EQ(query.recordCount(), 1);
    EXPECT_EQ(query.text(QStringLiteral("t")), QStringLiteral(":id"));
}

TEST_F(DatasetTest, DetailIsReadAgainWhenTheMasterMoves)
{
    addOrders(2);
    db.connection().execute(
        "INSERT INTO mobilefaults (idmobilerepair, faults) SELECT id, 'a' FROM maindatabase");
    db.connection().execute("INSERT INTO mobilefaults (idmobilerepair, faults) SELECT id, 'b' FROM "
                            "maindatabase WHERE docnum = 2");
    Dataset orders(connection);
    orders.setSql(QStringLiteral("select * from maindatabase order by docnum"));
    Dataset cycles(connection);
    cycles.setSql(QStringLiteral("Select * From mobilefaults Where ( idmobilerepair = :id )"));
    // No link map is given, and the detail's :id is expected to be filled from the master's
    // current id.
    cycles.setMaster(&orders);
    orders.open();
    cycles.open();
    EXPECT_EQ(cycles.recordCount(), 1);
    QSignalSpy reread(&cycles, &Dataset::rowsReset);
    orders.next();
    EXPECT_EQ(cycles.recordCount(), 2);
    EXPECT_EQ(reread.count(), 1);
    orders.setValue(QStringLiteral("client"), QStringLiteral("інший")); // not a link column
    EXPECT_EQ(reread.count(), 1);
    orders.post();
    orders.append(); // a new order has no cycles yet
    EXPECT_EQ(cycles.recordCount(), 0);
    orders.setValue(QStringLiteral("docnum"), 3);
    orders.post(); // the new key reaches the detail
    EXPECT_EQ(cycles.recordCount(), 0);
    cycles.append();
    cycles.setValue(QStringLiteral("idmobilerepair"), orders.value(QStringLiteral("id")));
    cycles.post();
    // Moving away and back makes the detail read again, so the cycle just posted is seen.
    orders.first();
    orders.last();
    EXPECT_EQ(cycles.recordCount(), 1);

    // While controls are disabled, the master's moves are not passed on to the detail.
    orders.disableControls();
    orders.first();
    EXPECT_EQ(cycles.recordCount(), 1); // held back
    orders.enableControls();
    // After enabling, the detail shows order 1 again: one fault, a.
    EXPECT_EQ(cycles.recordCount(), 1);
    EXPECT_EQ(cycles.value(QStringLiteral("faults")).toString(), QStringLiteral("a"));
    orders.close();
    // Closing the master empties the detail.
    EXPECT_EQ(cycles.recordCount(), 0);
}

TEST_F(DatasetTest, TableDetailFollowsItsLinkAndGivesNewRowsTheMastersValue)
{
    Dataset groups(connection);
    groups.setTable(QStringLiteral("clientscategorys"));
    Dataset clients(connection);
    clients.setTable(QStringLiteral("clientsnames"));
    // The map pairs the detail's parentid with the master's Id, written in a different case from
    // the column.
    clients.setMaster(&groups, {{QStringLiteral("parentid"), QStringLiteral("Id")}});
    db.connection().execute("INSERT INTO clientscategorys (id, name) VALUES (1, 'A'), (2, 'B')");
    db.connection().execute(
        "INSERT INTO clientsnames (parentid, name) VALUES (1, 'x'), (2, 'y'), (2, 'z')");
    groups.open();
    clients.open();
    EXPECT_EQ(clients.recordCount(), 1);
    groups.next();
    EXPECT_EQ(clients.recordCount(), 2);
    clients.append();
    // A row appended in the detail takes parentid 2 from the master's current group, B.
    EXPECT_EQ(clients.value(QStringLiteral("parentid")).toInt(), 2);
    clients.post();
    EXPECT_EQ(db.connection().queryValue("SELECT COUNT(*) FROM clientsnames WHERE parentid = 2"),
              "3");
}

TEST_F(DatasetTest, RefreshKeepsTheCurrentRowOrItsPositionWhenAnotherDeskDeletedIt)
{
    addOrders(5);
    Dataset orders(connection);
    orders.setSql(QStringLiteral("select * from maindatabase order by docnum"));
    orders.open();
    // Row 3 of orders 1 to 5 is order 4.
    orders.moveTo(3);
    db.connection().execute("DELETE FROM maindatabase WHERE docnum = 1");
    // Refresh finds the current row again: with order 1 gone, order 4 is now at row 2.
    orders.refresh();
    EXPECT_EQ(orders.value(QStringLiteral("docnum")).toInt(), 4);
    EXPECT_EQ(orders.currentRow(), 2);
    db.connection().execute("DELETE FROM maindatabase WHERE docnum = 4");
    // When the current row itself is gone, the position is kept and the row now there, order 5,
    // becomes current.
    orders.refresh();
    EXPECT_EQ(orders.currentRow(), 2);
    EXPECT_EQ(orders.value(QStringLiteral("docnum")).toInt(), 5);
    db.connection().execute("DELETE FROM maindatabase WHERE docnum = 5");
    orders.refresh();
    EXPECT_EQ(orders.currentRow(), 1); // the last row went: the new last row
    EXPECT_EQ(orders.value(QStringLiteral("docnum")).toInt(), 3);

    // Posting an edit of a row that another desk deleted is an error, not a silent loss.
    orders.setValue(QStringLiteral("client"), QStringLiteral("x"));
    db.connection().execute("DELETE FROM maindatabase WHERE docnum = 3");
    EXPECT_THROW(orders.post(), DatabaseError);
    // A failed post leaves the dataset in Edit, so the change can be retried or cancelled.
    EXPECT_EQ(orders.state(), DatasetState::Edit);
    orders.cancel();
}

TEST_F(DatasetTest, LocalFilterSortAndLocate)
{
    addOrders(20);
    Dataset orders(connection);
    orders.setSql(QStringLiteral("select * from maindatabase"));
    orders.open();
    struct Case
    {
        QString filter;
        int count;
    };
    // The counts follow addOrders with 20 orders. Ten odd numbers have statemain 1, and 3, 9 and
    // 15 among them have guaranty. Even orders 10 to 18 match the client pattern. like ignores
    // case. '07.01.2024' is read day first and matches order 7 only.
    const Case cases[] = {
        {QStringLiteral("[statemain] = '1'"), 10},
        {QStringLiteral("[statemain] = '1' And [guaranty] = 'True'"), 3},
        {QStringLiteral(
             "[statemain] = '4' And [daterec] >= '2024-01-05' And [client] like '%нт 1%'"),
         5},
        {QStringLiteral("( docnum <= '5' ) And ( docnum > 2 )"), 3},
        {QStringLiteral("[client] like 'КЛІЄНТ 2%'"), 2},
        {QStringLiteral("[client] <> 'Клієнт 7'"), 19},
        {QStringLiteral("[imei] is null"), 20},
        {QStringLiteral("[daterec] = '07.01.2024'"), 1},
        {QString(), 20},
    };
    for (const Case& c : cases) {
        orders.setFilter(c.filter);
        EXPECT_EQ(orders.recordCount(), c.count) << c.filter.toStdString();
    }
    // An or between conditions and an unknown column are both expected to be refused with
    // DatabaseError.
    EXPECT_THROW(orders.setFilter(QStringLiteral("[statemain] = 1 or [statemain] = 2")),
                 DatabaseError);
    EXPECT_THROW(orders.setFilter(QStringLiteral("[nosuch] = 1")), DatabaseError);
    EXPECT_EQ(orders.recordCount(), 20); // every row rather than none
    orders.setFilter(QString());

    // A statement that no longer has the filter's column still opens, then reports it.
    Dataset narrow(connection);
    narrow.setFilter(QStringLiteral("[client] like '%1%'"));
    narrow.setSql(QStringLiteral("select id, docnum from maindatabase"));
    EXPECT_THROW(narrow.open(), DatabaseError);
    EXPECT_TRUE(narrow.isOpen());
    EXPECT_EQ(narrow.recordCount(), 20);

    // true sorts descending, so order 20 comes first.
    orders.setSort(QStringLiteral("docnum"), true);
    EXPECT_EQ(orders.valueAt(0, orders.fieldIndex(QStringLiteral("docnum"))).toInt(), 20);
    // client is text, so Клієнт 10 follows Клієнт 1 rather than Клієнт 2.
    orders.setSort(QStringLiteral("client"));
    EXPECT_EQ(orders.textAt(0, orders.fieldIndex(QStringLiteral("client"))),
              QStringLiteral("Клієнт 1"));
    EXPECT_EQ(orders.textAt(1, orders.fieldIndex(QStringLiteral("client"))),
              QStringLiteral("Клієнт 10"));

    EXPECT_TRUE(orders.locate(QStringLiteral("docnum"), 17));
    EXPECT_EQ(orders.value(QStringLiteral("docnum")).toInt(), 17);
    // Several fields must match together: statemain 4 with cost3 12.5 is only order 12.
    EXPECT_TRUE(orders.locate({QStringLiteral("statemain"), QStringLiteral("cost3")}, {4, 12.5}));
    EXPECT_EQ(orders.value(QStringLiteral("docnum")).toInt(), 12);
    // A failed locate keeps the current row where it was.
    EXPECT_FALSE(orders.locate(QStringLiteral("docnum"), 99));
    EXPECT_EQ(orders.value(QStringLiteral("docnum")).toInt(), 12);
    EXPECT_TRUE(orders.locate(QStringLiteral("client"), QStringLiteral("клієнт 5"),
                              Dataset::CaseInsensitive));
    EXPECT_EQ(orders.value(QStringLiteral("docnum")).toInt(), 5);
    // A value that cannot convert to the field's type throws ConversionError rather than returning
    // false.
    EXPECT_THROW(orders.locate(QStringLiteral("docnum"), QStringLiteral("abc")), ConversionError);
}

// A deleted row and a given-up insert do not come back when the rows are filtered or sorted
// again before the next read.
TEST_F(DatasetTest, DeletedAndCancelledRowsStayAwayWhenTheViewIsBuiltAgain)
{
    addOrders(4);
    Dataset orders(connection);
    orders.setTable(QStringLiteral("maindatabase"));
    orders.open();
    // remove drops order 2, and the append and cancel pair adds a given-up row, leaving three
    // rows.
    ASSERT_TRUE(orders.locate(QStringLiteral("docnum"), 2));
    orders.remove();
    orders.append();
    orders.cancel();
    ASSERT_EQ(orders.recordCount(), 3);
    for (const QString& filter : {QStringLiteral("[statemain] = '4'"), QString()}) {
        orders.setFilter(filter);
        EXPECT_FALSE(orders.locate(QStringLiteral("docnum"), 2)) << filter.toStdString();
    }
    EXPECT_EQ(orders.recordCount(), 3);
    orders.setSort(QStringLiteral("docnum"), true);
    EXPECT_EQ(orders.recordCount(), 3);
    // docnum is not null, so the current row after re-sorting is a stored order and not the
    // dropped insert.
    EXPECT_FALSE(orders.isNull(QStringLiteral("docnum")));
    orders.refresh();
    EXPECT_EQ(orders.recordCount(), 3);
}

TEST_F(DatasetTest, ConversionErrorsLeaveTheRowAsItWas)
{
    addOrders(1);
    Dataset orders(connection);
    orders.setSql(QStringLiteral("select * from maindatabase"));
    orders.open();
    // Each text is wrong for its field: extra characters in a number, two decimal points, a date
    // that does not exist, a word that is not a boolean, and a time out of range.
    const char* bad[][2] = {{"docnum", "12x"},
                            {"cost3", "1.2.3"},
                            {"daterec", "31.02.2024"},
                            {"guaranty", "maybe"},
                            {"timeterm", "25:99"}};
    for (const auto& [field, text] : bad)
        EXPECT_THROW(orders.setValue(QString::fromLatin1(field), QString::fromLatin1(text)),
                     ConversionError)
            << field;
    // Both forms are accepted: a comma as the decimal mark, and a day/month/year date, so 3/2/2024
    // is 3 February.
    orders.setValue(QStringLiteral("cost3"), QStringLiteral("12,5"));
    orders.setValue(QStringLiteral("daterec"), QStringLiteral("3/2/2024"));
    orders.post();
    EXPECT_DOUBLE_EQ(orders.value(QStringLiteral("cost3")).toDouble(), 12.5);
    EXPECT_EQ(orders.value(QStringLiteral("daterec")).toDate(), QDate(2024, 2, 3));
    // docnum still holds 1, so the failed setValue calls changed nothing.
    EXPECT_EQ(db.connection().queryValue("SELECT docnum FROM maindatabase"), "1");
}

TEST_F(DatasetTest, ReadOnlyQueriesRefuseToWrite)
{
    addOrders(1);
    Dataset sum(connection);
    sum.setSql(QStringLiteral("select sum(cost3) as total from maindatabase"));
    sum.open();
    EXPECT_DOUBLE_EQ(sum.value(QStringLiteral("total")).toDouble(), 1.5);
    // A sum has no table row behind it, so edit throws.
    EXPECT_THROW(sum.edit(), DatabaseError);
}

TEST_F(DatasetTest, TransactionWritesAllOrNothing)
{
    // The second insert makes the first Transaction fail. The DatabaseError is swallowed here, and
    // the count below shows that the first insert was undone as well.
    try {
        Transaction transaction(connection);
        connection.execute("INSERT INTO maindatabase (docnum) VALUES (1)");
        connection.execute("INSERT INTO maindatabase (docnum) VALUES (1)"); // duplicate number
        transaction.commit();
    } catch (const DatabaseError&) {
    }
    EXPECT_EQ(db.connection().queryValue("SELECT COUNT(*) FROM maindatabase"), "0");
    {
        Transaction transaction(connection);
        connection.execute("INSERT INTO maindatabase (docnum) VALUES (1)");
        transaction.commit();
    }
    EXPECT_EQ(db.connection().queryValue("SELECT COUNT(*) FROM maindatabase"), "1");

    // An inner command that failed spoils the outer one: nothing of either is kept.
    Transaction outer(connection);
    connection.execute("INSERT INTO maindatabase (docnum) VALUES (2)");
    {
        // inner leaves its block without commit, which spoils outer: its commit throws, insert 2
        // is rolled back, and the depth returns to 0.
        Transaction inner(connection);
        connection.execute("INSERT INTO maindatabase (docnum) VALUES (3)");
    }
    EXPECT_THROW(outer.commit(), DatabaseError);
    EXPECT_EQ(connection.transactionDepth(), 0);
    EXPECT_EQ(db.connection().queryValue("SELECT COUNT(*) FROM maindatabase"), "1");
}

TEST_F(DatasetTest, RunsStatementsForTheirEffect)
{
    addOrders(3);
    Dataset query(connection);
    query.setSql(
        QStringLiteral("update maindatabase set client = :client where statemain = :state"));
    // The quote in the value travels as a parameter, while the check below has to double it in its
    // literal.
    query.setParameter(QStringLiteral("client"), QStringLiteral("Нова'назва"));
    query.setParameter(QStringLiteral("state"), 1);
    // execSql returns the number of rows it changed: statemain 1 holds for orders 1 and 3.
    EXPECT_EQ(query.execSql(), 2u);
    EXPECT_EQ(db.connection().queryValue(
                  "SELECT COUNT(*) FROM maindatabase WHERE client = 'Нова''назва'"),
              "2");
}

TEST_F(DatasetTest, AConnectionOpenedOnAWorkerThreadServesTheInterfaceThread)
{
    Connection opened;
    // The connection is opened on another thread, and adopt takes it over, leaving the source
    // closed.
    std::thread worker([&] { opened.open(db.params()); });
    worker.join();
    Connection adopted;
    adopted.adopt(opened);
    EXPECT_FALSE(opened.isOpen());
    ASSERT_TRUE(adopted.isOpen());
    Dataset workers(adopted);
    workers.setTable(QStringLiteral("workers"));
    workers.open();
    workers.append();
    workers.setValue(QStringLiteral("name"), QStringLiteral("з потоку"));
    workers.post();
    EXPECT_EQ(db.connection().queryValue("SELECT name FROM workers"),
              QStringLiteral("з потоку").toUtf8());
}

} // namespace
