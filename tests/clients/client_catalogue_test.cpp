/*
 * GoogleTest suite for the client catalogue. It covers saving an order's client into clientsnames
 * with the next card number, the literal duplicate-name check, and a failed write that must leave
 * no client. It also covers distinct numbers under concurrent desks, the group colour cache and
 * listing a client's orders. Each test gets a fresh fixture: a scratch database seeded with two
 * client groups, and a desk connected and opened after login. Expected messages are scripted in
 * ExpectedQuestions in the order the code under test must show them, and many tests close by
 * checking that finished() reports every script used. Results are read back from the server with
 * raw SQL helpers.
 */
#include "app/desk_data.h"
#include "clients/client_catalogue.h"
#include "clients/client_group_cache.h"
#include "clients/client_messages.h"
#include "data/database_error.h"
#include "data/dataset.h"
#include "locale/locales.h"
#include "orders/scripted_questions.h"
#include "support/test_server.h"
#include "users/session.h"

#include <gtest/gtest.h>
#include <QSet>
#include <thread>
#include <vector>

using namespace mendora;

namespace {

// Expected warning texts come from the same translation lookup the code uses, so tests do not
// spell them out.
QString emptyName()
{
    return Locales().TranslateMessage(clientmessages::EmptyClientName);
}
QString duplicateName()
{
    return Locales().TranslateMessage(clientmessages::DuplicateClientName);
}

class ClientCatalogueTest : public ::testing::Test
{
protected:
    // Members are built in declaration order, db then session then desk, so desk receives a
    // session that already exists.
    ClientCatalogueTest() : db(false), desk(session)
    {
        // The language is set before any message is looked up; the expected texts in the tests are
        // in that language.
        Locales().SetLanguageQuiet(1058);
        // Groups are inserted before the desk logs in, so the login-time load of the group cache
        // sees them. Group 1 has a NULL colour and group 2 has 255, which is 0x0000FF.
        sql("INSERT INTO clientscategorys (id, name, color) VALUES (1, 'Звичайні', NULL), "
            "(2, 'Постійні', 255)");
        desk.dm.Connect(db.params());
        desk.dm.OpenAfterLogin();
    }

    void sql(const QString& statement, const SqlParams& params = {})
    {
        db.connection().execute(statement, params);
    }
    QString value(const QString& query, const SqlParams& params = {})
    {
        // queryValue's bytes are read as UTF-8. A NULL or missing value shows as an empty string,
        // which number turns into 0.
        return QString::fromUtf8(db.connection().queryValue(query, params));
    }
    int number(const QString& query, const SqlParams& params = {})
    {
        return value(query, params).toInt();
    }

    // Order `id` with the client and contacts, made the current order.
    void addOrder(int id, const QString& client, const QString& contacts = QString())
    {
        // docnum reuses the id.
        sql(QStringLiteral("INSERT INTO maindatabase (id, docnum, statemain, client, contacts) "
                           "VALUES (:id, :id, 1, :client, :contacts)"),
            {{"id", id}, {"client", client}, {"contacts", contacts}});
        // The refresh picks up the server row and locate makes it current. ASSERT_TRUE failing
        // here leaves only this helper, not the test.
        orders().refresh();
        ASSERT_TRUE(orders().locate(QStringLiteral("id"), id));
    }
    // With no card given the cardnumber is NULL, and the client lands in group 1 unless told
    // otherwise.
    void addClient(const QString& name, const QVariant& card = QVariant(), int group = 1)
    {
        sql(QStringLiteral("INSERT INTO clientsnames (parentid, name, cardnumber) VALUES "
                           "(:group, :name, :card)"),
            {{"group", group}, {"name", name}, {"card", card}});
    }
    int clientCount() { return number(QStringLiteral("SELECT COUNT(*) FROM clientsnames")); }

    Dataset& orders() { return *desk.orders.list(); }

