#include "data/data_module.h"
#include "support/test_server.h"
#include "users/password_change.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QSignalSpy>

using namespace mendora;

namespace {

class RecordingEvents : public DataModuleEvents
{
public:
    int loggedInUserId() override { return 5; }
    bool selectedTechnician(int& id, QString& name) override
    {
        if (technicianId == 0)
            return false;
        id = technicianId;
        name = technicianName;
        return true;
    }
    void connected(const QString& status) override { statuses.append(status); }
    void disconnected(const QString& status) override { statuses.append(status); }
    void currentOrderChanged(TDM&, bool hasGroup) override
    {
        ++orderChanges;
        lastHasGroup = hasGroup;
    }
    void deadlineChanged() override { ++deadlineCalls; }

    int technicianId = 0;
    QString technicianName;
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
    DataModuleTest() : db(false) {}

    QByteArray sql(const char* statement) { return db.connection().queryValue(statement); }

    // How the password matches the stored hashes of the (only) user.
    TPasswordMatch storedPassword(const QString& password)
    {
        return MatchPassword(QString::fromUtf8(sql("SELECT hashpassword FROM workers")),
                             QString::fromUtf8(sql("SELECT strongpasswordhash FROM workers")),
                             password);
    }

    // One order (id 1) with two cycles, the second with a works row.
    void addOrder()
    {
        db.connection().execute(
            "INSERT INTO workers (id, name, login, active) VALUES (1, 'Майстер', 'm', 1);"
            "INSERT INTO maindatabase (id, docnum, stateextended, clntstate) VALUES (1, 1, 0, 0), "
            "(2, 2, 0, 0);"
            "INSERT INTO mobilefaults (id, idmobilerepair, stateextended) VALUES (10, 1, 0), (11, "
            "1, 0x123);"
            "INSERT INTO mobileworks (idmobilefaults, works) VALUES (11, 'w')");
    }

