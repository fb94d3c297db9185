/*
 * Drives the order commands of the desk through the test fixture and checks what they ask, refuse
 * and write. Each test builds orders and their repair cycles with addOrder and raw SQL. It queues
 * the message boxes it expects on `questions` in the order they must appear, then runs a button,
 * menu or delete command. Afterwards it compares a snapshot() of the database or reads single
 * order and cycle fields. A refused or declined command must leave the snapshot unchanged, and a
 * completed one moves the order and its latest cycle to the same state.
 */
#include "data/money.h"
#include "orders/order_test_support.h"

#include <QLocale>

using namespace mendora;
using namespace mendora::test;

namespace {

// Confirmation texts the commands ask before they act; each queued answer is matched against the
// text actually asked, so these must equal the commands' own wording.
const QString StartQ = QStringLiteral("Почати ремонт?");
const QString CompleteQ = QStringLiteral("Завершити ремонт?");
const QString IssueQ = QStringLiteral("Видати телефон?");
const QString CreditQ = QStringLiteral("Видати телефон в борг?");
const QString ReturnQ = QStringLiteral("Повернути телефон за гарантією?");
const QString AcceptQ = QStringLiteral("Прийняти новий телефон?");
// Asked before StartQ when the order is already completed (state 4), as the start-from-4 case in
// the first test shows; declining it ends the command before StartQ.
const QString AlreadyCompletedQ = QStringLiteral("Ремонт вже завершений. Продовжити ремонт?");
// Shown as a warning when the logged-in role may not run a button action; deleting an order uses a
// different wording.
const QString NoRights = QStringLiteral("Недостатньо прав доступу для виконання цієї операції");

// An amount as the questions show it, with the user's decimal separator.
QString shownMoney(const char* amount)
{
    // QLocale() is the default locale, so "110.00" is shown as "110,00" where the decimal
    // separator is a comma.
    return QString::fromLatin1(amount).replace(u'.', QLocale().decimalPoint());
}

// The repair cost stands first, above the estimate it exceeds.
QString overEstimateQuestion(const char* repair, const char* estimate)
{
    // The first argument fills %1 and the second fills %2, so ("110.00", "100.00") reads as a
    // repair of 110 over an estimate of 100.
    return QStringLiteral("Вартість ремонту %1 перевищує орієнтовну вартість %2.\n"
                          "Продовжити завершення ремонту?")
        .arg(shownMoney(repair), shownMoney(estimate));
}

// One command from one state, started by its button. `questions` are answered Yes in
// turn; a refusal is the last message, answered OK.
struct StateCase
{
    int buttonTag;
    int from;
    QStringList questions;
    int to;                  // 0: refused
    QString refusal;         // the refusal's text
    MessageKind refusalKind; // and its kind
};

} // namespace

TEST_F(OrderCommandsTest, EveryCommandFromEveryStateMovesTheOrderAndItsLatestCycleOrRefuses)
{
    const QString cannotRepair = QStringLiteral("Неможливо ремонтувати: телефон виданий");
    const QString cannotComplete = QStringLiteral("Неможливо завершити ремонт");
    const QString cannotIssue = QStringLiteral("Неможливо видати телефон");
    // The refusal says why: only a completed repair goes on credit.
    const auto cannotCredit = [](const char* state) {
        return QStringLiteral("Неможливо видати телефон в борг: в борг видається лише телефон із "
                              "завершеним ремонтом, а це замовлення у стані \"%1\"")
            .arg(QString::fromUtf8(state));
    };
    const QString cannotReturn = QStringLiteral("Неможливо повернути телефон");
    // Only starting a repair on an issued phone is refused as an error, and it is refused without
    // a question; every other refusal is a warning after its confirmation.
    const auto W = MessageKind::Warning;
    const auto E = MessageKind::Error;
    // Buttons: 2 "Ремонтувати", 3 "Завершити", 4 "В борг", 5 "Видати", 6 "Повернути".
    const QList<StateCase> cases{
        {2, 1, {StartQ}, 2, {}, W},
        {2, 2, {StartQ}, 2, {}, W},
        {2, 4, {AlreadyCompletedQ, StartQ}, 2, {}, W},
        {2, 5, {}, 0, cannotRepair, E},
        {2, 7, {StartQ}, 2, {}, W},
        {3, 1, {CompleteQ}, 4, {}, W},
        {3, 2, {CompleteQ}, 4, {}, W},
        {3, 4, {CompleteQ}, 0, cannotComplete, W},
        {3, 5, {CompleteQ}, 0, cannotComplete, W},
        {3, 7, {CompleteQ}, 0, cannotComplete, W},
        {4, 1, {CreditQ}, 0, cannotCredit("Прийнятий"), W},
        {4, 2, {CreditQ}, 0, cannotCredit("В ремонті"), W},
        {4, 4, {CreditQ}, 7, {}, W},
        {4, 5, {CreditQ}, 0, cannotCredit("Виданий"), W},
        {4, 7, {CreditQ}, 0, cannotCredit("Виданий в борг"), W},
        {5, 1, {IssueQ}, 0, cannotIssue, W},
        {5, 2, {IssueQ}, 0, cannotIssue, W},
        {5, 4, {IssueQ}, 5, {}, W},
        {5, 5, {IssueQ}, 0, cannotIssue, W},
        {5, 7, {IssueQ}, 5, {}, W},
        {6, 1, {ReturnQ}, 0, cannotReturn, W},
        {6, 2, {ReturnQ}, 0, cannotReturn, W},
        {6, 4, {ReturnQ}, 0, cannotReturn, W},
        {6, 5, {ReturnQ}, 1, {}, W},
        {6, 7, {ReturnQ}, 0, cannotReturn, W},
    };
    // Every case gets a fresh order under a new id, so the earlier cases' orders stay in the
    // database and in the list.
    int id = 0;
    for (const StateCase& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("button %1 from state %2").arg(c.buttonTag).arg(c.from).toStdString());
        addOrder(++id, c.from);
        for (const QString& q : c.questions)
            questions.yes(q);
        // The refusal is queued after the confirmations because the command asks first and refuses
        // only after a Yes, except for the state-5 start, which has no questions.
        if (c.to == 0)
            questions.expect(c.refusal, c.refusalKind, OkButton, MessageResult::Ok);
        // Taken after addOrder, so the comparison covers only what the command itself writes.
        const QString before = snapshot();
        const bool ran = commands.RunButton(c.buttonTag);
        EXPECT_TRUE(questions.finished());
        if (c.to == 0) {
            EXPECT_FALSE(ran);
            EXPECT_EQ(snapshot().toStdString(), before.toStdString());
            continue;
        }
        EXPECT_TRUE(ran);
        EXPECT_EQ(orderState(id), c.to);
        // The latest cycle must move to the same state as the order.
        EXPECT_EQ(cycleState(id), c.to);
        // The data module shows what was written.
        EXPECT_EQ(desk.orders.list()->value(QStringLiteral("statemain")).toInt(), c.to);
    }
}

