/*
 * Shared fixture for the order command tests: each test gets a scratch database with five workers,
 * a desk data module connected to it, an administrator logged in, and an OrderCommands object
 * wired to scripted questions and a RecordingWindow. The workers are inserted before the module
 * connects and opens, and logIn then expects to find the chosen user in the module's workers list.
 * addOrder inserts an order with one cycle and makes it current. The small query helpers read
 * single values back, and snapshot flattens the three tables the commands write into one string,
 * so a test can check that a refused command changed nothing.
 */
#pragma once

#include "app/desk_data.h"
#include "orders/order_commands.h"
#include "orders/scripted_questions.h"
#include "settings/application_settings.h"
#include "support/test_server.h"
#include "users/session.h"

#include <gtest/gtest.h>
#include <optional>
#include <QDate>

namespace mendora::test {

// A main window that only records what it was asked to show.
class RecordingWindow : public OrderCommandWindow
{
public:
    void prepareListForNewOrder() override { calls << QStringLiteral("prepare list"); }
    void showOrderCard(CardPage page) override
    {
        // Every page other than Faults is recorded as "card repair".
        calls << (page == CardPage::Faults ? QStringLiteral("card faults")
                                           : QStringLiteral("card repair"));
    }
    void showOrderList() override { calls << QStringLiteral("order list"); }
    void focusClientBox() override { calls << QStringLiteral("client box"); }
    // Tests set cardShown to choose what the commands see.
    bool isOrderCardShown() override { return cardShown; }
    void showClientGroupName(const QString& name) override { groupName = name; }
    std::optional<QString> askText(const QString& caption, const QString& prompt,
                                   const QString& proposed) override
    {
        // The three texts are joined with '|' into one entry; textAnswer is returned as the tests
        // set it, empty or not.
        calls << caption + u'|' + prompt + u'|' + proposed;
        return textAnswer;
    }
    bool pickTechnician(Dataset& activeUsers) override
    {
        // Cleared first, so the list holds only the latest offer.
        offeredTechnicians.clear();
        const int id = activeUsers.fieldIndex(QStringLiteral("id"));
        for (int row = 0; row < activeUsers.recordCount(); ++row)
            offeredTechnicians << activeUsers.valueAt(row, id).toInt();
        // With technicianToPick at 0 nothing is searched and false is returned; otherwise locate
        // must find that id among the offered rows.
        return technicianToPick && activeUsers.locate(QStringLiteral("id"), technicianToPick);
    }

    QStringList calls;
    bool cardShown = false;
    QString groupName;
    std::optional<QString> textAnswer;
    int technicianToPick = 0;
    // The ids of the users the technician list offered, in order.
    QList<int> offeredTechnicians;
};

// Users of the tests by their role.
enum TestUser
{
    // Each value is also the worker id the fixture inserts and the index into logIn's name and
    // role lists.
    Administrator = 1,
    FrontDesk = 2,
    Technician = 3,
    SeniorTechnician = 4,
    NoRole = 5
};

// A database of its own with five users, the data module logged in, and the commands.
class OrderCommandsTest : public ::testing::Test
{
protected:
    OrderCommandsTest() : db(false), desk(session), commands(desk, questions, window)
    {
        // The setting is switched on for every test of this fixture before the module connects.
        ApplicationSettings().CheckUncompletedDocuments = true;
        sql("INSERT INTO workers (id, name, login, active, userrole) VALUES "
            "(1, 'Адмін', 'admin', 1, 323584), (2, 'Приймальник', 'desk', 1, 1), "
            "(3, 'Майстер', 'tech', 1, 2), (4, 'Старший', 'senior', 1, 262146), "
            "(5, 'Гість', 'guest', 1, 0)");
        desk.dm.Connect(db.params());
        desk.dm.OpenAfterLogin();
        logIn(Administrator);
    }

    void logIn(TestUser id)
    {
        // Index 0 is empty, so a TestUser value indexes these lists directly.
        static const QStringList names{QString(),
                                       QStringLiteral("Адмін"),
                                       QStringLiteral("Приймальник"),
                                       QStringLiteral("Майстер"),
                                       QStringLiteral("Старший"),
                                       QStringLiteral("Гість")};
        static const QStringList roles{"0", "323584", "1", "2", "262146", "0"};
        // The session row is id, login "user<id>", name, "0" and role. The login differs from the
        // one in workers (user1, not admin); the role matches the inserted userrole.
        session.user().LoadFromRow({QString::number(id), QStringLiteral("user%1").arg(id),
                                    names.at(id), "0", roles.at(id)});
        // ASSERT in a void helper returns only from logIn; the test goes on after a failure.
        ASSERT_TRUE(desk.users.workers()->locate(QStringLiteral("id"), static_cast<int>(id)));
    }

