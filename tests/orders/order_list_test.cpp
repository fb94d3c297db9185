/*
 * Tests drive an OrderList over a Dataset opened on a scratch database seeded with seven orders,
 * their cycles and their works. Each test changes what is listed through state, flag and parts
 * tabs, filter rows, the search box, type-ahead or the longest-in-state sort, then reads back the
 * document numbers in listed order. The tabs, the filter rows and the search matches combine, so a
 * test's expectations depend on which of them earlier steps left in force. Typed text is checked
 * to reach the server only as bound values, with "*" as the only wildcard.
 */
#include "data/conversion_error.h"
#include "data/dataset.h"
#include "data/order_states.h"
#include "locale/locales.h"
#include "orders/order_list.h"
#include "support/test_server.h"
#include "users/role_masks.h"

#include <gtest/gtest.h>
#include <QSet>

using namespace mendora;

namespace {

// Orders by document number: state, flags, client (group), model, type, IMEI, contacts,
// accepted, repaired, battery serial, amount to pay.
const char* const Orders =
    "INSERT INTO maindatabase (id, docnum, statemain, stateextended, client, clntstate, "
    "devicename, devicetype, imei, contacts, daterec, daterep, bserial, cost3) VALUES "
    "(1, 101, 1, 0, 'ABC-Service', 0, 'Samsung A52', 'Телефон', '356789012345678', "
    "'+380 67 123-45-67', '2026-12-01', NULL, 'BS-1', 100.00),"
    "(2, 102, 1, 1, 'Коваль Олена', 3, 'Xiaomi Redmi 9', 'Телефон', '35123', '0501112233', "
    "'2026-12-05', NULL, 'BS-2', 250.50),"
    "(3, 103, 7, 0, 'O''Brien\\\\%_x', 0, 'Nokia 3310', 'Планшет', '3519', 'a''b\\\\c', "
    "'2026-11-20', '2026-11-25', 'X%1', 0),"
    "(4, 104, 5, 0, 'O''Brien plain', 0, 'Nokia 6300', 'Телефон', '3520', NULL, '2026-11-10', "
    "'2026-11-12', 'X_1', 0),"
    "(5, 105, 2, 288, 'abacus', 3, 'Apple iPhone 7', 'Телефон', '990000862471854', "
    "'050-111-22-33', '2026-12-07', NULL, NULL, 0),"
    "(6, 106, 7, 0, NULL, 0, 'Motorola', 'Телефон', NULL, NULL, '2026-12-08', '2026-12-09', "
    "NULL, 0),"
    "(7, 107, 4, 0, '50%_off', 0, 'Nokia 3310*', 'Телефон', '3521', NULL, '2026-12-02', "
    "'2026-12-03', NULL, 0)";

// Each test gets a fresh database, so cases only depend on the rows seeded in the constructor.
class OrderListTest : public ::testing::Test
{
protected:
    // Members are built in declaration order, db then orders then list, and each uses the one
    // before it; reordering the fields below would hand a connection or dataset that is not built
    // yet.
    OrderListTest() : db(false), orders(db.connection()), list(orders)
    {
        Locales().SetLanguageQuiet(1058);
        // Order 103's client and contacts hold a quote, a backslash, % and _; the SQL text has a
        // doubled backslash and the cases below expect one stored backslash, since typed
        // "O'Brien\%_" with a single backslash matches 103.
        db.connection().execute(Orders);
        // Cycles accepted by user 2 (orders 1, 3) and user 5 (order 2); works of technician 3
        // on orders 1 and 2 (order 1 twice), of technician 4 on order 5.
        db.connection().execute(
            "INSERT INTO mobilefaults (id, idmobilerepair, idjobber) VALUES (10, 1, 2), "
            "(11, 1, 2), (20, 2, 5), (30, 3, 2), (50, 5, 5)");
        // Works hang off cycles, not orders: work 2 is on cycle 11, which is also order 1's, so
        // technician 3 reaches order 1 through two cycles.
        db.connection().execute(
            "INSERT INTO mobileworks (id, idmobilefaults, idjobber) VALUES (1, 10, 3), "
            "(2, 11, 3), (3, 20, 3), (4, 50, 4)");
        // The plain query over all orders; the longest-in-state sort replaces it with one that
        // adds a daysbetween column, and a flag tab restores it.
        orders.setSql(QStringLiteral("select *\nfrom maindatabase"));
        orders.open();
    }