TEST_F(OrderCommandsTest, AnAgreedNewCostReturnsAnOrderFromAnyStateToAccepted)
{
    int id = 0;
    // Each state is tried twice: once with no cost pending, then on a second order with one
    // pending.
    for (const int state : {1, 2, 4, 5, 7}) {
        SCOPED_TRACE(state);
        // Without a new cost waiting nothing happens, and nobody is asked.
        addOrder(++id, state);
        const QString before = snapshot();
        // The command returns false and shows no question at all, since nothing is queued on
        // `questions`.
        EXPECT_FALSE(commands.RunMenuCommand(OrderMenuCommand::AgreeNewCost));
        EXPECT_EQ(snapshot().toStdString(), before.toStdString());

        // The third argument 2 together with a costconfirm of 70 is what makes a new cost pending
        // here; the question quotes that amount through moneyText.
        addOrder(++id, state, 2, QStringLiteral("costconfirm = 70"));
        questions.yes(QStringLiteral("Встановити нову вартість ремонту '%1' узгодженою?")
                          .arg(moneyText(Money::fromHryvnias(70))));
        ASSERT_TRUE(commands.RunMenuCommand(OrderMenuCommand::AgreeNewCost));
        EXPECT_EQ(orderState(id), 1);
        EXPECT_EQ(cycleState(id), 1);
        // Agreeing clears the order's extended state back to 0 as it returns the order to state 1.
        EXPECT_EQ(orderValue(id, "stateextended"), QStringLiteral("0"));
    }
}

TEST_F(OrderCommandsTest, EachActionChecksItsRoleAndADeclinedConfirmationWritesNothing)
{
    // One completed order serves every case; because each case is either refused or declined, it
    // stays in state 4 throughout.
    addOrder(1, 4);
    struct RoleCase
    {
        TestUser user;
        int tag;
        bool allowed;
        QString confirmation;
    };
    // A Technician on tag 2 meets AlreadyCompletedQ rather than StartQ because the order is
    // completed; the No ends the command there.
    const QList<RoleCase> cases{
        {FrontDesk, 1, true, AcceptQ},
        {FrontDesk, 2, false, {}},
        {FrontDesk, 3, false, {}},
        {FrontDesk, 5, true, IssueQ},
        {Technician, 1, false, {}},
        {Technician, 5, false, {}},
        {Technician, 2, true, AlreadyCompletedQ},
        {Technician, 3, true, CompleteQ},
        {NoRole, 1, false, {}},
        {NoRole, 2, false, {}},
        {NoRole, 4, true, CreditQ},
        {NoRole, 6, true, ReturnQ},
        {Administrator, 1, true, AcceptQ},
        {Administrator, 2, true, AlreadyCompletedQ},
    };
    for (const RoleCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("user %1 button %2").arg(c.user).arg(c.tag).toStdString());
        logIn(c.user);
        if (c.allowed)
            questions.no(c.confirmation);
        else
            questions.warning(NoRights);
        const QString before = snapshot();
        // Every case returns false: either the role check refuses or the queued No declines, and
        // neither writes.
        EXPECT_FALSE(commands.RunButton(c.tag));
        EXPECT_EQ(snapshot().toStdString(), before.toStdString());
    }
}