    void sql(const char* statements) { db.connection().executeScript(statements); }
    void sql(const QString& statements) { db.connection().executeScript(statements.toUtf8()); }
    QString value(const QString& query)
    {
        return QString::fromUtf8(db.connection().queryValue(query.toUtf8()));
    }
    // A value that is not an integer reads as 0.
    int number(const QString& query) { return value(query).toInt(); }

    // Order `id` (document number the same) with one cycle `id * 10` in `state`, the
    // cycle's columns then set by `cycleSet` ("costaproxim = 100, ..."), and makes it the
    // current order.
    void addOrder(int id, int state, int flags = 0, const QString& cycleSet = QString())
    {
        // The order's idfaults points at its cycle, id * 10: addOrder(3, 2) gives order 3, docnum
        // 3, and cycle 30, both in state 2.
        sql(QStringLiteral("INSERT INTO maindatabase (id, docnum, statemain, stateextended, "
                           "client, devicename, idfaults, cost3) VALUES (%1, %1, %2, %3, "
                           "'Клієнт %1', 'Nokia 3310', %4, 0)")
                .arg(id)
                .arg(state)
                .arg(flags)
                .arg(id * 10));
        // All cycle amounts start at 0 except costservice, which is 10.
        sql(QStringLiteral("INSERT INTO mobilefaults (id, idmobilerepair, statemain, "
                           "stateextended, costaproxim, costconfirm, costworks, costspareparts, "
                           "costrepair, costpayed, costservice) VALUES (%1, %2, %3, %4, 0, 0, "
                           "0, 0, 0, 0, 10)")
                .arg(id * 10)
                .arg(id)
                .arg(state)
                .arg(flags));
        // cycleSet goes into the SET clause as written, so it must be valid SQL.
        if (!cycleSet.isEmpty())
            sql(QStringLiteral("UPDATE mobilefaults SET %1 WHERE id = %2")
                    .arg(cycleSet)
                    .arg(id * 10));
        showOrder(id);
    }

    void showOrder(int id)
    {
        // The list is refreshed first because it was read before the new rows were inserted.
        desk.orders.list()->refresh();
        ASSERT_TRUE(desk.orders.list()->locate(QStringLiteral("id"), id));
    }

    // Everything the commands write, as text, to compare before and after.
    QString snapshot()
    {
        QString all;
        for (const char* table : {"maindatabase", "mobilefaults", "mobileworks"}) {
            // ORDER BY id keeps the text stable between two snapshots of unchanged tables.
            for (const auto& row :
                 db.connection().queryRows(QByteArray("SELECT * FROM ") + table + " ORDER BY id")) {
                for (const QByteArray& cell : row)
                    all +=
                        (cell.isNull() ? QStringLiteral("NULL") : QString::fromUtf8(cell)) + u'|';
                all += u'\n';
            }
            all += u'#';
        }
        return all;
    }

    int orderState(int id)
    {
        return number(QStringLiteral("SELECT statemain FROM maindatabase WHERE id = %1").arg(id));
    }
    // The state of the order's latest cycle.
    int cycleState(int id)
    {
        // The latest cycle is the one with the highest id.
        return number(QStringLiteral("SELECT statemain FROM mobilefaults WHERE idmobilerepair = "
                                     "%1 ORDER BY id DESC LIMIT 1")
                          .arg(id));
    }
    QString cycleValue(int id, const char* column)
    {
        // The column name is inserted verbatim into the query.
        return value(QStringLiteral("SELECT %1 FROM mobilefaults WHERE idmobilerepair = %2 "
                                    "ORDER BY id DESC LIMIT 1")
                         .arg(QLatin1String(column))
                         .arg(id));
    }
    QString orderValue(int id, const char* column)
    {
        return value(QStringLiteral("SELECT %1 FROM maindatabase WHERE id = %2")
                         .arg(QLatin1String(column))
                         .arg(id));
    }
    static QString today() { return QDate::currentDate().toString(Qt::ISODate); }

    void TearDown() override
    {
        // Any scripted question left unasked fails the test; derived fixtures extend this check.
        EXPECT_TRUE(questions.finished()) << "a scripted question was not asked";
    }

    // Members are built in this order: commands takes desk, questions and window, so it must come
    // after them.
    ScratchDatabase db;
    Session session;
    DeskData desk;
    ExpectedQuestions questions;
    RecordingWindow window;
    OrderCommands commands;
};

} // namespace mendora::test
