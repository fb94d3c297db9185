/*
 * Drives DeskData (the desk's data module with its orders, users, clients, catalogues and stock
 * modules) against a scratch database. It covers connecting, opening after login, the defaults of
 * new rows, master–detail chains and the bit fields kept in stateextended. Each test builds its
 * own DeskData from the fixture's Session, whose user has id 5, and Recorder collects the signals
 * the modules send to windows. Tests call Connect before OpenAfterLogin, and they open detail
 * datasets through OpenDatasets, which opens nothing while unconnected. FakeBox stands in for a
 * check box so that bit-field binding can be driven without widgets.
 */
#include "app/desk_data.h"
#include "support/test_server.h"
#include "users/password_change.h"
#include "users/session.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QSignalSpy>

using namespace mendora;

namespace {

// What the desk's data tells its windows.
struct Recorder
{
    // Each call adds new connections, so a Recorder followed onto a second DeskData keeps
    // appending to the same statuses list.
    void follow(DeskData& desk)
    {
        QObject::connect(&desk.dm, &TDM::connected,
                         [this](const QString& status) { statuses.append(status); });
        QObject::connect(&desk.dm, &TDM::disconnected,
                         [this](const QString& status) { statuses.append(status); });
        // Only the flag of the latest change is kept, so a check reads whatever the last
        // current-order move reported.
        QObject::connect(&desk.orders, &OrdersModule::currentOrderChanged, [this](bool hasGroup) {
            ++orderChanges;
            lastHasGroup = hasGroup;
        });
        QObject::connect(&desk.orders, &OrdersModule::deadlineChanged, [this] { ++deadlineCalls; });
    }

    QStringList statuses;
    int orderChanges = 0;
    bool lastHasGroup = false;
    int deadlineCalls = 0;
};

class FakeBox : public BitFieldBox
{
public:
    explicit FakeBox(int tag) : m_tag(tag) {}
    int tag() const override { return m_tag; }
    bool isChecked() const override { return checked; }
    void setChecked(bool value) override { checked = value; }
    bool checked = false;

private:
    int m_tag;
};

class DataModuleTest : public ::testing::Test
{
protected:
    // The logged-in user is id 5, named Приймальник. New cycles and works take idjobber 5 and this
    // name from the session, not from the workers table.
    DataModuleTest() : db(false)
    {
        session.user().LoadFromRow({"5", "desk", "Приймальник", "0", "1"});
    }

    // Reads through the fixture's own connection, apart from the DeskData under test, so it shows
    // what actually reached the server.
    QByteArray sql(const char* statement) { return db.connection().queryValue(statement); }

    // How the password matches the stored hashes of the (only) user.
    TPasswordMatch storedPassword(const QString& password)
    {
        // Each bare SELECT takes the first row only, so this matches the intended user only while
        // workers holds a single row, as after the built-in administrator is created.
        return MatchPassword(QString::fromUtf8(sql("SELECT hashpassword FROM workers")),
                             QString::fromUtf8(sql("SELECT strongpasswordhash FROM workers")),
                             password);
    }

    // One order (id 1) with two cycles, the second with a works row.
    void addOrder()
    {
        // Order 1 gets cycles 10 and 11, and order 2 gets none. Cycle 11's stateextended 0x123 has
        // high byte 1 and low byte 0x23, which the bit-field test relies on. Worker 1 gives the
        // users dataset a row other than the session user.
        db.connection().executeScript(
            "INSERT INTO workers (id, name, login, active) VALUES (1, 'Майстер', 'm', 1);"
            "INSERT INTO maindatabase (id, docnum, stateextended, clntstate) VALUES (1, 1, 0, 0), "
            "(2, 2, 0, 0);"
            "INSERT INTO mobilefaults (id, idmobilerepair, stateextended) VALUES (10, 1, 0), (11, "
            "1, 0x123);"
            "INSERT INTO mobileworks (idmobilefaults, works) VALUES (11, 'w')");
    }