TEST_F(OrderCommandsTest, WithoutOrdersOnlyAcceptDoesAnythingAndTheFirstOrderGetsNumberOne)
{
    // With an empty database every button but accept, accept in agreement mode and every menu
    // command return false, and nothing is asked.
    for (int tag : {2, 3, 4, 5, 6})
        EXPECT_FALSE(commands.RunButton(tag));
    EXPECT_FALSE(commands.RunOrderCommand(OrderAction::Accept, AgreementMode));
    for (const OrderMenuItem& item : OrderMenuItems())
        EXPECT_FALSE(commands.RunMenuCommand(item.command));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM maindatabase")), 0);

    // The first order gets number 1, state 1 on order and cycle, the fixed device type and a cost
    // of service of 10.00.
    questions.yes(AcceptQ);
    ASSERT_TRUE(commands.RunButton(1));
    EXPECT_EQ(number(QStringLiteral("SELECT docnum FROM maindatabase")), 1);
    const int id = number(QStringLiteral("SELECT id FROM maindatabase"));
    EXPECT_EQ(orderValue(id, "statemain"), QStringLiteral("1"));
    EXPECT_EQ(orderValue(id, "pstate"), QStringLiteral("1"));
    EXPECT_EQ(orderValue(id, "mobilekit"), QStringLiteral("1"));
    EXPECT_EQ(orderValue(id, "devicetype"), QStringLiteral("Телефон"));
    // The order points at its only cycle through idfaults.
    EXPECT_EQ(orderValue(id, "idfaults"), cycleValue(id, "id"));
    EXPECT_EQ(cycleValue(id, "statemain"), QStringLiteral("1"));
    EXPECT_EQ(cycleValue(id, "datereceive"), today());
    EXPECT_EQ(cycleValue(id, "idjobber"), QStringLiteral("1"));
    EXPECT_EQ(cycleValue(id, "costservice"), QStringLiteral("10.00"));
    // The window is asked in this order to prepare the list, show the faults card and then the
    // client box.
    EXPECT_EQ(window.calls,
              QStringList({QStringLiteral("prepare list"), QStringLiteral("card faults"),
                           QStringLiteral("client box")}));
    // The list dataset is left positioned on the new order.
    EXPECT_EQ(desk.orders.list()->value(QStringLiteral("id")).toInt(), id);

    // The next one takes the device type from the catalogue and the next number.
    sql("INSERT INTO devicename (id, idparent, name) VALUES (7, 0, 'Планшет'), (8, 0, 'Телефон')");
    // Giving order 1 a client takes it out of the unfinished-document check, which offers only
    // orders with no client, so the second accept asks only AcceptQ.
    sql("UPDATE maindatabase SET client = 'Іван'");
    questions.yes(AcceptQ);
    ASSERT_TRUE(commands.RunButton(1));
    // Numbers continue from the highest one: 1 then 2.
    EXPECT_EQ(
        value(QStringLiteral("SELECT GROUP_CONCAT(docnum ORDER BY docnum) FROM maindatabase")),
        QStringLiteral("1,2"));
    EXPECT_EQ(value(QStringLiteral("SELECT devicetype FROM maindatabase WHERE docnum = 2")),
              QStringLiteral("Планшет"));
}

TEST_F(OrderCommandsTest, ANumberTakenMeanwhileByADeskWithoutTheLockIsTakenAgain)
{
    // Order 1 already holds number 1, so the command reads 2 as the next number.
    addOrder(1, 5);
    // An old desk takes the next number between our reading it and our insert.
    bool taken = false;
    // newRecord fires while the command appends its order; the `taken` flag makes the clashing
    // insert happen only once, so the retry is not raced again.
    QObject::connect(desk.orders.list(), &Dataset::newRecord, [&] {
        if (taken)
            return;
        taken = true;
        sql("INSERT INTO maindatabase (docnum, client) VALUES (2, 'стара каса')");
    });
    questions.yes(AcceptQ);
    ASSERT_TRUE(commands.RunButton(1));
    EXPECT_TRUE(taken);
    // Worked through: the command reads 2, the old desk takes 2 first, the retry takes 3; ours is
    // the row without a client.
    EXPECT_EQ(number(QStringLiteral("SELECT docnum FROM maindatabase WHERE client IS NULL")), 3);
    // One cycle for order 1 and one for the new order: the old desk's row has none, and the
    // clashing attempt left none behind.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM mobilefaults")), 2);
}