    test::ScratchDatabase db;
    Session session;
    DeskData desk;
    test::ExpectedQuestions questions;
};

// The card numbers: one more than the highest of any client, the first one 1; a deleted
// card below the highest changes nothing.
TEST_F(ClientCatalogueTest, aSavedClientGetsTheHighestCardNumberPlusOne)
{
    struct Case
    {
        const char* name;
        std::function<void()> before;
        int expected;
    };
    // In the third case 7, 41 and 9 are inserted and 7 is deleted, leaving 41 as the highest, so
    // the next card is 42.
    const Case cases[] = {
        {"no clients yet", [] {}, 1},
        {"clients without cards", [this] { addClient(QStringLiteral("Без картки")); }, 1},
        {"41 and a deleted 7",
         [this] {
             addClient(QStringLiteral("Сьомий"), 7);
             addClient(QStringLiteral("Сорок перший"), 41);
             addClient(QStringLiteral("Дев'ятий"), 9);
             sql(QStringLiteral("DELETE FROM clientsnames WHERE cardnumber = 7"));
         },
         42},
    };
    // Each case uses a new order id, because orders are never cleared between cases.
    int order = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql(QStringLiteral("DELETE FROM clientsnames"));
        c.before();
        addOrder(order, QStringLiteral("Клієнт %1").arg(order), QStringLiteral("0671234567"));
        // Group 2 is passed, and the parentid check below confirms it is stored.
        EXPECT_EQ(SaveOrderClient(orders(), 2, questions), SaveClientResult::Saved);
        const SqlParams name{{"name", QStringLiteral("Клієнт %1").arg(order)}};
        EXPECT_EQ(
            number(QStringLiteral("SELECT cardnumber FROM clientsnames WHERE name = :name"), name),
            c.expected);
        EXPECT_EQ(
            value(QStringLiteral("SELECT contacts FROM clientsnames WHERE name = :name"), name),
            QStringLiteral("0671234567"));
        EXPECT_EQ(
            number(QStringLiteral("SELECT parentid FROM clientsnames WHERE name = :name"), name),
            2);
        // The order holds the number on the server and in its row.
        EXPECT_EQ(number(QStringLiteral("SELECT cardnumber FROM maindatabase WHERE id = :id"),
                         {{"id", order}}),
                  c.expected);
        EXPECT_EQ(orders().value(QStringLiteral("cardnumber")).toInt(), c.expected);
        // Commits the order's row before the next case adds and locates another order.
        orders().post();
        ++order;
    }
    EXPECT_TRUE(questions.finished());
}

// The name typed into the order but not yet posted is the one saved, and it is posted
// with the order afterwards.
TEST_F(ClientCatalogueTest, theOrdersEditedNameIsSaved)
{
    addOrder(1, QString());
    // The values are changed in the dataset only, not posted; the save must still use them.
    orders().setValue(QStringLiteral("client"), QStringLiteral("Петренко"));
    orders().setValue(QStringLiteral("contacts"), QStringLiteral("050 111 22 33"));
    EXPECT_EQ(SaveOrderClient(orders(), 1, questions), SaveClientResult::Saved);
    EXPECT_EQ(value(QStringLiteral("SELECT contacts FROM clientsnames WHERE name = 'Петренко'")),
              QStringLiteral("050 111 22 33"));
    orders().post();
    // One query checks both columns of the single order: "Петренко/1" is the name plus the first
    // card.
    EXPECT_EQ(value(QStringLiteral("SELECT CONCAT(client, '/', cardnumber) FROM maindatabase")),
              QStringLiteral("Петренко/1"));
}

TEST_F(ClientCatalogueTest, anEmptyNameIsRefusedWithoutWriting)
{
    // A null name and a name of only spaces must both be refused.
    for (const QString& name : {QString(), QStringLiteral("   ")}) {
        // The previous round's order is removed so id 1 can be inserted again.
        sql(QStringLiteral("DELETE FROM maindatabase"));
        addOrder(1, name);
        questions.warning(emptyName());
        EXPECT_EQ(SaveOrderClient(orders(), 1, questions), SaveClientResult::Refused);
        EXPECT_EQ(clientCount(), 0);
        // The order's cardnumber stays NULL, which reads back as an empty string.
        EXPECT_EQ(value(QStringLiteral("SELECT cardnumber FROM maindatabase")), QString());
    }
    EXPECT_TRUE(questions.finished());
}