    test::ScratchDatabase db;
    Session session;
    Recorder events;
};

TEST_F(DataModuleTest, AnEmptyWorkersTableGetsTheBuiltInAdministrator)
{
    {
        DeskData desk(session);
        events.follow(desk);
        // Connecting to a database whose workers table is empty inserts the built-in administrator
        // and opens both worker datasets.
        desk.dm.Connect(db.params());
        EXPECT_TRUE(desk.users.workers()->isOpen());
        EXPECT_TRUE(desk.users.activeWorkers()->isOpen());
        ASSERT_EQ(desk.users.workers()->recordCount(), 1);
        EXPECT_EQ(desk.users.workers()->text(QStringLiteral("name")),
                  QStringLiteral("Built-in admin"));
        EXPECT_EQ(desk.users.workers()->text(QStringLiteral("login")), QStringLiteral("admin"));
        EXPECT_EQ(desk.users.workers()->value(QStringLiteral("rights")).toInt(), 7);
        EXPECT_EQ(desk.users.workers()->value(QStringLiteral("userrole")).toInt(), 323584);
        EXPECT_EQ(desk.users.workers()->value(QStringLiteral("active")).toBool(), true);
        // The empty password, kept as the strong hash alone.
        EXPECT_EQ(desk.users.workers()->text(QStringLiteral("hashpassword")), QStringLiteral("*"));
        EXPECT_EQ(MatchPassword(desk.users.workers()->text(QStringLiteral("hashpassword")),
                                desk.users.workers()->text(QStringLiteral("strongpasswordhash")),
                                ""),
                  TPasswordMatch::Strong);
        EXPECT_EQ(events.statuses.value(0), QStringLiteral("З'єднано з 127.0.0.1"));
    }
    // The second DeskData connects with the Recorder reused, so its disconnect status is read as
    // the last entry rather than by index.
    db.connection().execute("UPDATE workers SET userrole = 1");
    DeskData again(session);
    events.follow(again);
    again.dm.Connect(db.params());
    EXPECT_EQ(sql("SELECT COUNT(*) FROM workers"), "1"); // rows, even without an administrator
    again.dm.Disconnect();
    EXPECT_EQ(events.statuses.last(), QStringLiteral("З'єднання відсутнє"));
}

TEST_F(DataModuleTest, TheInitialAdministratorPasswordIsASetting)
{
    DeskData desk(session);
    events.follow(desk);
    // The setting is a function called during Connect when the administrator is created. Its
    // result is stored as the strong hash, so the empty password no longer matches.
    desk.users.initialAdministratorPassword = [] { return QStringLiteral("secret"); };
    desk.dm.Connect(db.params());
    EXPECT_EQ(storedPassword("secret"), TPasswordMatch::Strong);
    EXPECT_EQ(storedPassword(""), TPasswordMatch::None);
}

TEST_F(DataModuleTest, ADatabaseOfTheOldDesksGetsTheirBytes)
{
    // With these tables in latin1, Connect picks the Windows1251InLatin1 codec, under which text
    // is stored one byte per letter.
    for (const char* table : {"maindatabase", "workers", "clientscategorys"})
        db.connection().execute(QByteArray("ALTER TABLE ") + table +
                                " CONVERT TO CHARACTER SET latin1");
    db.connection().execute(
        "INSERT INTO clientscategorys (id, name) VALUES (1, UNHEX('c2b2cf'))"); // ВІП
    DeskData desk(session);
    events.follow(desk);
    desk.users.initialAdministratorPassword = [] { return QStringLiteral("пароль"); };
    desk.dm.Connect(db.params());
    EXPECT_EQ(desk.dm.connection().codec().kind(), TextKind::Windows1251InLatin1);
    EXPECT_EQ(storedPassword(QStringLiteral("Пароль")), TPasswordMatch::Strong);
    desk.dm.OpenAfterLogin();
    // ClientGroupName reads the group cache filled by OpenAfterLogin, and the name comes back
    // through the connection's codec.
    EXPECT_EQ(ClientGroupName(desk.clients.groupCache(), 1, QString()), QStringLiteral("ВІП"));
    desk.orders.list()->append();
    desk.orders.list()->setValue(QStringLiteral("client"), QStringLiteral("Їжак"));
    desk.orders.list()->post();
    // HEX shows the raw stored bytes: eight hex digits for four letters, so the client name went
    // out in single bytes rather than UTF-8.
    EXPECT_EQ(sql("SELECT HEX(client) FROM maindatabase"), "AFE6E0EA");
}

TEST_F(DataModuleTest, NewRowsGetTheirDefaults)
{
    addOrder();
    DeskData desk(session);
    events.follow(desk);
    desk.dm.Connect(db.params());
    desk.dm.OpenAfterLogin();
    // These detail datasets stay closed after OpenAfterLogin, so they are opened here before
    // appending.
    desk.dm.OpenDatasets({desk.orders.cycles(), desk.orders.works(), desk.orders.allCycles(),
                          desk.orders.allWorks()});

    Dataset& orders = *desk.orders.list();
    orders.append();
    EXPECT_EQ(orders.value(QStringLiteral("mobilekit")).toInt(), 1);
    for (const char* zero :
         {"stateextended", "clntstate", "acost", "cost1", "cost2", "cost3", "payed"})
        EXPECT_EQ(orders.text(QString::fromLatin1(zero)), QStringLiteral("0")) << zero;
    for (const char* no : {"guaranty", "greturn", "battery", "bcover", "charger"})
        EXPECT_EQ(orders.text(QString::fromLatin1(no)), QStringLiteral("False")) << no;
    EXPECT_EQ(orders.value(QStringLiteral("daterec")).toDate(), QDate::currentDate());
    // The id comes back from the server on post and becomes the master key that the cycles
    // appended next take as idmobilerepair.
    orders.setValue(QStringLiteral("docnum"), 3);
    orders.post();
    const int orderId = orders.value(QStringLiteral("id")).toInt();

    Dataset& cycles = *desk.orders.cycles();
    cycles.append();
    EXPECT_EQ(cycles.value(QStringLiteral("idmobilerepair")).toInt(), orderId);
    // Taken from the session user, id 5, so moving the users dataset later does not change it.
    EXPECT_EQ(cycles.value(QStringLiteral("idjobber")).toInt(), 5);
    EXPECT_FALSE(cycles.isNull(QStringLiteral("timereceive")));
    EXPECT_DOUBLE_EQ(cycles.value(QStringLiteral("costservice")).toDouble(), 10);
    EXPECT_EQ(cycles.text(QStringLiteral("costpayed")), QStringLiteral("0"));
    cycles.post();
    const int cycleId = cycles.value(QStringLiteral("id")).toInt();

    // Works are credited to the logged-in user, whichever row the users window made current.
    desk.users.workers()->locate(QStringLiteral("id"), 1);
    Dataset& works = *desk.orders.works();
    works.append();
    EXPECT_EQ(works.value(QStringLiteral("idmobilefaults")).toInt(), cycleId);
    EXPECT_EQ(works.value(QStringLiteral("idjobber")).toInt(), 5);
    EXPECT_EQ(works.text(QStringLiteral("jobbername")), QStringLiteral("Приймальник"));
    EXPECT_EQ(works.value(QStringLiteral("guarantytherm")).toInt(), 0);
    works.cancel();
    {
        // ... or to the technician a command chose, for that command only.
        Session::TechnicianChoice choice(session, Session::Worker{9, QStringLiteral("Обраний")});
        // While the choice lives, appended works take its id 9 and name. Once the block ends, the
        // session user comes back, as the next append shows.
        works.append();
        EXPECT_EQ(works.value(QStringLiteral("idjobber")).toInt(), 9);
        EXPECT_EQ(works.text(QStringLiteral("jobbername")), QStringLiteral("Обраний"));
        works.cancel();
    }
    works.append();
    EXPECT_EQ(works.value(QStringLiteral("idjobber")).toInt(), 5);
    works.cancel();

    // The allCycles and allWorks pair follow each other rather than the order. A work appended to
    // allWorks takes the current allCycles id, 11, and idjobber 0 instead of the session user. A
    // cycle appended to allCycles takes the current order's id.
    desk.orders.allCycles()->locate(QStringLiteral("id"), 11);
    desk.orders.allWorks()->append();
    EXPECT_EQ(desk.orders.allWorks()->value(QStringLiteral("idmobilefaults")).toInt(), 11);
    EXPECT_EQ(desk.orders.allWorks()->value(QStringLiteral("idjobber")).toInt(), 0);
    desk.orders.allWorks()->cancel();
    desk.orders.allCycles()->append();
    EXPECT_EQ(desk.orders.allCycles()->value(QStringLiteral("idmobilerepair")).toInt(), orderId);
    desk.orders.allCycles()->cancel();
}

TEST_F(DataModuleTest, DetailsFollowTheOrderAndAnOrderIsPostedAfterItsPendingRows)
{
    addOrder();
    DeskData desk(session);
    events.follow(desk);
    desk.dm.Connect(db.params());
    desk.dm.OpenAfterLogin();
    // worksTotal is opened too, so it can be seen to follow the current cycle like works.
    desk.dm.OpenDatasets({desk.orders.cycles(), desk.orders.works(), desk.orders.worksTotal()});
    Dataset& orders = *desk.orders.list();
    ASSERT_TRUE(orders.locate(QStringLiteral("id"), 1));
    EXPECT_EQ(desk.orders.cycles()->recordCount(), 2);
    EXPECT_TRUE(desk.orders.acceptedBy()->isOpen()); // opened with the cycles
    // Works follow the current cycle, and cycle 11 has the only works row.
    desk.orders.cycles()->locate(QStringLiteral("id"), 11);
    EXPECT_EQ(desk.orders.works()->recordCount(), 1);
    EXPECT_EQ(desk.orders.worksTotal()->recordCount(), 1);
    // Order 2 has no cycles, so both detail datasets empty out.
    orders.locate(QStringLiteral("id"), 2);
    EXPECT_EQ(desk.orders.cycles()->recordCount(), 0);
    EXPECT_EQ(desk.orders.works()->recordCount(), 0);

    orders.locate(QStringLiteral("id"), 1);
    // The cycle edit is still pending when the order is posted. Posting the order writes that edit
    // as well and returns the cycles to Browse.
    desk.orders.cycles()->setValue(QStringLiteral("faults"), QStringLiteral("екран"));
    orders.setValue(QStringLiteral("client"), QStringLiteral("Іван"));
    orders.post();
    EXPECT_EQ(desk.orders.cycles()->state(), DatasetState::Browse);
    EXPECT_EQ(sql("SELECT faults FROM mobilefaults WHERE id = 10"),
              QStringLiteral("екран").toUtf8());

    const int changes = events.orderChanges;
    orders.next();
    EXPECT_GT(events.orderChanges, changes);
    EXPECT_EQ(orders.tag, 2); // the current order's id, for the order grid
    // After the reset, moving back with prior leaves tag at -1 rather than writing order 1's id.
    orders.tag = -1;
    orders.prior();
    EXPECT_EQ(orders.tag, -1);

    // Client Іван is put in group 4. Setting clntstate to 4 makes currentOrderChanged report a
    // group and opens clientContacts on that client. Moving to order 2 closes it again.
    db.connection().execute(
        "INSERT INTO clientsnames (parentid, name, contacts) VALUES (4, 'Іван', '050')");
    orders.setValue(QStringLiteral("clntstate"), 4);
    orders.post();
    EXPECT_TRUE(events.lastHasGroup);
    EXPECT_TRUE(desk.orders.clientContacts()->isOpen());
    EXPECT_EQ(desk.orders.clientContacts()->text(QStringLiteral("contacts")),
              QStringLiteral("050"));
    orders.next();
    EXPECT_FALSE(desk.orders.clientContacts()->isOpen());

    // CloseAll leaves no registered dataset open.
    desk.dm.CloseAll();
    for (Dataset* d : desk.dm.datasets())
        EXPECT_FALSE(d->isOpen());
}

TEST_F(DataModuleTest, TheDeviceCatalogueChainsTypesBrandsLetterGroupsAndModels)
{
    db.connection().execute(
        "INSERT INTO devicename (id, idparent, name) VALUES (1, 0, 'Телефон'), (2, 0, 'Планшет'),"
        " (10, 1, 'Samsung'), (11, 1, 'Apple'), (20, 10, 'Galaxy A5'), (21, 10, 'Galaxy S9'),"
        " (22, 10, 'Note 10'), (23, 11, 'iPhone 7'), (30, 2, 'iPad')");
    DeskData desk(session);
    events.follow(desk);
    desk.dm.Connect(db.params());
    desk.dm.OpenAfterLogin();
    EXPECT_EQ(desk.catalogues.deviceTypes()->recordCount(), 2); // types only, by the local filter
    ASSERT_TRUE(
        desk.catalogues.deviceTypes()->locate(QStringLiteral("name"), QStringLiteral("Телефон")));
    EXPECT_EQ(desk.catalogues.brands()->recordCount(), 2);
    EXPECT_EQ(desk.catalogues.brands()->text(QStringLiteral("name")),
              QStringLiteral("Apple")); // sorted
    desk.catalogues.brands()->locate(QStringLiteral("name"), QStringLiteral("Samsung"));
    ASSERT_EQ(desk.catalogues.modelGroups()->recordCount(), 2); // G and N
    // Each model group holds the models of one brand, here id 10 for Samsung, that start with one
    // letter: Galaxy A5 and Galaxy S9 under the first group, Note 10 under the second.
    EXPECT_EQ(desk.catalogues.modelGroups()->value(QStringLiteral("idgroup")).toInt(), 10);
    EXPECT_EQ(desk.catalogues.models()->recordCount(), 2);
    desk.catalogues.modelGroups()->next();
    EXPECT_EQ(desk.catalogues.models()->recordCount(), 1);
    EXPECT_EQ(desk.catalogues.models()->text(QStringLiteral("name")), QStringLiteral("Note 10"));
    ASSERT_TRUE(
        desk.catalogues.deviceTypes()->locate(QStringLiteral("name"), QStringLiteral("Планшет")));
    EXPECT_EQ(desk.catalogues.brands()->recordCount(), 1);
    // iPad sits directly under Планшет, so it shows as a brand with no model groups or models
    // beneath it.
    EXPECT_EQ(desk.catalogues.brands()->text(QStringLiteral("name")), QStringLiteral("iPad"));
    EXPECT_EQ(desk.catalogues.modelGroups()->recordCount(), 0); // a brand without models
    EXPECT_EQ(desk.catalogues.models()->recordCount(), 0);
}

TEST_F(DataModuleTest, GroupOperations)
{
    addOrder();
    DeskData desk(session);
    events.follow(desk);
    desk.dm.OpenDatasets({desk.orders.list()}); // not connected: nothing
    EXPECT_FALSE(desk.orders.list()->isOpen());
    desk.dm.Connect(db.params());
    desk.dm.OpenAfterLogin();
    for (Dataset* d :
         {desk.orders.list(), desk.catalogues.deviceTypes(), desk.catalogues.brands(),
          desk.catalogues.modelGroups(), desk.catalogues.models(), desk.catalogues.faults(),
          desk.catalogues.faultChildren(), desk.catalogues.works(), desk.catalogues.workChildren(),
          desk.users.activeWorkers(), desk.clients.groups(), desk.clients.clients(),
          desk.stock.categories(), desk.stock.subcategories(), desk.stock.stockList()})
        EXPECT_TRUE(d->isOpen());
    EXPECT_FALSE(desk.orders.cycles()->isOpen());
    // The feature modules' datasets keep their registered names.
    EXPECT_EQ(desk.dm.dataset(QStringLiteral("ZTable110")), desk.orders.list());
    EXPECT_EQ(desk.dm.dataset(QStringLiteral("Table240")), desk.users.workers());
    EXPECT_EQ(desk.dm.dataset(QStringLiteral("nothing")), nullptr);

    desk.orders.list()->locate(QStringLiteral("id"), 2);
    desk.orders.list()->setValue(QStringLiteral("client"), QStringLiteral("x"));
    // PostAll writes the pending edit on order 2 without it being posted by hand.
    desk.dm.PostAll();
    EXPECT_EQ(sql("SELECT client FROM maindatabase WHERE id = 2"), "x");

    db.connection().execute("INSERT INTO maindatabase (id, docnum) VALUES (3, 3)");
    // The null entry is skipped. The refresh picks up the new row while keeping the current row on
    // id 2 and leaving controls enabled.
    desk.dm.RefreshDatasets({desk.orders.list(), nullptr, desk.orders.cycles()});
    EXPECT_EQ(desk.orders.list()->recordCount(), 3);
    EXPECT_EQ(desk.orders.list()->value(QStringLiteral("id")).toInt(), 2);
    EXPECT_FALSE(desk.orders.list()->controlsDisabled());

    desk.orders.list()->setValue(QStringLiteral("client"), QStringLiteral("y"));
    // The edit is posted before the close, so y reaches the server.
    desk.dm.PostAndCloseDatasets({desk.orders.list()});
    EXPECT_FALSE(desk.orders.list()->isOpen());
    EXPECT_EQ(sql("SELECT client FROM maindatabase WHERE id = 2"), "y");
}

TEST_F(DataModuleTest, BitFields)
{
    addOrder();
    DeskData desk(session);
    events.follow(desk);
    EXPECT_FALSE(desk.orders.cycleFlags()->Test(0)); // closed: false
    EXPECT_FALSE(desk.orders.cycleFlags()->TestHigh(0));
    desk.orders.cycleFlags()->Set(true, 2); // closed: nothing

    desk.dm.Connect(db.params());
    Dataset& orders = *desk.orders.list();
    Dataset& cycles = *desk.orders.cycles();

    // With the orders closed the cycle is read by its own parameter; the mirror is skipped.
    cycles.setParameter(QStringLiteral("id"), 1);
    cycles.open();
    cycles.locate(QStringLiteral("id"), 10);
    // With the orders closed there is no order row to mirror into, so only the cycle gets 4 and
    // maindatabase keeps 0.
    desk.orders.cycleFlags()->Set(true, 4);
    EXPECT_EQ(sql("SELECT stateextended FROM mobilefaults WHERE id = 10"), "4");
    EXPECT_EQ(sql("SELECT stateextended FROM maindatabase WHERE id = 1"), "0");

    orders.open();
    orders.locate(QStringLiteral("id"), 1);
    cycles.locate(QStringLiteral("id"), 10);
    orders.locate(QStringLiteral("id"), 2);
    orders.locate(QStringLiteral("id"), 1); // the order is current again, its cycles re-read
    cycles.locate(QStringLiteral("id"), 10);

    // Already in the wanted state: nothing is written, the mirror is not touched.
    QSignalSpy cyclePosts(&cycles, &Dataset::afterPost);
    QSignalSpy orderPosts(&orders, &Dataset::afterPost);
    // Bit 4 is set already and bit 8 is clear already, so neither call posts the cycle or the
    // order.
    desk.orders.cycleFlags()->Set(true, 4);
    desk.orders.cycleFlags()->Set(false, 8);
    EXPECT_EQ(cyclePosts.count(), 0);
    EXPECT_EQ(orderPosts.count(), 0);

    // A change is copied to the order, which stays on its row.
    const int orderRow = orders.currentRow();
    // Setting 64 on a value of 4 gives 68 on the cycle, and 68 is copied into order 1. Clearing 4
    // afterwards leaves 64 on both.
    desk.orders.cycleFlags()->Set(true, 64);
    EXPECT_EQ(sql("SELECT stateextended FROM mobilefaults WHERE id = 10"), "68");
    EXPECT_EQ(sql("SELECT stateextended FROM maindatabase WHERE id = 1"), "68");
    EXPECT_EQ(orders.currentRow(), orderRow);
    EXPECT_TRUE(desk.orders.cycleFlags()->mirrorOn());
    desk.orders.cycleFlags()->Set(false, 4);
    EXPECT_EQ(sql("SELECT stateextended FROM maindatabase WHERE id = 1"), "64");

    // The parts status: bits 0-7 kept, nothing copied to the order.
    cycles.locate(QStringLiteral("id"), 11);
    EXPECT_TRUE(desk.orders.cycleFlags()->TestHigh(1));
    EXPECT_TRUE(desk.orders.cycleFlags()->TestHigh(0));
    // SetHigh replaces only the high byte: 0x123 with 2 becomes 0x223, and with 0 becomes 0x23.
    // High-byte changes are not copied, so the order keeps 64.
    desk.orders.cycleFlags()->SetHigh(2);
    EXPECT_EQ(sql("SELECT stateextended FROM mobilefaults WHERE id = 11"),
              QByteArray::number(0x223));
    EXPECT_EQ(sql("SELECT stateextended FROM maindatabase WHERE id = 1"), "64");
    EXPECT_FALSE(desk.orders.cycleFlags()->byteMode());
    desk.orders.cycleFlags()->SetHigh(0);
    EXPECT_EQ(sql("SELECT stateextended FROM mobilefaults WHERE id = 11"),
              QByteArray::number(0x23));

    // A NULL value counts as 0.
    db.connection().execute("UPDATE maindatabase SET stateextended = NULL WHERE id = 1");
    orders.refresh();
    // After the refresh the NULL reads as 0, so bit 1 is clear, and setting it stores 1.
    EXPECT_FALSE(desk.orders.orderFlags()->Test(1));
    desk.orders.orderFlags()->Set(true, 1);
    EXPECT_EQ(sql("SELECT stateextended FROM maindatabase WHERE id = 1"), "1");

    // Boxes: refreshed from the row; a click sets the bit, then the extra handler runs.
    std::vector<std::unique_ptr<FakeBox>> owned;
    QList<BitFieldBox*> boxes;
    // owned[i] gets tag i+1, so owned[6] has tag 7, which stands for bit 64.
    for (int tag = 1; tag <= 7; ++tag) {
        owned.push_back(std::make_unique<FakeBox>(tag));
        boxes.append(owned.back().get());
    }
    int ownClicks = 0;
    boxes[6]->ownClick = [&] { ++ownClicks; };
    cycles.locate(QStringLiteral("id"), 10);
    // Binding fills each box from the current cycle 10, whose value is 64 after the earlier
    // changes, so only tag 7 is checked.
    desk.orders.BindCycleFlagBoxes(boxes);
    EXPECT_TRUE(owned[6]->checked); // 64
    EXPECT_FALSE(owned[2]->checked);
    const int deadlineCalls = events.deadlineCalls;
    // Unchecking the box before BoxClicked plays a user's click, so the bit is cleared from 64 to
    // 0. deadlineChanged then fires once.
    owned[6]->checked = false;
    desk.orders.cycleFlags()->BoxClicked(6);
    EXPECT_EQ(sql("SELECT stateextended FROM mobilefaults WHERE id = 10"), "0");
    EXPECT_EQ(events.deadlineCalls, deadlineCalls + 1);
    EXPECT_EQ(ownClicks, 1);
    cycles.locate(QStringLiteral("id"), 11); // moving refreshes the boxes
    EXPECT_TRUE(owned[0]->checked);          // 0x23: bits 1, 2, 32
    EXPECT_TRUE(owned[5]->checked);
    EXPECT_FALSE(owned[6]->checked);
}

} // namespace