TEST_F(OrderCommandsTest, AnUnfinishedOrderIsReusedOrTheCheckIsSwitchedOff)
{
    // Order 3 is in state 1 with no client and an old date, which the unfinished-document check
    // offers.
    sql("INSERT INTO maindatabase (id, docnum, statemain, daterec) VALUES (3, 3, 1, '2020-01-01')");
    sql("INSERT INTO mobilefaults (id, idmobilerepair, statemain, datereceive) VALUES "
        "(30, 3, 1, '2020-01-01')");
    addOrder(1, 2);
    const QString continueQ = QStringLiteral("Продовжити заповнення незавершеного документа?");

    // Yes: the unfinished order becomes current and is dated today, without the
    // confirmation.
    questions.yes(continueQ);
    ASSERT_TRUE(commands.RunButton(1));
    // The continue question carries a tick box with this text; its state decides whether the check
    // is switched off.
    EXPECT_EQ(questions.questions().value(0).askText,
              QStringLiteral("Пропускати перевірку незавершених документів"));
    // Yes reuses order 3, so no order row is added: still 3 and 1.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM maindatabase")), 2);
    EXPECT_EQ(desk.orders.list()->value(QStringLiteral("id")).toInt(), 3);
    EXPECT_EQ(orderValue(3, "daterec"), today());
    EXPECT_EQ(cycleValue(3, "datereceive"), today());
    // Answering Yes without ticking the box leaves the check on.
    EXPECT_TRUE(ApplicationSettings().CheckUncompletedDocuments);

    // No with the box ticked: a new order, and the check is off for the next accepts.
    questions.expect(continueQ, MessageKind::Confirmation, YesNoButtons, MessageResult::No, true);
    questions.yes(AcceptQ);
    ASSERT_TRUE(commands.RunButton(1));
    EXPECT_FALSE(ApplicationSettings().CheckUncompletedDocuments);
    // The new order takes the number after 3.
    EXPECT_EQ(number(QStringLiteral("SELECT MAX(docnum) FROM maindatabase")), 4);
    questions.yes(AcceptQ);
    ASSERT_TRUE(commands.RunButton(1));
    // The third accept asks only AcceptQ even though order 3 is still unfinished, since the check
    // is off; four orders: 3, 1 and the two new ones.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM maindatabase")), 4);
}

TEST_F(OrderCommandsTest, StartAgreesAPendingNewCostOrChangesNothing)
{
    // An estimate of 100 with a costconfirm of 150 and extended state 2 makes 150 a pending new
    // cost.
    addOrder(1, 1, 2, QStringLiteral("costaproxim = 100, costconfirm = 150"));
    const QString agreeQ = QStringLiteral("Встановити нову вартість ремонту '%1' узгодженою?")
                               .arg(moneyText(Money::fromHryvnias(150)));
    questions.yes(StartQ);
    // Declining the new cost abandons the whole start, even after Yes to StartQ, so the snapshot
    // is unchanged.
    questions.no(agreeQ);
    const QString before = snapshot();
    EXPECT_FALSE(commands.RunButton(2));
    EXPECT_EQ(snapshot().toStdString(), before.toStdString());

    questions.yes(StartQ);
    questions.yes(agreeQ);
    ASSERT_TRUE(commands.RunButton(2));
    EXPECT_EQ(orderState(1), 2);
    EXPECT_EQ(cycleState(1), 2);
    // The agreed cost replaces the estimate, and both extended states are cleared.
    EXPECT_EQ(cycleValue(1, "costaproxim"), QStringLiteral("150.00"));
    EXPECT_EQ(cycleValue(1, "stateextended"), QStringLiteral("0"));
    EXPECT_EQ(orderValue(1, "stateextended"), QStringLiteral("0"));
    // The logged-in user's works row was started.
    EXPECT_EQ(value(QStringLiteral("SELECT CONCAT(idjobber, jobbername) FROM mobileworks "
                                   "WHERE idmobilefaults = 10")),
              QStringLiteral("1Адмін"));
    // Starting ends with the window showing the repair card.
    EXPECT_EQ(window.calls.last(), QStringLiteral("card repair"));
}

TEST_F(OrderCommandsTest, AnAssignedTechnicianContinuesHisWorksRowOrStartsANewOne)
{
    // Order 1 in repair with its cycle 10; rows 100 and 101 belong to workers 1 and 3.
    addOrder(1, 2);
    sql("INSERT INTO mobileworks (id, idmobilefaults, idjobber, jobbername, works, costworks) "
        "VALUES (100, 10, 1, 'Адмін', 'w', 5), (101, 10, 3, 'Майстер', 'x', 7)");
    // The window's technician picker will return worker 3, Майстер.
    window.technicianToPick = 3;
    const QString byTechnicianQ = QStringLiteral("Почати ремонт майстром «Майстер»?");
    const QString continueQ = QStringLiteral("Продовжити вже початий ремонт?");

    questions.yes(byTechnicianQ);
    // Yes continues Майстер's existing row 101, so no works row is added.
    questions.yes(continueQ);
    ASSERT_TRUE(commands.RunMenuCommand(OrderMenuCommand::AssignTechnician));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM mobileworks")), 2);
    // Only active users who hold the technician right are offered: not the administrator,
    // the front desk or the guest, nor a technician who left.
    sql("INSERT INTO workers (id, name, login, active, userrole) VALUES "
        "(6, 'Звільнений', 'gone', 0, 2), (7, 'Універсал', 'both', 1, 3)");
    questions.yes(byTechnicianQ);
    questions.yes(continueQ);
    ASSERT_TRUE(commands.RunMenuCommand(OrderMenuCommand::AssignTechnician));
    // Worker 3 and worker 4 are the fixture's technicians; 6 is left out as inactive.
    EXPECT_EQ(window.offeredTechnicians, (QList<int>{3, 4, 7}));
    EXPECT_EQ(desk.orders.works()->value(QStringLiteral("id")).toInt(), 101);

    questions.yes(byTechnicianQ);
    questions.no(continueQ);
    ASSERT_TRUE(commands.RunMenuCommand(OrderMenuCommand::AssignTechnician));
    // No starts a new row for the picked technician instead of continuing row 101.
    EXPECT_EQ(value(QStringLiteral("SELECT CONCAT(idjobber, jobbername) FROM mobileworks "
                                   "ORDER BY id DESC LIMIT 1")),
              QStringLiteral("3Майстер"));
    // The choice lasted for that command only.
    EXPECT_FALSE(session.chosenTechnician());

    // A technician without a row of his own gets one without being asked.
    logIn(Technician);
    // Removes Майстер's rows and refreshes the works dataset, so the command sees that he has
    // none.
    sql("DELETE FROM mobileworks WHERE idjobber = 3");
    desk.orders.works()->refresh();
    questions.yes(StartQ);
    // Only StartQ is asked; the logged-in technician's row is created without the continue
    // question.
    ASSERT_TRUE(commands.RunButton(2));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM mobileworks WHERE idjobber = 3")), 1);

    // Only a senior technician or an administrator assigns.
    questions.warning(NoRights);
    EXPECT_FALSE(commands.RunMenuCommand(OrderMenuCommand::AssignTechnician));
}