    // The document numbers listed, in order.
    QList<int> listed()
    {
        // Rows are read by index in the dataset's own order, so the result shows sorting as well
        // as which orders are listed.
        QList<int> numbers;
        const int field = orders.fieldIndex(QStringLiteral("docnum"));
        for (int row = 0; row < orders.recordCount(); ++row)
            numbers << orders.valueAt(row, field).toInt();
        return numbers;
    }
    // The docnum of the dataset's current record, used to see where a tab change, type-ahead or
    // search moved it.
    int current() { return orders.value(QStringLiteral("docnum")).toInt(); }
    static std::function<bool(qint64)> rolesOf(qint64 role)
    {
        // True only when every bit of the mask is set in the role: with role 0b0110, mask 0b0010
        // passes and mask 0b0011 fails.
        return [role](qint64 mask) { return (role & mask) == mask; };
    }

    test::ScratchDatabase db;
    Dataset orders;
    OrderList list;
};

TEST_F(OrderListTest, StateTabsShowExactlyTheirState)
{
    // Tabs 1, 2, 3 and 5 pick states 1, 2, 4 and 5 of the seed; tab 4 picks state 7, held by 103
    // and 106.
    const QList<std::pair<int, QList<int>>> cases = {
        {0, {101, 102, 103, 104, 105, 106, 107}},
        {1, {101, 102}},
        {2, {105}},
        {3, {107}},
        {4, {103, 106}}, // "Борг": state 7 only
        {5, {104}},
    };
    for (const auto& [tab, expected] : cases) {
        // Each tab replaces the previous one; the cases are not cumulative.
        list.selectStateTab(tab);
        EXPECT_EQ(listed(), expected) << "tab " << tab;
    }
}

TEST_F(OrderListTest, StateTabKeepsTheCurrentOrderWhileItIsListed)
{
    // 102 is in state 1, so tab 1 still lists it and it stays current; tab 2 lists only 105, so
    // the current record falls to the first listed.
    ASSERT_TRUE(orders.locate(QStringLiteral("docnum"), 102));
    list.selectStateTab(1);
    EXPECT_EQ(current(), 102);
    list.selectStateTab(2); // 102 is not in repair: the first order
    EXPECT_EQ(current(), 105);
}

TEST_F(OrderListTest, FlagAndPartsTabsAskTheServerAndCombineWithTheStateTab)
{
    // "Гарантійні" with "Прийняті": the accepted guarantee returns.
    list.selectFlagTab(3);
    // Among the state-1 orders only 102 carries a nonzero stateextended (1); 101 has 0.
    list.selectStateTab(1);
    EXPECT_EQ(listed(), QList<int>{102});
    list.selectStateTab(0);
    // State tab 0 again, so only the flag tab narrows: 105's stateextended is 288, which is 0x120.
    list.selectFlagTab(5); // "Запчастини": 105 has parts ordered (status 1)
    EXPECT_EQ(listed(), QList<int>{105});
    // Parts tabs narrow inside the flag tab: tabs 0 and 2 keep 105, tabs 1 and 3 drop it.
    const QList<std::pair<int, QList<int>>> parts = {{0, {105}}, {1, {}}, {2, {105}}, {3, {}}};
    for (const auto& [tab, expected] : parts) {
        list.selectPartsTab(tab);
        EXPECT_EQ(listed(), expected) << "parts tab " << tab;
    }
    list.selectFlagTab(0);
    // With both the flag and state tabs back at 0 every seeded order is listed.
    EXPECT_EQ(listed().size(), 7);
}

TEST_F(OrderListTest, FilterRowsNarrowTheList)
{
    struct Case
    {
        const char* name;
        std::function<void(OrderFilterValues&)> set;
        QList<int> expected;
    };
    const QList<Case> cases = {
        {"document from",
         [](auto& v) {
             // The from box alone gives an open range that includes its bound: 104 up to the
             // highest number.
             v.document = {true, "104", ""};
         },
         {104, 105, 106, 107}},
        {"document both",
         [](auto& v) {
             // Both bounds are inclusive: 102 and 103 are kept.
             v.document = {true, "102", "103"};
         },
         {102, 103}},
        {"document unchecked",
         [](auto& v) {
             // An unchecked row is ignored even with values typed in it.
             v.document = {false, "102", "103"};
         },
         {101, 102, 103, 104, 105, 106, 107}},
        {"accepted dates with slashes",
         [](auto& v) {
             v.accepted = {true, "01/12/2026", "05\\12\\2026"};
         },
         {101, 102, 107}},
        {"repaired to",
         [](auto& v) {
             // Only an upper repair date: 103 and 104 were repaired by 30 November; orders with a
             // NULL daterep are dropped.
             v.repaired = {true, "", "2026-11-30"};
         },
         {103, 104}},
        // The group box checked without a picked group: clients typed by hand (group 0).
        {"group not picked", [](auto& v) { v.groupOn = true; }, {101, 103, 104, 106, 107}},
        {"group picked",
         [](auto& v) {
             v.groupOn = true;
             // Group 3 is the clntstate of 102 and 105 in the seed.
             v.groupId = 3;
         },
         {102, 105}},
        // An empty client box still adds the lone "*": every order with a client.
        {"empty client box",
         [](auto& v) {
             // 106 is the only order with a NULL client, so it alone is dropped.
             v.client = {true, ""};
         },
         {101, 102, 103, 104, 105, 107}},
        {"client start",
         [](auto& v) {
             // Text boxes match a start of the value regardless of case: "ab" finds ABC-Service
             // and abacus.
             v.client = {true, "ab"};
         },
         {101, 105}},
        {"client with star",
         [](auto& v) {
             v.client = {true, "*Олена"};
         },
         {102}},
        {"type",
         [](auto& v) {
             v.typeOn = true;
             // The type is compared as a whole value: only 103 is a tablet type.
             v.type = "Планшет";
         },
         {103}},
        {"model",
         [](auto& v) {
             // Lower-case "nokia" still finds the three Nokia models.
             v.model = {true, "nokia"};
         },
         {103, 104, 107}},
        {"imei",
         [](auto& v) {
             // A start, not a fragment: 3520 and 3521 begin with 352, while 35123 and 356789... do
             // not.
             v.imei = {true, "352"};
         },
         {104, 107}},
        {"contacts",
         [](auto& v) {
             v.contacts = {true, "050"};
         },
         {102, 105}},
        {"cost",
         [](auto& v) {
             // The cost accepts a comma as decimal separator; 100.00 and 250.50 are both inside
             // the inclusive range.
             v.cost = {true, "100", "250,50"};
         },
         {101, 102}},
        {"battery whole text",
         [](auto& v) {
             v.battery = {true, "BS-1"};
         },
         {101}},
        {"battery with star",
         [](auto& v) {
             v.battery = {true, "BS*"};
         },
         {101, 102}},
        {"four rows",
         [](auto& v) {
             // Checked rows combine with AND: number from 101, Nokia models, accepted from 15
             // November and IMEI starting 35 leave 103 and 107; 104 falls out on its 10 November
             // date.
             v.document = {true, "101", ""};
             v.model = {true, "Nokia"};
             v.accepted = {true, "2026-11-15", ""};
             v.imei = {true, "35"};
         },
         {103, 107}},
    };
    for (const Case& c : cases) {
        // A fresh value set per case, so rows checked by an earlier case are off again when
        // applyFilter replaces the filter.
        OrderFilterValues values;
        c.set(values);
        list.applyFilter(values);
        EXPECT_EQ(listed(), c.expected) << c.name;
    }
}

TEST_F(OrderListTest, UserRowsReadTheOrdersOfTheirCyclesAndWorks)
{
    // Accepted-by reads cycle.idjobber and technician reads works.idjobber: user 5 accepted orders
    // 2 and 5, technician 3 worked on 1 and 2, and both rows together leave 2.
    const QList<std::tuple<int, int, QList<int>>> cases = {
        {2, 0, {101, 103}}, // accepted by user 2; order 101 once despite two cycles
        {0, 3, {101, 102}}, // works of technician 3
        {5, 3, {102}},      // both
        {0, 4, {105}},      {0, 0, {101, 102, 103, 104, 105, 106, 107}},
    };
    for (const auto& [acceptedBy, technician, expected] : cases) {
        OrderFilterValues values;
        // An id of 0 stands for the row being off.
        values.acceptedBy = {acceptedBy != 0, acceptedBy, {}};
        values.technician = {technician != 0, technician, {}};
        list.applyFilter(values);
        EXPECT_EQ(listed(), expected) << acceptedBy << "/" << technician;
    }
    // The join keeps the flag tab's condition and the state tab.
    list.selectFlagTab(3);
    OrderFilterValues values;
    values.technician = {true, 3, {}};
    list.applyFilter(values);
    EXPECT_EQ(listed(), QList<int>{102});
    // State tab 3 is state 4, held only by 107, which technician 3 never worked on.
    list.selectStateTab(3);
    EXPECT_EQ(listed(), QList<int>{});
}

TEST_F(OrderListTest, ClearingKeepsTheUserRowsOfUsersWithoutTheRightsToSeeAll)
{
    struct Case
    {
        qint64 role;
        bool acceptedKept;
        bool technicianKept;
    };
    // A user row is kept when the role lacks the right to see all orders of that kind; the
    // administrator keeps neither.
    const QList<Case> cases = {
        {roles::Administrator, false, false},
        {roles::Workshop | roles::PersonalScope, true, true}, // restricted technician 0x10002
        {roles::SeesAllRepaired, true, false},
        {roles::SeniorTechnician, true, false},
        {roles::SeesAllAccepted, false, true},
        {roles::FrontDeskArea | roles::AdministratorScope, false, true},
    };
    for (const Case& c : cases) {
        OrderFilterValues values;
        values.document = {true, "105", ""};
        values.acceptedBy = {true, 2, "Приймальник"};
        values.technician = {true, 3, "Майстер"};
        // The document row is always cleared, whatever the role.
        list.clearFilter(values, rolesOf(c.role));
        EXPECT_FALSE(values.document.on);
        EXPECT_EQ(values.acceptedBy.on, c.acceptedKept) << c.role;
        EXPECT_EQ(values.technician.on, c.technicianKept) << c.role;
    }
    // The restricted technician's list stays his own after clearing.
    OrderFilterValues values;
    values.technician = {true, 3, "Майстер"};
    // Clearing also reads the list again with the kept row: technician 3's works give 101 and 102.
    list.clearFilter(values, rolesOf(roles::Workshop | roles::PersonalScope));
    EXPECT_EQ(listed(), (QList<int>{101, 102}));
}

TEST_F(OrderListTest, LoginSetsTheUserRowsByRole)
{
    OrderFilterValues values;
    UserFilterRights rights =
        ConfigureUserFilterRows(values, rolesOf(roles::Workshop | roles::PersonalScope), 3, "M");
    EXPECT_TRUE(rights.technicianShown);
    EXPECT_TRUE(rights.technicianLocked);
    EXPECT_FALSE(rights.technicianPicker);
    EXPECT_FALSE(rights.acceptedByShown);
    EXPECT_TRUE(values.technician.on);
    EXPECT_EQ(values.technician.id, 3);

    // The same values are reused: the administrator's login switches the technician row off and
    // resets its id from 3 to 0.
    rights = ConfigureUserFilterRows(values, rolesOf(roles::Administrator), 1, "A");
    EXPECT_TRUE(rights.acceptedByShown && rights.acceptedByPicker && rights.technicianPicker);
    EXPECT_FALSE(values.technician.on);
    EXPECT_EQ(values.technician.id, 0);

    // The front desk gets its own name in the accepted-by row without switching it on or locking
    // it.
    rights = ConfigureUserFilterRows(values, rolesOf(roles::FrontDesk), 2, "D");
    EXPECT_TRUE(rights.acceptedByShown);
    EXPECT_FALSE(rights.acceptedByLocked);
    EXPECT_FALSE(values.acceptedBy.on);
    EXPECT_EQ(values.acceptedBy.name, QStringLiteral("D"));
}

// What is typed matches only itself: quotes, backslashes, % and _ never reach the server as
// SQL, and "*" is the only wildcard, in the local filter and in the order by time in state.
TEST_F(OrderListTest, TypedTextIsNeverSql)
{
    struct Case
    {
        const char* name;
        std::function<void(OrderFilterValues&)> set;
        QList<int> expected;
    };
    const QList<Case> cases = {
        {"quote",
         [](auto& v) {
             // A quote is matched as a quote: both O'Brien clients begin with it.
             v.client = {true, "O'Brien"};
         },
         {103, 104}},
        {"quote backslash percent underscore",
         [](auto& v) {
             // One backslash, % and _ all literal, so only 103's stored text matches.
             v.client = {true, "O'Brien\\%_"};
         },
         {103}},
        {"percent is no wildcard",
         [](auto& v) {
             v.client = {true, "O'Brien%"};
         },
         {}},
        {"underscore is no wildcard",
         [](auto& v) {
             // If _ were a wildcard, 107's "50%_off" would match.
             v.client = {true, "5_"};
         },
         {}},
        {"percent itself",
         [](auto& v) {
             v.client = {true, "50%_"};
         },
         {107}},
        {"injection",
         [](auto& v) {
             v.client = {true, "x' or '1'='1"};
         },
         {}},
        {"injection with comment",
         [](auto& v) {
             // Checked below: the orders table still has all seven rows afterwards.
             v.model = {true, "'; drop table workers; -- "};
         },
         {}},
        {"star in the stored value",
         [](auto& v) {
             // A typed "*" is a wildcard even when the stored value also holds one: 103 and 107
             // both start with "Nokia 3310".
             v.model = {true, "Nokia 3310*"};
         },
         {103, 107}},
        {"backslash in contacts",
         [](auto& v) {
             v.contacts = {true, "a'b\\c"};
         },
         {103}},
        {"backslash then quote",
         [](auto& v) {
             v.imei = {true, "\\'"};
         },
         {}},
        {"battery percent",
         [](auto& v) {
             // % and _ in the battery serial are literal: "X%1" finds 103 only, "X_1" finds 104
             // only.
             v.battery = {true, "X%1"};
         },
         {103}},
        {"battery underscore",
         [](auto& v) {
             v.battery = {true, "X_1"};
         },
         {104}},
        {"type quote",
         [](auto& v) {
             v.typeOn = true;
             // The type box is an exact match, so a quote cannot turn it into an always-true
             // condition.
             v.type = "Теле' or ''='";
         },
         {}},
    };
    // The first pass filters the opened list; the second has the server read the list again in its
    // own order with the same filter, so both paths see the same cases.
    for (const bool byServer : {false, true}) {
        for (const Case& c : cases) {
            OrderFilterValues values;
            c.set(values);
            list.applyFilter(values);
            if (byServer)
                list.sortLongestInStateFirst();
            QList<int> numbers = listed();
            // Sorted because the server pass lists in time-in-state order, not in document order.
            std::sort(numbers.begin(), numbers.end());
            EXPECT_EQ(numbers, c.expected) << c.name << (byServer ? " (server)" : " (local)");
        }
    }
    // The table still has all seven orders after every case, and the dataset's SQL below holds no
    // quote from any typed text.
    EXPECT_EQ(db.connection().queryValue("SELECT COUNT(*) FROM maindatabase"), "7");
    // The server is asked with the typed text as a bound value only.
    EXPECT_FALSE(orders.sql().contains(u'\''));
}

TEST_F(OrderListTest, LongestInStateFirstReadsTheListInThatOrderWithTheFilters)
{
    // Tab 4 with accepted from 15 November keeps 103 and 106; the server sort lists 103 first.
    list.selectStateTab(4); // "Борг"
    OrderFilterValues values;
    values.accepted = {true, "2026-11-15", ""};
    list.applyFilter(values);
    list.sortLongestInStateFirst();
    EXPECT_EQ(listed(), (QList<int>{103, 106}));
    EXPECT_TRUE(orders.hasField(QStringLiteral("daysbetween")));
    // Another state tab reads the list again for that tab, still in that order.
    // (orders without a date in their state come last, in no given order).
    list.selectStateTab(0);
    // Six orders: 104 is dropped by its 10 November acceptance date.
    const QList<int> all = listed();
    ASSERT_EQ(all.size(), 6);
    EXPECT_EQ(all.mid(0, 3), (QList<int>{103, 107, 106}));
    EXPECT_EQ(QSet<int>(all.begin(), all.end()), (QSet<int>{101, 102, 103, 105, 106, 107}));
    list.selectStateTab(4);
    EXPECT_EQ(listed(), (QList<int>{103, 106}));
    // A flag tab reads the list again as it was.
    list.selectFlagTab(0);
    EXPECT_FALSE(orders.hasField(QStringLiteral("daysbetween")));
    list.selectStateTab(0);
    EXPECT_EQ(listed().size(), 6);
}

TEST_F(OrderListTest, ABoxThatHoldsNoDateOrNumberKeepsTheFilterInForce)
{
    OrderFilterValues values;
    values.document = {true, "102", ""};
    // The filter in force before the wrong boxes lists document numbers from 102.
    list.applyFilter(values);
    const QString before = orders.filter();
    // A date that does not exist, a word in a date box, letters in a number and three decimals in
    // an amount.
    const QList<std::function<void(OrderFilterValues&)>> wrong = {
        [](auto& v) {
            v.accepted = {true, "32.13.2026", ""};
        },
        [](auto& v) {
            v.issued = {true, "", "вчора"};
        },
        [](auto& v) {
            v.document = {true, "10a", ""};
        },
        [](auto& v) {
            v.cost = {true, "12,345", ""};
        },
    };
    for (const auto& set : wrong) {
        // Each wrong value is put on a copy of the filter in force, so the kept filter can be
        // compared afterwards.
        OrderFilterValues typed = values;
        set(typed);
        EXPECT_THROW(list.applyFilter(typed), ConversionError);
        EXPECT_EQ(orders.filter(), before);
        // A refused filter leaves the list as the last accepted one left it.
        EXPECT_EQ(listed(), (QList<int>{102, 103, 104, 105, 106, 107}));
    }
    try {
        OrderFilterValues typed;
        typed.accepted = {true, "32.13.2026", ""};
        list.applyFilter(typed);
    } catch (const ConversionError& error) {
        // The message names the typed text and says it is not a valid date.
        EXPECT_TRUE(error.message().contains(QStringLiteral("32.13.2026")));
        EXPECT_TRUE(error.message().contains(QStringLiteral("не є правильною датою")));
    }
}

TEST_F(OrderListTest, TypeAheadFindsTheFirstOrderBeginningWithTheText)
{
    // "ab" over the stored "ABC-Service".
    ASSERT_TRUE(orders.locate(QStringLiteral("docnum"), 104));
    // Both ABC-Service and abacus begin with "ab"; the first listed, 101, wins and the whole
    // stored value is returned.
    EXPECT_EQ(list.typeAhead(QStringLiteral("client"), QStringLiteral("ab")),
              QStringLiteral("ABC-Service"));
    EXPECT_EQ(current(), 101);
    // Each case searches its column from the start of the list: "10" finds 101 first, while "105"
    // finds 105 itself.
    const QList<std::tuple<QString, QString, QString, int>> cases = {
        {"docnum", "10", "101", 101},
        {"docnum", "105", "105", 105},
        {"client", "ко", "Коваль Олена", 102},
        {"devicename", "APPLE", "Apple iPhone 7", 105},
        {"imei", "9900", "990000862471854", 105},
        {"contacts", "050-", "050-111-22-33", 105},
    };
    for (const auto& [column, typed, whole, docnum] : cases) {
        EXPECT_EQ(list.typeAhead(column, typed), whole) << column.toStdString();
        EXPECT_EQ(current(), docnum);
    }
    // No match returns nullopt and leaves the current order where the previous case put it.
    EXPECT_EQ(list.typeAhead(QStringLiteral("client"), QStringLiteral("zz")), std::nullopt);
    EXPECT_EQ(current(), 105);
    EXPECT_EQ(list.typeAhead(QStringLiteral("client"), QString()), std::nullopt);
}

TEST_F(OrderListTest, SearchBoxFindsByEachKindOfFragment)
{
    // Starting from 106 each time, so the current order has to move to the first match; digits are
    // compared without blanks or signs, so "111 22 33" finds both 0501112233 and 050-111-22-33.
    const QList<std::tuple<QString, int, QList<int>>> cases = {
        {"103", 103, {103}},                   // document number
        {"8624", 105, {105}},                  // IMEI fragment
        {"3519", 103, {103}},                  // IMEI start
        {"1234567", 101, {101}},               // phone stored as +380 67 123-45-67
        {"111 22 33", 102, {102, 105}},        // phone typed with blanks
        {"олена", 102, {102}},                 // client fragment, any case
        {"brien", 103, {103, 104}},            // client fragment
        {"35", 101, {101, 102, 103, 104, 107}} // no document 35: the fragments
    };
    for (const auto& [text, first, all] : cases) {
        // The search always starts from order 106.
        ASSERT_TRUE(orders.locate(QStringLiteral("docnum"), 106));
        EXPECT_TRUE(list.findFirst(text)) << text.toStdString();
        EXPECT_EQ(current(), first) << text.toStdString();
        list.showMatches(text);
        EXPECT_EQ(listed(), all) << text.toStdString();
        // An empty text lifts the matches and lists every order again.
        list.showMatches(QString());
    }
    EXPECT_FALSE(list.findFirst(QStringLiteral("нічого")));
    EXPECT_EQ(listed().size(), 7);
    // The matches stand together with the tabs.
    list.selectStateTab(1);
    // State tab 1 narrows the five "35" matches to 101 and 102.
    list.showMatches(QStringLiteral("35"));
    EXPECT_EQ(listed(), (QList<int>{101, 102}));
}

TEST(LikePattern, StarIsTheOnlyWildcard)
{
    // "*" becomes %; a typed %, _ or backslash is escaped with a backslash; a quote is left as it
    // is.
    const QList<std::pair<QString, QString>> cases = {
        {"ab", "ab"},     {"a*b", "a%b"},     {"50%", "50\\%"},
        {"a_b", "a\\_b"}, {"a\\b", "a\\\\b"}, {"O'Brien", "O'Brien"},
    };
    for (const auto& [typed, pattern] : cases)
        EXPECT_EQ(LikePatternOf(typed), pattern) << typed.toStdString();
}

} // namespace
