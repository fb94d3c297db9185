/*
 * Tests the order menu commands through the OrderCommandsTest fixture: each test adds an order,
 * scripts the questions to be answered and the window's text answer, runs a command, then reads
 * back the order's and cycle's columns. A declined or failed command is checked by comparing a
 * snapshot taken before it with one taken after. stateextended holds flags in its low bits and a
 * parts status from 0x100 upward, and a command may write the order's value, the cycle's, or both.
 * Notes are appended to the cycle's memos after CRLF, starting with today's date.
 */
#include "data/money.h"
#include "orders/order_test_support.h"

#include <QLocale>

using namespace mendora;
using namespace mendora::test;

namespace {
// The question texts must equal what the commands ask, or the scripted answers are not used.
const QString CompleteQ = QStringLiteral("Завершити ремонт?");
const QString StartQ = QStringLiteral("Почати ремонт?");
const QString NoRights = QStringLiteral("Недостатньо прав доступу для виконання цієї операції");

// Notes written by commands begin with today's date in the system locale's short format, so
// expected notes are built the same way.
QString shortToday()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}
} // namespace

TEST_F(OrderCommandsTest, AgreeingANewCostReturnsTheOrderToAcceptedWithANote)
{
    // Order 1 lacks flag 2, so the command refuses without asking.
    addOrder(1, 4, 0);
    EXPECT_FALSE(commands.RunMenuCommand(OrderMenuCommand::AgreeNewCost)); // no flag 2

    // Flags 2|32 give stateextended 34; agreeing drops flag 2 and leaves 32.
    addOrder(2, 2, 2 | 32,
             QStringLiteral("costaproxim = 100, costconfirm = 150.5, memos = 'прийнято'"));
    // The amount with the user's decimal separator.
    const QString amount = moneyText(Money::fromKopecks(15050));
    const QString agreeQ =
        QStringLiteral("Встановити нову вартість ремонту '%1' узгодженою?").arg(amount);
    // Declining the question leaves every order and cycle value as the snapshot had them.
    questions.no(agreeQ);
    const QString before = snapshot();
    EXPECT_FALSE(commands.RunMenuCommand(OrderMenuCommand::AgreeNewCost));
    EXPECT_EQ(snapshot().toStdString(), before.toStdString());

    questions.yes(agreeQ);
    ASSERT_TRUE(commands.RunMenuCommand(OrderMenuCommand::AgreeNewCost));
    // After agreeing both the order and the cycle are back in state 1, and costconfirm's 150.50
    // has become the estimate.
    EXPECT_EQ(orderState(2), 1);
    EXPECT_EQ(cycleState(2), 1);
    EXPECT_EQ(cycleValue(2, "costaproxim"), QStringLiteral("150.50"));
    EXPECT_EQ(cycleValue(2, "stateextended"), QStringLiteral("32"));
    EXPECT_EQ(orderValue(2, "stateextended"), QStringLiteral("32"));
    EXPECT_EQ(cycleValue(2, "memos"),
              QStringLiteral("прийнято\r\n") + shortToday() +
                  QStringLiteral("- вартість ремонту '%1' узгоджена").arg(amount));
}

TEST_F(OrderCommandsTest, ANewCostWaitsForAgreementAndCompletesTheRepair)
{
    addOrder(1, 2, 0, QStringLiteral("costaproxim = 99.6"));
    sql("INSERT INTO mobileworks (idmobilefaults, idjobber, works, costworks) VALUES "
        "(10, 1, 'плата', 200)");
    // The dialog gets title, prompt and the current estimate, 99,60, as proposed value.
    const QString input =
        QStringLiteral(
            "Нова вартість ремонту|Введіть нову вартість ремонту для погодження з клієнтом|") +
        moneyText(Money::fromKopecks(9960));

    // The proposed value or an empty answer change nothing.
    for (const QString& answer : {moneyText(Money::fromKopecks(9960)), QString(),
                                  QStringLiteral("0"), QStringLiteral("0,00")}) {
        // An answer equal to the proposed value, empty or zero changes nothing and returns false.
        window.textAnswer = answer;
        EXPECT_FALSE(commands.RunMenuCommand(OrderMenuCommand::NewCost));
    }
    EXPECT_EQ(window.calls.value(0), input);

    window.textAnswer = QStringLiteral("сто");
    // A text that is not money ends in an error message and nothing is written.
    questions.error(
        QStringLiteral("Команду не виконано, зміни скасовано: 'сто' не є сумою грошей"));
    const QString before = snapshot();
    EXPECT_FALSE(commands.RunMenuCommand(OrderMenuCommand::NewCost));
    EXPECT_EQ(snapshot().toStdString(), before.toStdString());

    // No over-estimate question: the new cost is waiting for the client.
    window.textAnswer = QStringLiteral("250");
    questions.yes(CompleteQ);
    // 250 sets costconfirm and flag 2, then completion is asked; costrepair is the 200 of the
    // works, not the new cost.
    ASSERT_TRUE(commands.RunMenuCommand(OrderMenuCommand::NewCost));
    EXPECT_EQ(cycleValue(1, "costconfirm"), QStringLiteral("250.00"));
    EXPECT_EQ(cycleValue(1, "stateextended"), QStringLiteral("2"));
    EXPECT_EQ(orderValue(1, "stateextended"), QStringLiteral("2"));
    EXPECT_EQ(orderState(1), 4);
    EXPECT_EQ(cycleValue(1, "costrepair"), QStringLiteral("200.00"));
    // The cycles were closed before and are closed again.
    EXPECT_FALSE(desk.orders.cycles()->isOpen());
}