TEST_F(OrderCommandsTest, CompleteAsksWhenTheEstimateIsExceededUnlessANewCostIsPending)
{
    // Estimate 100 and extended state 0, so no new cost is pending.
    addOrder(1, 2, 0, QStringLiteral("costaproxim = 100"));
    // One real works row of 80 plus two empty ones, one with NULL works and one with '' works.
    sql("INSERT INTO mobileworks (idmobilefaults, idjobber, works, costworks, guarantytherm) "
        "VALUES (10, 1, 'плата', 80, 0), (10, 1, NULL, 0, 0), (10, 1, '', 0, 0)");
    sql("INSERT INTO mobilespareparts (idmobilefaults, idsparepartname, idjobber, count, cost, "
        "costtotal) VALUES (10, 1, 1, 1, 30, 30)");

    // A question, not an error, that puts the repair cost above the estimate.
    const QString overEstimateQ = overEstimateQuestion("110.00", "100.00");
    questions.yes(CompleteQ);
    questions.expect(overEstimateQ, MessageKind::Confirmation, YesNoButtons, MessageResult::No);
    // After the No the state stays 2, yet the totals are written and both empty works rows are
    // gone, leaving one row.
    EXPECT_FALSE(commands.RunButton(3));
    EXPECT_EQ(orderState(1), 2);
    EXPECT_EQ(cycleState(1), 2);
    EXPECT_EQ(cycleValue(1, "costworks"), QStringLiteral("80.00"));
    EXPECT_EQ(cycleValue(1, "costspareparts"), QStringLiteral("30.00"));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM mobileworks")), 1);

    questions.yes(CompleteQ);
    questions.expect(overEstimateQ, MessageKind::Confirmation, YesNoButtons, MessageResult::Yes);
    ASSERT_TRUE(commands.RunButton(3));
    EXPECT_EQ(orderState(1), 4);
    EXPECT_EQ(cycleState(1), 4);
    // The agreed repair cost of 110 is copied to the order's cost3, with the completing user as
    // master and today as the repair date.
    EXPECT_EQ(cycleValue(1, "costrepair"), QStringLiteral("110.00"));
    EXPECT_EQ(orderValue(1, "cost3"), QStringLiteral("110.00"));
    EXPECT_EQ(orderValue(1, "master"), QStringLiteral("Адмін"));
    EXPECT_EQ(orderValue(1, "daterep"), today());
    EXPECT_EQ(window.calls.last(), QStringLiteral("order list"));

    // With a new cost waiting for agreement the question is not asked.
    addOrder(2, 2, 2, QStringLiteral("costaproxim = 100"));
    sql("INSERT INTO mobileworks (idmobilefaults, idjobber, works, costworks) VALUES "
        "(20, 1, 'плата', 110)");
    questions.yes(CompleteQ);
    ASSERT_TRUE(commands.RunButton(3));
    EXPECT_EQ(orderState(2), 4);
    EXPECT_EQ(cycleValue(2, "costrepair"), QStringLiteral("110.00"));
}