// A name that exists asks first: Yes adds a second client of that name, No writes nothing.
TEST_F(ClientCatalogueTest, aSecondClientOfTheSameNameIsAddedOnlyOnYes)
{
    addClient(QStringLiteral("Іваненко"), 5);
    addOrder(1, QStringLiteral("Іваненко"));
    // Answering No returns Declined, adds no client, sets no card on the order and leaves the
    // dataset out of edit.
    questions.expect(duplicateName(), MessageKind::Warning, YesNoButtons, MessageResult::No);
    EXPECT_EQ(SaveOrderClient(orders(), 2, questions), SaveClientResult::Declined);
    EXPECT_EQ(clientCount(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT cardnumber FROM maindatabase")), QString());
    EXPECT_FALSE(orders().isEditing());

    questions.expect(duplicateName(), MessageKind::Warning, YesNoButtons, MessageResult::Yes);
    // On Yes the duplicate gets card 6, one above the existing 5, and goes into group 2.
    EXPECT_EQ(SaveOrderClient(orders(), 2, questions), SaveClientResult::Saved);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM clientsnames WHERE name = 'Іваненко' "
                                    "AND parentid = 2 AND cardnumber = 6")),
              1);
    EXPECT_EQ(clientCount(), 2);
    EXPECT_TRUE(questions.finished());
}

// The check compares the name as typed: the characters of a pattern and of quoting stand
// for themselves only.
TEST_F(ClientCatalogueTest, theDuplicateCheckIsLiteral)
{
    struct Case
    {
        QString existing;
        QString typed;
        bool exists;
    };
    // "%" and "_" are SQL LIKE wildcards, and the quote and the backslash are quoting characters;
    // each must match only itself. The last case shows that a name differing only in letter case
    // counts as existing.
    const Case cases[] = {
        {QStringLiteral("100 грн"), QStringLiteral("100%"), false},
        {QStringLiteral("100%"), QStringLiteral("100%"), true},
        {QStringLiteral("Будь-хто"), QStringLiteral("%"), false},
        {QStringLiteral("aXb"), QStringLiteral("a_b"), false},
        {QStringLiteral("a_b"), QStringLiteral("a_b"), true},
        {QStringLiteral("O'Brien"), QStringLiteral("O'Brien"), true},
        {QStringLiteral("OBrien"), QStringLiteral("O'Brien"), false},
        {QStringLiteral("C:\\x"), QStringLiteral("C:\\x"), true},
        {QStringLiteral("C:x"), QStringLiteral("C:\\x"), false},
        {QStringLiteral("Сидоренко"), QStringLiteral("сидоренко"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.existing + QStringLiteral(" / ") + c.typed).toStdString());
        sql(QStringLiteral("DELETE FROM clientsnames"));
        addClient(c.existing);
        EXPECT_EQ(ClientNameExists(db.connection(), c.typed), c.exists);
    }
    // Through the save: a name with "%" that only a pattern would match is added unasked.
    sql(QStringLiteral("DELETE FROM clientsnames"));
    addClient(QStringLiteral("Знижка 10 відсотків"));
    addOrder(1, QStringLiteral("Знижка 10%"));
    EXPECT_EQ(SaveOrderClient(orders(), 1, questions), SaveClientResult::Saved);
    EXPECT_EQ(clientCount(), 2);
    EXPECT_TRUE(questions.finished());
}