TEST_F(OrderCommandsTest, NotDoneAndRefusedMarkTheCycleAndComplete)
{
    struct FlagCase
    {
        OrderMenuCommand command;
        int flag;
    };
    int id = 0;
    // Not done sets flag 4 and client refused sets flag 8 on both cycle and order; each then
    // completes the repair to state 4.
    for (const FlagCase& c : {FlagCase{OrderMenuCommand::RepairNotDone, 4},
                              FlagCase{OrderMenuCommand::ClientRefused, 8}}) {
        addOrder(++id, 1);
        questions.yes(CompleteQ);
        ASSERT_TRUE(commands.RunMenuCommand(c.command));
        EXPECT_EQ(cycleValue(id, "stateextended").toInt(), c.flag);
        EXPECT_EQ(orderValue(id, "stateextended").toInt(), c.flag);
        EXPECT_EQ(orderState(id), 4);
    }
    // A declined completion keeps the mark, as the flag box would.
    addOrder(++id, 2);
    // Declining completion still leaves flag 4 on the cycle and the state at 2.
    questions.no(CompleteQ);
    EXPECT_FALSE(commands.RunMenuCommand(OrderMenuCommand::RepairNotDone));
    EXPECT_EQ(cycleValue(id, "stateextended").toInt(), 4);
    EXPECT_EQ(orderState(id), 2);
}

TEST_F(OrderCommandsTest, PartsAreMarkedAsNeededAndTheirStatusIsKeptInTheHighBits)
{
    logIn(SeniorTechnician);
    // Order 1 carries 0x100 in stateextended, yet the parts-ordered item stays hidden until parts
    // are marked as needed.
    addOrder(1, 1, 0x100);
    EXPECT_FALSE(commands.IsMenuItemShown(OrderMenuCommand::PartsOrdered));
    questions.yes(StartQ);
    // Marking parts needed first asks to start the repair: state 2 and cycle flag 32.
    ASSERT_TRUE(commands.RunMenuCommand(OrderMenuCommand::PartsNeeded));
    EXPECT_EQ(cycleValue(1, "stateextended").toInt(), 32);
    EXPECT_EQ(orderState(1), 2);
    EXPECT_TRUE(commands.IsMenuItemShown(OrderMenuCommand::PartsOrdered));

    // The order's status; the cycle's only while the card is shown.
    sql("UPDATE maindatabase SET stateextended = 0x123 WHERE id = 1");
    showOrder(1);
    ASSERT_TRUE(commands.RunMenuCommand(OrderMenuCommand::PartsInStock));
    // Parts in stock replaces the status bits from 0x100 up: 0x123 becomes 0x223, with the low
    // 0x23 kept.
    EXPECT_EQ(orderValue(1, "stateextended").toInt(), 0x223);
    // The card is not shown yet, so the cycle keeps 32.
    EXPECT_EQ(cycleValue(1, "stateextended").toInt(), 32);
    window.cardShown = true;
    desk.orders.cycles()->open();
    ASSERT_TRUE(commands.RunMenuCommand(OrderMenuCommand::PartsOrdered));
    EXPECT_EQ(orderValue(1, "stateextended").toInt(), 0x123);
    // With the card shown and cycles open, parts ordered writes status 1 to both: the order 0x123,
    // the cycle 32 | 0x100 = 0x120.
    EXPECT_EQ(cycleValue(1, "stateextended").toInt(), 0x120);
    ASSERT_TRUE(commands.RunMenuCommand(OrderMenuCommand::PartsMissing));
    // Parts missing clears the status bits: 0x123 becomes 0x23.
    EXPECT_EQ(orderValue(1, "stateextended").toInt(), 0x23);

    // A technician neither sees nor runs them.
    logIn(Technician);
    EXPECT_FALSE(commands.IsMenuItemShown(OrderMenuCommand::PartsInStock));
    EXPECT_FALSE(commands.IsMenuItemShown(OrderMenuCommand::PartsNeeded));
    // Each refused command shows the no-rights warning once, hence two.
    questions.warning(NoRights);
    questions.warning(NoRights);
    const QString before = snapshot();
    EXPECT_FALSE(commands.RunMenuCommand(OrderMenuCommand::PartsInStock));
    EXPECT_FALSE(commands.RunMenuCommand(OrderMenuCommand::PartsNeeded));
    EXPECT_EQ(snapshot().toStdString(), before.toStdString());
}