TEST_F(OrderCommandsTest, CompleteDeletesEmptyWorksRowsAndClearsTheDeadline)
{
    // The cycle carries extended state 64, a cost of works of 40 and a deadline; the next line
    // gives the order the same deadline.
    addOrder(1, 2, 64,
             QStringLiteral("costworks = 40, dateterm = '2030-01-01', timeterm = '10:00:00'"));
    sql("UPDATE maindatabase SET dateterm = '2030-01-01', timeterm = '10:00:00'");
    // The first two rows are empty, and the third has only a guarantee of 14.
    sql("INSERT INTO mobileworks (idmobilefaults, idjobber, works, memos, costworks, "
        "guarantytherm) VALUES (10, 1, '', NULL, 0, 0), (10, 3, NULL, '', NULL, NULL), "
        "(10, 3, NULL, NULL, 0, 14)");
    questions.yes(CompleteQ);
    ASSERT_TRUE(commands.RunButton(3));
    // The row with a guarantee is not empty.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM mobileworks")), 1);
    // The cost of works is recomputed from the remaining row, 0.00, not kept at the seeded 40.
    EXPECT_EQ(cycleValue(1, "costworks"), QStringLiteral("0.00"));
    EXPECT_EQ(cycleValue(1, "stateextended"), QStringLiteral("0"));
    EXPECT_EQ(orderValue(1, "stateextended"), QStringLiteral("0"));
    // The deadline is cleared on the cycle and on the order.
    EXPECT_EQ(cycleValue(1, "dateterm"), QString());
    EXPECT_EQ(orderValue(1, "timeterm"), QString());
}

TEST_F(OrderCommandsTest, CreditKeepsThePaidAmountUntilTheIssue)
{
    // A completed order with a repair cost of 50.
    addOrder(1, 4, 0, QStringLiteral("costrepair = 50"));
    questions.yes(CreditQ);
    ASSERT_TRUE(commands.RunButton(4));
    EXPECT_EQ(orderState(1), 7);
    // On credit nothing is recorded as paid, but the issue date is set to today.
    EXPECT_EQ(cycleValue(1, "costpayed"), QStringLiteral("0.00"));
    EXPECT_EQ(cycleValue(1, "dateissue"), today());

    questions.yes(IssueQ);
    ASSERT_TRUE(commands.RunButton(5));
    EXPECT_EQ(orderState(1), 5);
    EXPECT_EQ(cycleState(1), 5);
    // Issuing from state 7 records the full repair cost of 50 as paid and dates the order's
    // completion.
    EXPECT_EQ(cycleValue(1, "costpayed"), QStringLiteral("50.00"));
    EXPECT_EQ(orderValue(1, "datecomp"), today());
}

TEST_F(OrderCommandsTest, ReturnUnderGuaranteeStartsASecondCycleWithTheGuaranteeFlag)
{
    // An issued order with its single cycle 10.
    addOrder(1, 5);
    questions.yes(ReturnQ);
    ASSERT_TRUE(commands.RunButton(6));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM mobilefaults WHERE idmobilerepair = 1")),
              2);
    // cycleState and cycleValue read the latest cycle, here the new one in state 1.
    EXPECT_EQ(cycleState(1), 1);
    EXPECT_EQ(cycleValue(1, "stateextended"), QStringLiteral("1"));
    EXPECT_EQ(cycleValue(1, "datereceive"), today());
    EXPECT_EQ(orderValue(1, "stateextended"), QStringLiteral("1"));
    // The order now points at the new cycle, not at cycle 10.
    EXPECT_EQ(orderValue(1, "idfaults"), cycleValue(1, "id"));
    EXPECT_EQ(orderValue(1, "daterec"), today());
    EXPECT_EQ(orderState(1), 1);
    // The first cycle keeps its history.
    EXPECT_EQ(number(QStringLiteral("SELECT statemain FROM mobilefaults WHERE id = 10")), 5);
}