// The client and the order's number are one write: when the second part fails (the order
// was deleted at another desk meanwhile) the client is not left behind.
TEST_F(ClientCatalogueTest, aFailedOrderWriteLeavesNoClient)
{
    addClient(QStringLiteral("Старий"), 3);
    addOrder(1, QStringLiteral("Новий"));
    // The order's row is removed on the server behind the dataset, so the order part of the save
    // fails.
    sql(QStringLiteral("DELETE FROM maindatabase WHERE id = 1"));
    EXPECT_THROW(SaveOrderClient(orders(), 1, questions), DatabaseError);
    EXPECT_EQ(clientCount(), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM clientsnames WHERE name = 'Новий'")), 0);
    // 4 would be the card after the existing 3; the order's row must not keep it.
    EXPECT_NE(orders().value(QStringLiteral("cardnumber")).toInt(), 4);
    // The lock is free again and the next number is still the same.
    addOrder(2, QStringLiteral("Новий"));
    // The retry on order 2 gets 4, so the failed attempt used up no number.
    EXPECT_EQ(SaveOrderClient(orders(), 1, questions), SaveClientResult::Saved);
    EXPECT_EQ(number(QStringLiteral("SELECT cardnumber FROM clientsnames WHERE name = 'Новий'")),
              4);
}

// Desks saving clients at the same moment never hand out one number twice.
TEST_F(ClientCatalogueTest, concurrentSavesGetDistinctCardNumbers)
{
    constexpr int Desks = 4;
    constexpr int SavesEach = 15;
    // Orders 1 to 60 are created in advance, one for each save.
    for (int id = 1; id <= Desks * SavesEach; ++id)
        sql(QStringLiteral("INSERT INTO maindatabase (id, docnum) VALUES (:id, :id)"),
            {{"id", id}});
    std::vector<std::thread> desks;
    std::vector<QString> failures(Desks);
    for (int d = 0; d < Desks; ++d) {
        // Each thread opens its own Connection; the fixture's connection is used again only after
        // every thread has been joined.
        desks.emplace_back([&, d] {
            try {
                Connection connection;
                connection.open(db.params());
                connection.detectTextKind();
                for (int i = 0; i < SavesEach; ++i) {
                    NewOrderClient client;
                    client.name = QStringLiteral("Клієнт %1-%2").arg(d).arg(i);
                    client.groupId = 1;
                    // d * 15 + i + 1 gives each thread its own block: thread 0 gets 1..15 and
                    // thread 3 gets 46..60.
                    client.orderId = d * SavesEach + i + 1;
                    AddOrderClient(connection, client);
                }
            } catch (const DatabaseError& error) {
                // Each thread writes only its own element of failures; they are reported after the
                // joins.
                failures[d] = error.message();
            }
        });
    }
    for (std::thread& desk : desks)
        desk.join();
    for (const QString& failure : failures)
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    const auto rows = db.connection().queryRows("SELECT cardnumber FROM clientsnames");
    QSet<int> cards;
    for (const auto& row : rows)
        cards.insert(row.value(0).toInt());
    EXPECT_EQ(rows.size(), Desks * SavesEach);
    // Sixty distinct positive numbers whose highest is 60 must be exactly 1 to 60, so no number
    // was skipped or repeated.
    EXPECT_EQ(cards.size(), Desks * SavesEach);
    EXPECT_EQ(number(QStringLiteral("SELECT MAX(cardnumber) FROM clientsnames")),
              Desks * SavesEach);
    // Each order got its client's number.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM maindatabase m JOIN clientsnames c "
                                    "ON c.cardnumber = m.cardnumber")),
              Desks * SavesEach);
}

// Group colours come from the cache; an empty colour, like an unknown group, is white.
TEST_F(ClientCatalogueTest, groupColoursFromTheCache)
{
    // Colour 0 is a real value, kept apart from NULL: group 3 stays 0 while group 1, with a NULL
    // colour, reads as white.
    sql(QStringLiteral("INSERT INTO clientscategorys (id, name, color) VALUES (3, 'Нуль', 0)"));
    ClientGroupCache cache;
    LoadClientGroups(db.connection(), cache);
    ASSERT_EQ(cache.groups.size(), 3);
    EXPECT_EQ(ClientGroupColor(cache, 1), 0xFFFFFF);
    EXPECT_EQ(ClientGroupColor(cache, 2), 0x0000FF);
    EXPECT_EQ(ClientGroupColor(cache, 3), 0);
    // An unknown group gets white, and its index is -1.
    EXPECT_EQ(ClientGroupColor(cache, 99), 0xFFFFFF);
    EXPECT_EQ(ClientGroupIndex(cache, 2), 1);
    EXPECT_EQ(ClientGroupIndex(cache, 99), -1);
    // The module's cache is read at login and again on request.
    EXPECT_EQ(ClientGroupColor(desk.clients.groupCache(), 2), 0x0000FF);
    // 65280 is 0x00FF00. The module's cache keeps the old colour until reloadGroupCache.
    sql(QStringLiteral("UPDATE clientscategorys SET color = 65280 WHERE id = 2"));
    int told = 0;
    // The reload must emit groupColoursChanged exactly once.
    QObject::connect(&desk.clients, &ClientsModule::groupColoursChanged, [&] { ++told; });
    desk.clients.reloadGroupCache();
    EXPECT_EQ(ClientGroupColor(desk.clients.groupCache(), 2), 0x00FF00);
    EXPECT_EQ(told, 1);
}