    test::ScratchDatabase db;
    RecordingEvents events;
};

TEST_F(DataModuleTest, AnEmptyWorkersTableGetsTheBuiltInAdministrator)
{
    {
        TDM dm(&events);
        dm.Connect(db.params());
        EXPECT_TRUE(dm.Table240->isOpen());
        EXPECT_TRUE(dm.Table241->isOpen());
        ASSERT_EQ(dm.Table240->recordCount(), 1);
        EXPECT_EQ(dm.Table240->text(QStringLiteral("name")), QStringLiteral("Built-in admin"));
        EXPECT_EQ(dm.Table240->text(QStringLiteral("login")), QStringLiteral("admin"));
        EXPECT_EQ(dm.Table240->value(QStringLiteral("rights")).toInt(), 7);
        EXPECT_EQ(dm.Table240->value(QStringLiteral("userrole")).toInt(), 323584);
        EXPECT_EQ(dm.Table240->value(QStringLiteral("active")).toBool(), true);
        // The empty password, kept as the strong hash alone.
        EXPECT_EQ(dm.Table240->text(QStringLiteral("hashpassword")), QStringLiteral("*"));
        EXPECT_EQ(MatchPassword(dm.Table240->text(QStringLiteral("hashpassword")),
                                dm.Table240->text(QStringLiteral("strongpasswordhash")), ""),
                  TPasswordMatch::Strong);
        EXPECT_EQ(events.statuses.value(0), QStringLiteral("З'єднанно з 127.0.0.1"));
    }
    db.connection().execute("UPDATE workers SET userrole = 1");
    TDM again(&events);
    again.Connect(db.params());
    EXPECT_EQ(sql("SELECT COUNT(*) FROM workers"), "1"); // rows, even without an administrator
    again.Disconnect();
    EXPECT_EQ(events.statuses.last(), QStringLiteral("З'єднання відсутнє"));
}

TEST_F(DataModuleTest, TheInitialAdministratorPasswordIsASetting)
{
    TDM dm(&events);
    dm.initialAdministratorPassword = [] { return QStringLiteral("secret"); };
    dm.Connect(db.params());
    EXPECT_EQ(storedPassword("secret"), TPasswordMatch::Strong);
    EXPECT_EQ(storedPassword(""), TPasswordMatch::None);
}

TEST_F(DataModuleTest, ADatabaseOfTheOldDesksGetsTheirBytes)
{
    for (const char* table : {"maindatabase", "workers", "clientscategorys"})
        db.connection().execute(QByteArray("ALTER TABLE ") + table +
                                " CONVERT TO CHARACTER SET latin1");
    db.connection().execute(
        "INSERT INTO clientscategorys (id, name) VALUES (1, UNHEX('c2b2cf'))"); // ВІП
    TDM dm(&events);
    dm.initialAdministratorPassword = [] { return QStringLiteral("пароль"); };
    dm.Connect(db.params());
    EXPECT_EQ(dm.connection().codec().kind(), TextKind::Windows1251InLatin1);
    EXPECT_EQ(storedPassword(QStringLiteral("Пароль")), TPasswordMatch::Strong);
    dm.OpenAfterLogin();
    EXPECT_EQ(ClientGroupName(dm.clientGroups, 1, QString()), QStringLiteral("ВІП"));
    dm.ZTable110->append();
    dm.ZTable110->setValue(QStringLiteral("client"), QStringLiteral("Їжак"));
    dm.ZTable110->post();
    EXPECT_EQ(sql("SELECT HEX(client) FROM maindatabase"), "AFE6E0EA");
}

TEST_F(DataModuleTest, NewRowsGetTheirDefaults)
{
    addOrder();
    TDM dm(&events);
    dm.Connect(db.params());
    dm.OpenAfterLogin();
    dm.OpenDatasets({dm.ZTable111, dm.ZTable112, dm.ZTable1, dm.ZTable2});

    Dataset& orders = *dm.ZTable110;
    orders.append();
    EXPECT_EQ(orders.value(QStringLiteral("mobilekit")).toInt(), 1);
    for (const char* zero :
         {"stateextended", "clntstate", "acost", "cost1", "cost2", "cost3", "payed"})
        EXPECT_EQ(orders.text(QString::fromLatin1(zero)), QStringLiteral("0")) << zero;
    for (const char* no : {"guaranty", "greturn", "battery", "bcover", "charger"})
        EXPECT_EQ(orders.text(QString::fromLatin1(no)), QStringLiteral("False")) << no;
    EXPECT_EQ(orders.value(QStringLiteral("daterec")).toDate(), QDate::currentDate());
    orders.setValue(QStringLiteral("docnum"), 3);
    orders.post();
    const int orderId = orders.value(QStringLiteral("id")).toInt();

    Dataset& cycles = *dm.ZTable111;
    cycles.append();
    EXPECT_EQ(cycles.value(QStringLiteral("idmobilerepair")).toInt(), orderId);
    EXPECT_EQ(cycles.value(QStringLiteral("idjobber")).toInt(), 5);
    EXPECT_FALSE(cycles.isNull(QStringLiteral("timereceive")));
    EXPECT_DOUBLE_EQ(cycles.value(QStringLiteral("costservice")).toDouble(), 10);
    EXPECT_EQ(cycles.text(QStringLiteral("costpayed")), QStringLiteral("0"));
    cycles.post();
    const int cycleId = cycles.value(QStringLiteral("id")).toInt();

    dm.Table240->locate(QStringLiteral("id"), 1);
    Dataset& works = *dm.ZTable112;
    works.append();
    EXPECT_EQ(works.value(QStringLiteral("idmobilefaults")).toInt(), cycleId);
    EXPECT_EQ(works.value(QStringLiteral("idjobber")).toInt(), 1);
    EXPECT_EQ(works.text(QStringLiteral("jobbername")), QStringLiteral("Майстер"));
    EXPECT_EQ(works.value(QStringLiteral("guarantytherm")).toInt(), 0);
    works.cancel();
    events.technicianId = 9;
    events.technicianName = QStringLiteral("Обраний");
    works.append();
    EXPECT_EQ(works.value(QStringLiteral("idjobber")).toInt(), 9);
    EXPECT_EQ(works.text(QStringLiteral("jobbername")), QStringLiteral("Обраний"));
    works.cancel();

    dm.ZTable1->locate(QStringLiteral("id"), 11);
    dm.ZTable2->append();
    EXPECT_EQ(dm.ZTable2->value(QStringLiteral("idmobilefaults")).toInt(), 11);
    EXPECT_EQ(dm.ZTable2->value(QStringLiteral("idjobber")).toInt(), 0);
    dm.ZTable2->cancel();
    dm.ZTable1->append();
    EXPECT_EQ(dm.ZTable1->value(QStringLiteral("idmobilerepair")).toInt(), orderId);
    dm.ZTable1->cancel();
}

TEST_F(DataModuleTest, DetailsFollowTheOrderAndAnOrderIsPostedAfterItsPendingRows)
{
    addOrder();
    TDM dm(&events);
    dm.Connect(db.params());
    dm.OpenAfterLogin();
    dm.OpenDatasets({dm.ZTable111, dm.ZTable112, dm.ZTable113});
    Dataset& orders = *dm.ZTable110;
    ASSERT_TRUE(orders.locate(QStringLiteral("id"), 1));
    EXPECT_EQ(dm.ZTable111->recordCount(), 2);
    EXPECT_TRUE(dm.ZTable121->isOpen()); // opened with the cycles
    dm.ZTable111->locate(QStringLiteral("id"), 11);
    EXPECT_EQ(dm.ZTable112->recordCount(), 1);
    EXPECT_EQ(dm.ZTable113->recordCount(), 1);
    orders.locate(QStringLiteral("id"), 2);
    EXPECT_EQ(dm.ZTable111->recordCount(), 0);
    EXPECT_EQ(dm.ZTable112->recordCount(), 0);

    orders.locate(QStringLiteral("id"), 1);
    dm.ZTable111->setValue(QStringLiteral("faults"), QStringLiteral("екран"));
    orders.setValue(QStringLiteral("client"), QStringLiteral("Іван"));
    orders.post();
    EXPECT_EQ(dm.ZTable111->state(), DatasetState::Browse);
    EXPECT_EQ(sql("SELECT faults FROM mobilefaults WHERE id = 10"),
              QStringLiteral("екран").toUtf8());

    const int changes = events.orderChanges;
    orders.next();
    EXPECT_GT(events.orderChanges, changes);
    EXPECT_EQ(orders.tag, 2); // the current order's id, for the order grid
    orders.tag = -1;
    orders.prior();
    EXPECT_EQ(orders.tag, -1);

    db.connection().execute(
        "INSERT INTO clientsnames (parentid, name, contacts) VALUES (4, 'Іван', '050')");
    orders.setValue(QStringLiteral("clntstate"), 4);
    orders.post();
    EXPECT_TRUE(events.lastHasGroup);
    EXPECT_TRUE(dm.Table252->isOpen());
    EXPECT_EQ(dm.Table252->text(QStringLiteral("contacts")), QStringLiteral("050"));
    orders.next();
    EXPECT_FALSE(dm.Table252->isOpen());

    dm.CloseAll();
    for (Dataset* d : dm.datasets())
        EXPECT_FALSE(d->isOpen());
}

TEST_F(DataModuleTest, TheDeviceCatalogueChainsTypesBrandsLetterGroupsAndModels)
{
    db.connection().execute(
        "INSERT INTO devicename (id, idparent, name) VALUES (1, 0, 'Телефон'), (2, 0, 'Планшет'),"
        " (10, 1, 'Samsung'), (11, 1, 'Apple'), (20, 10, 'Galaxy A5'), (21, 10, 'Galaxy S9'),"
        " (22, 10, 'Note 10'), (23, 11, 'iPhone 7'), (30, 2, 'iPad')");
    TDM dm(&events);
    dm.Connect(db.params());
    dm.OpenAfterLogin();
    EXPECT_EQ(dm.ZTable2101->recordCount(), 2); // types only, by the local filter
    ASSERT_TRUE(dm.ZTable2101->locate(QStringLiteral("name"), QStringLiteral("Телефон")));
    EXPECT_EQ(dm.ZTable2102->recordCount(), 2);
    EXPECT_EQ(dm.ZTable2102->text(QStringLiteral("name")), QStringLiteral("Apple")); // sorted
    dm.ZTable2102->locate(QStringLiteral("name"), QStringLiteral("Samsung"));
    ASSERT_EQ(dm.ZTable2103->recordCount(), 2); // G and N
    EXPECT_EQ(dm.ZTable2103->value(QStringLiteral("idgroup")).toInt(), 10);
    EXPECT_EQ(dm.ZTable2104->recordCount(), 2);
    dm.ZTable2103->next();
    EXPECT_EQ(dm.ZTable2104->recordCount(), 1);
    EXPECT_EQ(dm.ZTable2104->text(QStringLiteral("name")), QStringLiteral("Note 10"));
    ASSERT_TRUE(dm.ZTable2101->locate(QStringLiteral("name"), QStringLiteral("Планшет")));
    EXPECT_EQ(dm.ZTable2102->recordCount(), 1);
    EXPECT_EQ(dm.ZTable2102->text(QStringLiteral("name")), QStringLiteral("iPad"));
    EXPECT_EQ(dm.ZTable2103->recordCount(), 0); // a brand without models
    EXPECT_EQ(dm.ZTable2104->recordCount(), 0);
}

TEST_F(DataModuleTest, GroupOperations)
{
    addOrder();
    TDM dm(&events);
    dm.OpenDatasets({dm.ZTable110}); // not connected: nothing
    EXPECT_FALSE(dm.ZTable110->isOpen());
    dm.Connect(db.params());
    dm.OpenAfterLogin();
    for (Dataset* d : {dm.ZTable110, dm.ZTable2101, dm.ZTable2102, dm.ZTable2103, dm.ZTable2104,
                       dm.Table220, dm.Table221, dm.Table230, dm.Table231, dm.Table241, dm.Table250,
                       dm.Table251, dm.ZTable300, dm.ZTable301, dm.ZQuery320})
        EXPECT_TRUE(d->isOpen());
    EXPECT_FALSE(dm.ZTable111->isOpen());

    dm.ZTable110->locate(QStringLiteral("id"), 2);
    dm.ZTable110->setValue(QStringLiteral("client"), QStringLiteral("x"));
    dm.PostAll();
    EXPECT_EQ(sql("SELECT client FROM maindatabase WHERE id = 2"), "x");

    db.connection().execute("INSERT INTO maindatabase (id, docnum) VALUES (3, 3)");
    dm.RefreshDatasets({dm.ZTable110, nullptr, dm.ZTable111});
    EXPECT_EQ(dm.ZTable110->recordCount(), 3);
    EXPECT_EQ(dm.ZTable110->value(QStringLiteral("id")).toInt(), 2);
    EXPECT_FALSE(dm.ZTable110->controlsDisabled());

    dm.ZTable110->setValue(QStringLiteral("client"), QStringLiteral("y"));
    dm.PostAndCloseDatasets({dm.ZTable110});
    EXPECT_FALSE(dm.ZTable110->isOpen());
    EXPECT_EQ(sql("SELECT client FROM maindatabase WHERE id = 2"), "y");
}

TEST_F(DataModuleTest, BitFields)
{
    addOrder();
    TDM dm(&events);
    EXPECT_FALSE(dm.cycleFlags->Test(0)); // closed: false
    EXPECT_FALSE(dm.cycleFlags->TestHigh(0));
    dm.cycleFlags->Set(true, 2); // closed: nothing

    dm.Connect(db.params());
    Dataset& orders = *dm.ZTable110;
    Dataset& cycles = *dm.ZTable111;

    // With the orders closed the cycle is read by its own parameter; the mirror is skipped.
    cycles.setParameter(QStringLiteral("id"), 1);
    cycles.open();
    cycles.locate(QStringLiteral("id"), 10);
    dm.cycleFlags->Set(true, 4);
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
    dm.cycleFlags->Set(true, 4);
    dm.cycleFlags->Set(false, 8);
    EXPECT_EQ(cyclePosts.count(), 0);
    EXPECT_EQ(orderPosts.count(), 0);

    // A change is copied to the order, which stays on its row.
    const int orderRow = orders.currentRow();
    dm.cycleFlags->Set(true, 64);
    EXPECT_EQ(sql("SELECT stateextended FROM mobilefaults WHERE id = 10"), "68");
    EXPECT_EQ(sql("SELECT stateextended FROM maindatabase WHERE id = 1"), "68");
    EXPECT_EQ(orders.currentRow(), orderRow);
    EXPECT_TRUE(dm.cycleFlags->mirrorOn());
    dm.cycleFlags->Set(false, 4);
    EXPECT_EQ(sql("SELECT stateextended FROM maindatabase WHERE id = 1"), "64");

    // The parts status: bits 0-7 kept, nothing copied to the order.
    cycles.locate(QStringLiteral("id"), 11);
    EXPECT_TRUE(dm.cycleFlags->TestHigh(1));
    EXPECT_TRUE(dm.cycleFlags->TestHigh(0));
    dm.cycleFlags->SetHigh(2);
    EXPECT_EQ(sql("SELECT stateextended FROM mobilefaults WHERE id = 11"),
              QByteArray::number(0x223));
    EXPECT_EQ(sql("SELECT stateextended FROM maindatabase WHERE id = 1"), "64");
    EXPECT_FALSE(dm.cycleFlags->byteMode());
    dm.cycleFlags->SetHigh(0);
    EXPECT_EQ(sql("SELECT stateextended FROM mobilefaults WHERE id = 11"),
              QByteArray::number(0x23));

    // A NULL value counts as 0.
    db.connection().execute("UPDATE maindatabase SET stateextended = NULL WHERE id = 1");
    orders.refresh();
    EXPECT_FALSE(dm.orderFlags->Test(1));
    dm.orderFlags->Set(true, 1);
    EXPECT_EQ(sql("SELECT stateextended FROM maindatabase WHERE id = 1"), "1");

    // Boxes: refreshed from the row; a click sets the bit, then the extra handler runs.
    std::vector<std::unique_ptr<FakeBox>> owned;
    QList<BitFieldBox*> boxes;
    for (int tag = 1; tag <= 7; ++tag) {
        owned.push_back(std::make_unique<FakeBox>(tag));
        boxes.append(owned.back().get());
    }
    int ownClicks = 0;
    boxes[6]->ownClick = [&] { ++ownClicks; };
    cycles.locate(QStringLiteral("id"), 10);
    dm.BindCycleFlagBoxes(boxes);
    EXPECT_TRUE(owned[6]->checked); // 64
    EXPECT_FALSE(owned[2]->checked);
    const int deadlineCalls = events.deadlineCalls;
    owned[6]->checked = false;
    dm.cycleFlags->BoxClicked(6);
    EXPECT_EQ(sql("SELECT stateextended FROM mobilefaults WHERE id = 10"), "0");
    EXPECT_EQ(events.deadlineCalls, deadlineCalls + 1);
    EXPECT_EQ(ownClicks, 1);
    cycles.locate(QStringLiteral("id"), 11); // moving refreshes the boxes
    EXPECT_TRUE(owned[0]->checked);          // 0x23: bits 1, 2, 32
    EXPECT_TRUE(owned[5]->checked);
    EXPECT_FALSE(owned[6]->checked);
}

} // namespace