TEST_F(OrderCommandsTest, AFailureBetweenTheTwoWritesLeavesNeitherAndTellsTheUser)
{
    // A completed order with a repair cost of 50, ready to issue.
    addOrder(1, 4, 0, QStringLiteral("costrepair = 50"));
    // The cycle is written first, then the order, which the server refuses.
    sql("CREATE TRIGGER refuse_order BEFORE UPDATE ON maindatabase FOR EACH ROW "
        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'order refused'");
    questions.yes(IssueQ);
    questions.error(QStringLiteral("Команду не виконано, зміни скасовано: order refused"));
    const QString before = snapshot();
    // The cycle write that went first is rolled back with the refused order write, so the snapshot
    // is unchanged.
    EXPECT_FALSE(commands.RunButton(5));
    EXPECT_EQ(snapshot().toStdString(), before.toStdString());
    // The datasets show the rows as they are, not as they were about to be.
    EXPECT_EQ(desk.orders.list()->value(QStringLiteral("statemain")).toInt(), 4);
    ASSERT_TRUE(desk.orders.cycles()->isOpen());
    EXPECT_EQ(desk.orders.cycles()->value(QStringLiteral("statemain")).toInt(), 4);
    EXPECT_FALSE(desk.orders.cycles()->isEditing());

    // A new order whose first cycle cannot be written leaves no order behind.
    sql("DROP TRIGGER refuse_order");
    // Accepting now fails on the first cycle's insert.
    sql("CREATE TRIGGER refuse_cycle BEFORE INSERT ON mobilefaults FOR EACH ROW "
        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'cycle refused'");
    questions.yes(AcceptQ);
    questions.error(QStringLiteral("Команду не виконано, зміни скасовано: cycle refused"));
    EXPECT_FALSE(commands.RunButton(1));
    EXPECT_EQ(snapshot().toStdString(), before.toStdString());
    // The order row inserted first is rolled back, so the list still holds only order 1.
    EXPECT_EQ(desk.orders.list()->recordCount(), 1);
}

// A log-out (by hand or after the idle time) while a command's question is open ends the
// command: it had put nothing into edit, so the log-out posts nothing of it, and nothing is
// written afterwards.
TEST_F(OrderCommandsTest, ALogOutDuringAQuestionWritesNothingOfTheCommand)
{
    // Queues an action to run while the next question is open: the data module closes everything
    // and the session logs out, as a log-out does.
    const auto logOutWhileAsked = [this] {
        questions.whileAsked([this] {
            desk.dm.CloseAll();
            session.logOut();
        });
    };
    const struct
    {
        const char* name;
        std::function<void()> script;
        int button;
    } cases[] = {
        {"over-estimate question of complete",
         [&] {
             questions.yes(CompleteQ);
             // Works of 80 against the estimate of 10 set below raise the over-estimate question.
             questions.expect(overEstimateQuestion("80.00", "10.00"), MessageKind::Confirmation,
                              YesNoButtons, MessageResult::Yes);
             logOutWhileAsked();
         },
         3},
        {"confirmation of start",
         [&] {
             questions.yes(StartQ);
             logOutWhileAsked();
         },
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Children are deleted before parents, so each case starts from an empty database.
        sql("DELETE FROM mobileworks; DELETE FROM mobilefaults; DELETE FROM maindatabase");
        // Logging in again opens what the log-out closed, as the login window does.
        desk.dm.OpenDatasets({desk.users.workers()});
        desk.dm.OpenAfterLogin();
        logIn(Administrator);
        // Estimate 10, with one works row of 80 and one empty row below.
        addOrder(1, 2, 0, QStringLiteral("costaproxim = 10"));
        sql("INSERT INTO mobileworks (idmobilefaults, idjobber, works, costworks) VALUES "
            "(10, 1, 'плата', 80), (10, 1, '', 0)");
        const QString before = snapshot();
        c.script();
        // The command returns false even though its question was answered Yes, since the log-out
        // happened during it.
        EXPECT_FALSE(commands.RunButton(c.button));
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(questions.finished());
    }
}

// Only an order abandoned right after it was taken is offered again: still accepted, with no
// client and device, nothing done, fitted or paid on it.
TEST_F(OrderCommandsTest, TheUnfinishedCheckOffersOnlyAnUntouchedAcceptedOrder)
{
    // The continue question asked only when an unfinished order is found.
    const QString continueQ = QStringLiteral("Продовжити заповнення незавершеного документа?");
    const struct
    {
        const char* name;
        const char* extra;
        bool offered;
    } cases[] = {
        {"untouched", "", true},
        {"issued", "UPDATE maindatabase SET statemain = 5 WHERE id = 3", false},
        {"with a works row", "INSERT INTO mobileworks (idmobilefaults, works) VALUES (30, 'w')",
         false},
        {"with a fitted part",
         "INSERT INTO mobilespareparts (idmobilefaults, idsparepartname, count) VALUES (30, 1, 1)",
         false},
        {"paid", "UPDATE mobilefaults SET costpayed = 50 WHERE id = 30", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sql("DELETE FROM mobilespareparts; DELETE FROM mobileworks; DELETE FROM mobilefaults; "
            "DELETE FROM maindatabase");
        // Order 3 in state 1 with no client and device, and its cycle 30.
        sql("INSERT INTO maindatabase (id, docnum, statemain) VALUES (3, 3, 1)");
        sql("INSERT INTO mobilefaults (id, idmobilerepair, statemain) VALUES (30, 3, 1)");
        // An empty `extra` is the untouched case; every other case adds one thing that
        // disqualifies the order.
        if (*c.extra)
            sql(c.extra);
        const QString before = snapshot();
        // Switched on for each case so the check runs whatever the earlier tests left in the
        // settings.
        ApplicationSettings().CheckUncompletedDocuments = true;
        if (c.offered)
            questions.no(continueQ);
        // AcceptQ is declined in every case, so nothing is written whether or not the continue
        // question came first.
        questions.no(AcceptQ);
        EXPECT_FALSE(commands.RunButton(1));
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(questions.finished());
    }
}

// Another window's unsaved row that the server would refuse (a users window's new user with
// a name too long for its column) is that window's business: the order commands post only
// their own datasets, and the row stays in edit for its window.
TEST_F(OrderCommandsTest, AnotherWindowsUnsavedRowDoesNotBlockTheCommands)
{
    addOrder(1, 1);
    Dataset& workers = *desk.users.workers();
    workers.append();
    // A 300-character name, which the server would refuse for its column.
    workers.setValue(QStringLiteral("name"), QString(300, u'Я'));
    questions.yes(StartQ);
    ASSERT_TRUE(commands.RunButton(2));
    EXPECT_EQ(orderState(1), 2);
    EXPECT_TRUE(workers.isEditing());
    // The appended user is not posted: the fixture's five workers remain.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM workers")), 5);
    // The works row is credited to the logged-in user, not to the users window's row.
    EXPECT_EQ(value(QStringLiteral("SELECT CONCAT(idjobber, jobbername) FROM mobileworks")),
              QStringLiteral("1Адмін"));
    // Cancelled so the row does not stay in edit after the test.
    workers.cancel();
}

// Ctrl+Delete in the order list: the question names the order; Yes takes the order with
// every cycle and their works in one transaction; other orders keep theirs.
TEST_F(OrderCommandsTest, DeletingAnOrderNamesItAndTakesItsCyclesAndWorksWithIt)
{
    // Order 2 is issued, with one works row on its cycle 20; it must survive the delete.
    addOrder(2, 5);
    sql("INSERT INTO mobileworks (idmobilefaults, idjobber, works, costworks) VALUES "
        "(20, 3, 'екран', 100)");
    addOrder(1, 2);
    // A second cycle, 11, for order 1, so the delete must take two cycles and their works.
    sql("INSERT INTO mobilefaults (id, idmobilerepair, statemain) VALUES (11, 1, 2)");
    sql("INSERT INTO mobileworks (idmobilefaults, idjobber, works, costworks) VALUES "
        "(10, 3, 'плата', 80), (11, 3, 'шлейф', 40)");
    // Makes order 1 current; DeleteOrder acts on the current order and names it in the question.
    showOrder(1);
    const QString deleteQ = QStringLiteral("Видалити замовлення № 1 (Клієнт 1, Nokia 3310) разом "
                                           "з усіма його циклами ремонту та роботами?");
    const QString before = snapshot();

    // Only an administrator deletes; No keeps everything.
    logIn(FrontDesk);
    // The delete uses its own no-rights wording, different from NoRights.
    questions.warning(QStringLiteral("У вас немає прав доступу для виконання цієї операції"));
    EXPECT_FALSE(commands.DeleteOrder());
    logIn(Administrator);
    questions.no(deleteQ);
    EXPECT_FALSE(commands.DeleteOrder());
    EXPECT_EQ(snapshot().toStdString(), before.toStdString());

    questions.yes(deleteQ);
    ASSERT_TRUE(commands.DeleteOrder());
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM maindatabase WHERE id = 1")), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM mobilefaults WHERE idmobilerepair = 1")),
              0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM mobileworks WHERE idmobilefaults IN "
                                    "(10, 11)")),
              0);
    // Order 2 keeps its cycle and its works row.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM mobilefaults WHERE idmobilerepair = 2")),
              1);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM mobileworks WHERE idmobilefaults = 20")),
              1);
    // The list no longer shows it.
    EXPECT_EQ(desk.orders.list()->recordCount(), 1);
    // locate finds no order with id 1 in the list.
    EXPECT_FALSE(desk.orders.list()->locate(QStringLiteral("id"), 1));
}