// A client's orders: by name, of the client's group or of none, newest first.
TEST_F(ClientCatalogueTest, theOrdersOfAClient)
{
    sql(QStringLiteral(
        "INSERT INTO maindatabase (id, docnum, daterec, client, clntstate, devicename, "
        "statemain) VALUES (1, 11, '2024-01-05', 'Олена', 1, 'Nokia 3310', 5), "
        "(2, 12, '2024-03-01', 'Олена', 0, 'Samsung A5', 2), "
        "(3, 13, '2024-02-01', 'Олена', 2, 'Інша Олена', 1), "
        "(4, 14, '2024-04-01', 'Оленка', 1, 'Ні', 1), "
        "(5, 15, '2024-02-10', 'Олена', NULL, 'Siemens C35', 4)"));
    // Of the five orders, 4 has another name and 3 belongs to group 2, so both drop out. Order 5
    // has no group and stays. The rest come newest first by daterec: 2024-03-01, 2024-02-10,
    // 2024-01-05, giving document numbers 12, 15 and 11.
    const QList<ClientOrder> found = ClientOrders(db.connection(), QStringLiteral("Олена"), 1);
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0].documentNumber, 12);
    EXPECT_EQ(found[0].device, QStringLiteral("Samsung A5"));
    EXPECT_EQ(found[0].received, QDate(2024, 3, 1));
    EXPECT_EQ(found[1].documentNumber, 15);
    EXPECT_EQ(found[2].documentNumber, 11);
    // Document 11 has statemain 5, and its state text is checked.
    EXPECT_EQ(ClientOrderStateText(found[2].state), QStringLiteral("Виданий"));
}

} // namespace

// The order card's button: the client goes into the order's own group and the user is told
// the new card; pressed again, it tells the card the client has and writes nothing.
TEST_F(ClientCatalogueTest, theCardsButtonSavesTheClientIntoItsGroupAndTellsTheCard)
{
    addClient(QStringLiteral("Перший"), 5);
    addOrder(1, QStringLiteral("Коваль Олена"), QStringLiteral("0501112233"));
    // The order's group becomes 2, and the button must save the client into that group.
    orders().setValue(QStringLiteral("clntstate"), 2);
    orders().post();
    questions.expect(QStringLiteral("Клієнта \"Коваль Олена\" збережено в каталозі клієнтів з "
                                    "карткою № 6"),
                     MessageKind::Information, OkButton, MessageResult::Ok);
    // Card 6 is one above the existing 5; the information message names it.
    EXPECT_EQ(SaveCardClient(orders(), questions), SaveClientResult::Saved);
    EXPECT_EQ(number(QStringLiteral("SELECT parentid FROM clientsnames WHERE cardnumber = 6")), 2);
    orders().post();
    // After posting, the order's row on the server carries card 6.
    EXPECT_EQ(number(QStringLiteral("SELECT cardnumber FROM maindatabase WHERE id = 1")), 6);

    questions.expect(
        QStringLiteral("Клієнта цього замовлення вже записано до довідника з карткою № 6"),
        MessageKind::Information, OkButton, MessageResult::Ok);
    // Pressed again for a client already listed, it reports the existing card, returns Listed and
    // adds no client.
    EXPECT_EQ(SaveCardClient(orders(), questions), SaveClientResult::Listed);
    EXPECT_EQ(clientCount(), 2);

    // An order without a client's name saves nothing and says why.
    addOrder(2, QString());
    questions.warning(emptyName());
    EXPECT_EQ(SaveCardClient(orders(), questions), SaveClientResult::Refused);
    EXPECT_EQ(clientCount(), 2);
    EXPECT_TRUE(questions.finished());
}