TEST_F(OrderCommandsTest, ANewPhoneFromTheSameClientCopiesTheClient)
{
    sql("INSERT INTO clientscategorys (id, name) VALUES (4, 'ВІП')");
    // The group cache is loaded so group 4's name can appear in the question.
    LoadClientGroups(desk.dm.connection(), desk.clients.groupCache());
    addOrder(1, 5);
    sql("UPDATE maindatabase SET client = 'Іван', contacts = '0501234567', clntstate = 4, "
        "cardnumber = 17 WHERE id = 1");
    showOrder(1);
    const QString question = QStringLiteral("Прийняти новий телефон від 'Іван (0501234567, ВІП)'?");
    questions.no(question);
    EXPECT_FALSE(commands.RunMenuCommand(OrderMenuCommand::AcceptFromSameClient));

    // Only one question is scripted; accepting the new order asks nothing more.
    questions.yes(question); // and no confirmation of the accept itself
    ASSERT_TRUE(commands.RunMenuCommand(OrderMenuCommand::AcceptFromSameClient));
    // The new order gets document 2, the same client, contacts, group and card number, and state
    // 1.
    EXPECT_EQ(value(QStringLiteral("SELECT CONCAT_WS('|', docnum, client, contacts, clntstate, "
                                   "cardnumber, statemain) FROM maindatabase WHERE id <> 1")),
              QStringLiteral("2|Іван|0501234567|4|17|1"));
    EXPECT_EQ(window.groupName, QStringLiteral("ВІП"));

    // A typed client without contacts: the fallback group name.
    sql("UPDATE maindatabase SET contacts = '', clntstate = 0 WHERE id = 1");
    showOrder(1);
    questions.no(QStringLiteral("Прийняти новий телефон від 'Іван (Клієнт)'?"));
    EXPECT_FALSE(commands.RunMenuCommand(OrderMenuCommand::AcceptFromSameClient));
}

TEST_F(OrderCommandsTest, ClientNotificationDatesTheOrderAndNotesTheCycle)
{
    addOrder(1, 4, 0, QStringLiteral("memos = 'стара'"));
    sql("UPDATE maindatabase SET datelastsms = '2020-02-02'");
    showOrder(1);
    const QString notifiedQ = QStringLiteral("Клієнт повідомлений про завершення ремонту?");
    // The notification questions are warnings with OK and Cancel; Cancel leaves everything
    // unchanged.
    questions.expect(notifiedQ, MessageKind::Warning, OkCancelButtons, MessageResult::Cancel);
    const QString before = snapshot();
    EXPECT_FALSE(commands.RunMenuCommand(OrderMenuCommand::ClientNotified));
    EXPECT_EQ(snapshot().toStdString(), before.toStdString());
    EXPECT_EQ(questions.questions().value(0).title, QStringLiteral("Повідомлення для клієнта"));

    questions.expect(notifiedQ, MessageKind::Warning, OkCancelButtons, MessageResult::Ok);
    // OK dates the order today and appends a note starting with today's date and a blank.
    ASSERT_TRUE(commands.RunMenuCommand(OrderMenuCommand::ClientNotified));
    EXPECT_EQ(orderValue(1, "datelastsms"), today());
    const QString notes = cycleValue(1, "memos");
    EXPECT_TRUE(notes.startsWith(QStringLiteral("стара\r\n") + shortToday() + u' '));
    EXPECT_TRUE(notes.endsWith(QStringLiteral(" - клієнта повідомлено про завершення ремонту")));

    questions.expect(QStringLiteral("Клієнт не відповів на повідомлення про завершення ремонту?"),
                     MessageKind::Warning, OkCancelButtons, MessageResult::Ok);
    ASSERT_TRUE(commands.RunMenuCommand(OrderMenuCommand::ClientDidNotAnswer));
    EXPECT_EQ(orderValue(1, "datelastsms"), today());
    EXPECT_TRUE(cycleValue(1, "memos")
                    .endsWith(QStringLiteral(
                        " - клієнт не відповів на повідомлення про завершення ремонту")));

    const QString notesBefore = cycleValue(1, "memos");
    questions.expect(QStringLiteral("Клієнт не повідомлений про завершення ремонту?"),
                     MessageKind::Warning, OkCancelButtons, MessageResult::Ok);
    // Not notified empties the order's date and adds no note; the cycles are closed afterwards.
    ASSERT_TRUE(commands.RunMenuCommand(OrderMenuCommand::ClientNotNotified));
    EXPECT_EQ(orderValue(1, "datelastsms"), QString());
    EXPECT_EQ(cycleValue(1, "memos"), notesBefore);
    EXPECT_FALSE(desk.orders.cycles()->isOpen());
}

TEST(OrderCommandTable, ButtonTagsAndMenusSelectTheirCommands)
{
    QList<int> actions;
    // Tags 0 and 7 both give 0; tags 3 and 4 give 4 and 7.
    for (int tag = 0; tag <= 7; ++tag)
        actions << OrderButtonAction(tag);
    EXPECT_EQ(actions, QList<int>({0, 1, 2, 4, 7, 5, 6, 0}));
    // Each command is on exactly one menu.
    QSet<int> commands;
    // The set of commands is as large as the list of items only when no command is listed twice.
    for (const OrderMenuItem& item : OrderMenuItems())
        commands.insert(static_cast<int>(item.command));
    EXPECT_EQ(commands.size(), OrderMenuItems().size());
}