// Parts fitted from stock would be lost with the order: the delete is refused with the
// reason, before the question, and also when a part is fitted while the question is open.
TEST_F(OrderCommandsTest, AnOrderWithPartsFromStockIsNotDeleted)
{
    addOrder(1, 2);
    sql("INSERT INTO mobileworks (idmobilefaults, idjobber, works, costworks) VALUES "
        "(10, 3, 'плата', 80)");
    // Two pieces on one row and one on the other: the refusal reports 3 pieces.
    sql("INSERT INTO mobilespareparts (idmobilefaults, idsparepartname, idjobber, count, cost, "
        "costtotal) VALUES (10, 1, 1, 2, 30, 60), (10, 2, 1, 1, 30, 30)");
    showOrder(1);
    const QString before = snapshot();
    questions.warning(QStringLiteral("Неможливо видалити замовлення № 1: у ньому встановлено "
                                     "запчастини зі складу (3 шт.). Спочатку поверніть їх на "
                                     "склад."));
    EXPECT_FALSE(commands.DeleteOrder());
    EXPECT_EQ(snapshot().toStdString(), before.toStdString());
    // The refusal comes before any question, and both part rows stay.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM mobilespareparts")), 2);

    // Order 2 has no parts yet, so the delete question is asked.
    addOrder(2, 2);
    const QString beforeRace = snapshot();
    questions.yes(QStringLiteral("Видалити замовлення № 2 (Клієнт 2, Nokia 3310) разом з усіма "
                                 "його циклами ремонту та роботами?"));
    // A part is fitted to cycle 20 while the question is open.
    questions.whileAsked([this] {
        sql("INSERT INTO mobilespareparts (idmobilefaults, idsparepartname, idjobber, count, "
            "cost, costtotal) VALUES (20, 1, 1, 1, 30, 30)");
    });
    // After the Yes the delete checks again, finds the change and warns with the order's state,
    // then deletes nothing.
    questions.warning(QStringLiteral("Замовлення вже змінено на іншому робочому місці: В ремонті"));
    EXPECT_FALSE(commands.DeleteOrder());
    EXPECT_EQ(snapshot().toStdString(), beforeRace.toStdString());
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM mobilespareparts WHERE "
                                    "idmobilefaults = 20")),
              1);
}
