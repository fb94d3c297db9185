/*
 * Widget tests for the deadline picker and, inside a full main window bound to a scratch database,
 * for the cycle and works money panels, the card's deadline box and the order list's deadline
 * display. DeadlinePickerTest drives TDateTimePickerForm alone: it replaces the picker's clock
 * through its now hook and presses buttons from a zero-delay timer, because AskDeadline returns
 * only once the window closes. CostsPanelsTest builds the database, questions, main form and desk
 * data afresh in init and releases them in cleanup. Its tests act through the widgets and check
 * what was stored with direct SQL. main runs both test objects and combines their results.
 */
#include "app/desk_data.h"
#include "app/main_form.h"
#include "data/dataset.h"
#include "data/money.h"
#include "locale/date_locale.h"
#include "locale/locales.h"
#include "orders/card_deadline_form.h"
#include "orders/cycle_costs_form.h"
#include "orders/date_time_picker_form.h"
#include "orders/list_deadline_form.h"
#include "orders/widgets/minute_repaint.h"
#include "orders/widgets/order_card_page.h"
#include "orders/widgets/order_grid_delegate.h"
#include "orders/widgets/order_list_page.h"
#include "orders/works_costs_form.h"
#include "settings/application_settings.h"
#include "support/test_server.h"
#include "ui/date_form.h"
#include "ui/scripted_questions.h"
#include "ui/skin_button.h"
#include "ui/skin_check_box.h"
#include "users/db_user.h"
#include "users/session.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace mendora;

namespace {

// Rows in the session's shape: id, login, name, "0", role; the ids match the workers init inserts.
const TDBUser::TRow Administrator{"1", "admin", "Адмін", "0", "323584"};
const TDBUser::TRow Technician{"3", "tech", "Майстер", "0", "2"};
// The warning the picker shows when the chosen moment is earlier than now.
const QString DeadlineInPast =
    QStringLiteral("Неможливо вибрати дату та час, менші за даний момент");

// Presses a button of a modal window once it is open.
void pressWhenShown(std::function<void()> press)
{
    // A zero-delay timer fires only when an event loop runs, so the press happens inside the modal
    // window's own loop, after it has opened.
    QTimer::singleShot(0, std::move(press));
}

} // namespace

// The deadline picker alone.
class DeadlinePickerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Sets the language before each test, so the texts and date formats compared below match.
    void init() { Locales().SetLanguageQuiet(1058); }

    // At 23:xx the proposal is today at 00:00: "Ок" without a change is refused with the
    // warning and counts as cancelled.
    void lateInTheEveningTheProposalIsRefused()
    {
        ScriptedQuestions questions;
        // One Ok, for the single warning expected.
        questions.answer(MessageResult::Ok);
        TDateTimePickerForm picker(questions);
        const QDateTime evening(QDate::currentDate(), QTime(23, 40));
        // The picker's clock is fixed at 23:40 of today.
        picker.now = [evening] { return evening; };
        pressWhenShown([&] { picker.okButton()->panel()->click(); });
        // The proposal is 00:00 of the same date (checked below), earlier than the fixed clock, so
        // Ok without a change is refused and AskDeadline gives nothing.
        QCOMPARE(picker.AskDeadline(), std::optional<QDateTime>());
        QCOMPARE(picker.hourBox()->text(), QStringLiteral("00"));
        QCOMPARE(picker.minuteBox()->text(), QStringLiteral("00"));
        QCOMPARE(picker.dateBox()->text(),
                 DatesLocale().toString(evening.date(), QLocale::ShortFormat));
        QCOMPARE(questions.asked().size(), 1);
        QCOMPARE(questions.asked().at(0).text, DeadlineInPast);
        QCOMPARE(questions.asked().at(0).kind, MessageKind::Warning);
        // After the refusal the picker has closed.
        QVERIFY(!picker.isVisible());
    }

    // The hour and the minute wrap round; "Ок" gives the date and time shown, "Скасувати" nothing.
    void stepsWrapAndOkGivesTheDeadline()
    {
        ScriptedQuestions questions;
        TDateTimePickerForm picker(questions);
        const QDateTime morning(QDate(2024, 3, 10), QTime(9, 15));
        picker.now = [morning] { return morning; };
        pressWhenShown([&] {
            // At 9:15 the proposal shows hour 10.
            QCOMPARE(picker.hourBox()->text(), QStringLiteral("10"));
            const struct
            {
                const char* button;
                int times;
                const char* hour;
                const char* minute;
            } steps[] = {{"HourUp", 14, "00", "00"},
                         {"HourDown", 1, "23", "00"},
                         {"MinuteDown", 1, "23", "59"},
                         {"MinuteUp", 2, "23", "01"},
                         {"HourDown", 5, "18", "01"}};
            for (const auto& step : steps) {
                auto* button = picker.findChild<QToolButton*>(QString::fromLatin1(step.button));
                for (int i = 0; i < step.times; ++i)
                    button->click();
                QCOMPARE(picker.hourBox()->text(), QString::fromLatin1(step.hour));
                QCOMPARE(picker.minuteBox()->text(), QString::fromLatin1(step.minute));
            }
            picker.okButton()->panel()->click();
        });
        // Wrapping the hour leaves the date alone, so the deadline is 18:01 on the morning's date.
        QCOMPARE(picker.AskDeadline(), std::optional(QDateTime(morning.date(), QTime(18, 1))));

        // The same picker is asked a second time; Cancel gives no deadline.
        pressWhenShown([&] { picker.cancelButton()->panel()->click(); });
        QCOMPARE(picker.AskDeadline(), std::optional<QDateTime>());
        // Neither run asked anything.
        QVERIFY(questions.asked().isEmpty());
    }

    // A date box that holds no date: "Ок" reports it and the picker stays open.
    void aWrongDateIsReportedAndNothingIsChosen()
    {
        ScriptedQuestions questions;
        questions.answer(MessageResult::Ok);
        TDateTimePickerForm picker(questions);
        pressWhenShown([&] {
            // 31 February is not a date.
            picker.dateBox()->setText(QStringLiteral("31.02.2024"));
            picker.okButton()->panel()->click();
            // The error leaves the picker open, so Cancel is pressed within the same run to end
            // it.
            QVERIFY(picker.isVisible());
            picker.cancelButton()->panel()->click();
        });
        QCOMPARE(picker.AskDeadline(), std::optional<QDateTime>());
        QCOMPARE(questions.asked().size(), 1);
        QCOMPARE(questions.asked().at(0).kind, MessageKind::Error);
    }

    // The calendar drops down from its button and writes the chosen day into the date box.
    void theCalendarFillsTheDateBox()
    {
        ScriptedQuestions questions;
        TDateTimePickerForm picker(questions);
        // Shown without AskDeadline, so propose is called to fill the boxes before the calendar
        // opens.
        picker.show();
        picker.propose();
        picker.calendarButton()->click();
        QVERIFY(picker.calendar()->isVisible());
        // The dropped calendar writes into the picker's date box.
        QCOMPARE(picker.calendar()->target(), picker.dateBox());
    }
};

// The money panels of the order card and the deadline of the order list, in the main window.
class CostsPanelsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScratchDatabase> db;
    std::unique_ptr<ScriptedQuestions> questions;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<DeskData> desk;

    // The first value of the query, as UTF-8 text.
    QString cell(const char* query)
    {
        return QString::fromUtf8(db->connection().queryValue(query));
    }
    TCycleCostsForm* cycleCosts() { return form->cardPage()->cycleCosts(); }
    // locate makes the order current; the card then opens on its Faults page for it.
    void showCard(int orderId)
    {
        QVERIFY(desk->orders.list()->locate(QStringLiteral("id"), orderId));
        form->showOrderCard(OrderCommandWindow::CardPage::Faults);
    }

private Q_SLOTS:
    void init()
    {
        Locales().SetLanguageQuiet(1058);
        // Both settings are set before the form is built; cleanup resets TermTimeLeftViewMode
        // again because a test toggles it.
        ApplicationSettings().CheckUncompletedDocuments = false;
        ApplicationSettings().TermTimeLeftViewMode = false;
        db = std::make_unique<test::ScratchDatabase>(false);
        // Two workers, with the ids of the Administrator and Technician rows above.
        db->connection().execute("INSERT INTO workers (id, name, login, active, userrole) VALUES "
                                 "(1, 'Адмін', 'admin', 1, 323584), (3, 'Майстер', 'tech', 1, 2)");
        // Order 1 is in state 1 with no flags; order 2 is in state 2 with flag 64, which the list
        // deadline test relies on.
        db->connection().execute(
            "INSERT INTO maindatabase (id, docnum, statemain, stateextended, client, devicename, "
            "daterec, cost3) VALUES (1, 101, 1, 0, 'Іваненко', 'Samsung A52', '2026-12-01', 0), "
            "(2, 102, 2, 64, 'Коваль', 'Xiaomi', '2026-12-05', 0)");
        // Cycle 10's amounts add up: works 40.5 plus parts 0.3 gives repair 40.8. Cycle 20 belongs
        // to worker 3.
        db->connection().execute(
            "INSERT INTO mobilefaults (id, idmobilerepair, idjobber, statemain, stateextended, "
            "costaproxim, costconfirm, costworks, costspareparts, costrepair, costpayed, "
            "costservice) VALUES (10, 1, 1, 1, 0, 100, 0, 40.5, 0.3, 40.8, 0, 10), "
            "(20, 2, 3, 2, 64, 0, 0, 0, 0, 0, 0, 10)");
        questions = std::make_unique<ScriptedQuestions>();
        // The form asks its questions through the scripted service, so every message box in these
        // tests must be scripted.
        form = std::make_unique<TMainForm>(*questions);
        desk = std::make_unique<DeskData>(CurrentSession());
        // The form is bound to the desk data before the connection opens, and the administrator is
        // loaded before ConfigureAfterLogin runs.
        form->bindData(*desk);
        desk->dm.Connect(db->params());
        desk->dm.OpenAfterLogin();
        CurrentUser().LoadFromRow(Administrator);
        form->ConfigureAfterLogin();
        form->show();
        // Waiting for exposure gives the focus, click and render checks a real on-screen window.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup()
    {
        // The form goes first, as it is bound to the desk data, and the database goes last. The
        // current user is global, so it is cleared for the next test.
        form.reset();
        desk.reset();
        questions.reset();
        db.reset();
        CurrentUser().Clear();
        ApplicationSettings().TermTimeLeftViewMode = false;
    }

    // The cycle's money with the user's separator; the estimate takes an amount exactly and
    // refuses a text that is none, changing nothing.
    void theCycleMoneyIsShownAndTypedExactly()
    {
        showCard(1);
        TCycleCostsForm* panel = cycleCosts();
        // 4080 kopecks is cycle 10's repair cost of 40.80, shown as the amount to pay; 4050 and 30
        // are the works and parts amounts.
        QCOMPARE(panel->toPayBox()->text(), moneyText(Money::fromKopecks(4080)));
        QCOMPARE(panel->worksBox()->text(), moneyText(Money::fromKopecks(4050)));
        QCOMPARE(panel->partsBox()->text(), moneyText(Money::fromKopecks(30)));
        QCOMPARE(panel->acceptedByBox()->text(), QStringLiteral("Адмін"));
        QVERIFY(panel->toPayBox()->isReadOnly());
        // The cycle grid's amounts too.
        QTableView* cycleGrid = form->cardPage()->cycleGrid();
        auto* cycleDelegate = qobject_cast<OrderGridDelegate*>(cycleGrid->itemDelegate());
        // Column 3 of the cycle grid shows the same amount in the same format.
        QCOMPARE(cycleDelegate->shownText(cycleGrid->model()->index(0, 3)),
                 moneyText(Money::fromKopecks(4080)));
        QVERIFY(!panel->paidBox()->isReadOnly()); // an administrator

        QLineEdit* estimate = panel->estimateBox();
        // One Ok, for the error about the refused text.
        questions->answer(MessageResult::Ok);
        estimate->setText(QStringLiteral("сто"));
        Q_EMIT estimate->editingFinished();
        QCOMPARE(questions->asked().size(), 1);
        QCOMPARE(questions->asked().at(0).text, QStringLiteral("'сто' не є сумою грошей"));
        // The refused text is replaced by the stored estimate of 100, and the cycle is not left in
        // editing.
        QCOMPARE(estimate->text(), moneyText(Money::fromHryvnias(100)));
        QCOMPARE(desk->orders.cycles()->state(), DatasetState::Browse);

        // 123456 kopecks, typed in the user's own format, is stored as 1234.56 once posted.
        estimate->setText(moneyText(Money::fromKopecks(123456)));
        Q_EMIT estimate->editingFinished();
        desk->orders.cycles()->post();
        QCOMPARE(cell("SELECT costaproxim FROM mobilefaults WHERE id = 10"),
                 QStringLiteral("1234.56"));

        // Technicians see the paid amount only.
        CurrentUser().LoadFromRow(Technician);
        showCard(2);
        QVERIFY(panel->paidBox()->isReadOnly());
    }

    // The service charge box shows its amount only while checked (10 for a new cycle), in the
    // caption colours of its two states.
    void theServiceChargeBoxShowsItsAmountWhileChecked()
    {
        showCard(1);
        Dataset& cycles = *desk->orders.cycles();
        // An appended and posted cycle is the newest one, with its service charge off.
        cycles.append();
        cycles.post();
        TCycleCostsForm* panel = cycleCosts();
        TSkinCheckBox* service = panel->serviceChargeCheck();
        QVERIFY(!service->isChecked());
        QVERIFY(panel->serviceChargeBox()->isHidden());
        service->click();
        QVERIFY(service->isChecked());
        QVERIFY(!panel->serviceChargeBox()->isHidden());
        // Checking the box shows 10 and stores 16 in the newest cycle's stateextended.
        QCOMPARE(panel->serviceChargeBox()->text(), moneyText(Money::fromHryvnias(10)));
        QCOMPARE(cell("SELECT stateextended FROM mobilefaults ORDER BY id DESC LIMIT 1"),
                 QStringLiteral("16"));
        service->click();
        QVERIFY(panel->serviceChargeBox()->isHidden());
    }

    // Checking the deadline box asks; a past answer unchecks it again and leaves no deadline;
    // unchecking a set deadline empties it in the order and its latest cycle.
    void theDeadlineBoxAsksAndUnchecksOnARefusal()
    {
        showCard(1);
        TCardDeadlineForm* deadline = cycleCosts()->deadlinePanel();
        // Order 1 is in state 1, so the deadline panel is shown.
        QVERIFY(!deadline->isHidden()); // state 1
        std::optional<QDateTime> answer = QDateTime::currentDateTime().addSecs(-3600);
        int asked = 0;
        // The picker is replaced so the test chooses each answer and counts the asks.
        deadline->ask = [&] {
            ++asked;
            return answer;
        };
        TSkinCheckBox* box = deadline->deadlineBox();
        box->click();
        QCOMPARE(asked, 1);
        // A past answer unchecks the box, and the order keeps flags 0 and no deadline date.
        QVERIFY(!box->isChecked());
        QCOMPARE(cell("SELECT CONCAT(stateextended, '|', IFNULL(dateterm, '-')) FROM "
                      "maindatabase WHERE id = 1"),
                 QStringLiteral("0|-"));

        // Three days ahead at 15:00; the order and its cycle 10 both store this date and time.
        const QDateTime wanted(QDate::currentDate().addDays(3), QTime(15, 0));
        answer = wanted;
        box->click();
        QVERIFY(box->isChecked());
        QCOMPARE(deadline->timeBox()->text(), QStringLiteral("15:00"));
        QVERIFY(!deadline->dateBox()->isHidden());
        const QString stored = wanted.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QCOMPARE(cell("SELECT CONCAT(dateterm, ' ', timeterm) FROM maindatabase WHERE id = 1"),
                 stored);
        QCOMPARE(cell("SELECT CONCAT(dateterm, ' ', timeterm) FROM mobilefaults WHERE id = 10"),
                 stored);

        box->click();
        // Still 2: the second click asked, and unchecking a set deadline did not ask again.
        QCOMPARE(asked, 2);
        QVERIFY(deadline->dateBox()->isHidden());
        QCOMPARE(cell("SELECT CONCAT(IFNULL(dateterm, '-'), IFNULL(timeterm, '-')) FROM "
                      "maindatabase WHERE id = 1"),
                 QStringLiteral("--"));
        QCOMPARE(cell("SELECT CONCAT(IFNULL(dateterm, '-'), IFNULL(timeterm, '-')) FROM "
                      "mobilefaults WHERE id = 10"),
                 QStringLiteral("--"));
    }

    // The guarantee-days menu does nothing without a saved works row, and sets the days of one.
    void theGuaranteeDaysMenuNeedsASavedWorksRow()
    {
        showCard(2);
        TWorksCostsForm* works = form->cardPage()->worksCosts();
        // The menu holds four day choices.
        QVERIFY(works->guaranteeMenu()->actions().size() == 4);
        QAction* thirty =
            works->guaranteeMenu()->findChild<QAction*>(QStringLiteral("GuaranteeDays30"));
        QVERIFY(thirty);
        QCOMPARE(thirty->text(), QStringLiteral("30 днів"));
        thirty->trigger();
        // With no works row yet, the menu item writes nothing.
        QCOMPARE(cell("SELECT COUNT(*) FROM mobileworks"), QStringLiteral("0"));

        db->connection().execute("INSERT INTO mobileworks (id, idmobilefaults, idjobber, "
                                 "costworks, guarantytherm) VALUES (7, 20, 3, 55.5, 0)");
        // The works row was inserted behind the card, so the card is left and opened again to read
        // it.
        form->showOrderList(); // the card's details are closed and read again when shown
        showCard(2);
        // 5550 kopecks is the row's 55.5.
        QCOMPARE(works->worksCostBox()->text(), moneyText(Money::fromKopecks(5550)));
        QCOMPARE(works->technicianBox()->text(), QStringLiteral("Майстер"));
        thirty->trigger();
        QCOMPARE(cell("SELECT guarantytherm FROM mobileworks WHERE id = 7"), QStringLiteral("30"));
        QCOMPARE(works->guaranteeBox()->text(), QStringLiteral("30"));
    }

    // Entering a money box, as the card's Enter walk or a click does, selects its amount, so
    // that what is typed replaces it; Enter in the works cost moves on to the guarantee days.
    void aMoneyBoxEnteredSelectsItsAmountAndEnterMovesOn()
    {
        db->connection().execute("INSERT INTO mobileworks (id, idmobilefaults, idjobber, "
                                 "costworks, guarantytherm) VALUES (7, 20, 3, 0, 0)");
        showCard(2);
        QLineEdit* estimate = cycleCosts()->estimateBox();
        // Money() is the zero amount the new works row and the cycle hold.
        QCOMPARE(estimate->text(), moneyText(Money()));
        // Focus is put elsewhere first, so that focusing the estimate is a real change of focus.
        form->cardPage()->cycleGrid()->setFocus();
        estimate->setFocus(Qt::OtherFocusReason);
        // QTRY waits, in case the selection is made after the focus event; the typed "75" then
        // replaces the whole amount.
        QTRY_COMPARE(estimate->selectedText(), estimate->text());
        QTest::keyClicks(estimate, "75");
        QCOMPARE(estimate->text(), QStringLiteral("75"));

        form->cardPage()->SelectTab(TOrderCardPage::RepairTab);
        TWorksCostsForm* works = form->cardPage()->worksCosts();
        QLineEdit* cost = works->worksCostBox();
        QCOMPARE(cost->text(), moneyText(Money()));
        // The click lands near the right edge, where it would otherwise only place the cursor; the
        // whole amount must still be selected.
        QTest::mouseClick(cost, Qt::LeftButton, {}, QPoint(cost->width() - 4, cost->height() / 2));
        QVERIFY(cost->hasFocus());
        QTRY_COMPARE(cost->selectedText(), cost->text());
        QTest::keyClicks(cost, "120");
        QTest::keyClick(cost, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), works->guaranteeBox());
        // Posting stores the typed 120 as 120.00.
        desk->orders.works()->post();
        QCOMPARE(cell("SELECT costworks FROM mobileworks WHERE id = 7"), QStringLiteral("120.00"));
    }

    // The order grid shows the time left to a deadline, red once passed, and a repaint each
    // minute follows the clock without reading the orders again.
    void theGridShowsTheTimeLeftAndFollowsTheClock()
    {
        // Three days and five hours ahead of now.
        const QDateTime deadline = QDateTime::currentDateTime().addSecs(3 * 86400 + 5 * 3600);
        db->connection().execute(
            QStringLiteral("UPDATE maindatabase SET dateterm = '%1', timeterm = '%2' WHERE id = 2")
                .arg(deadline.date().toString(Qt::ISODate),
                     deadline.time().toString(QStringLiteral("HH:mm:ss")))
                .toUtf8());
        QTableView* grid = form->orderGrid();
        // F5 reads the list again, so the new deadline is shown.
        QTest::keyClick(grid, Qt::Key_F5);
        auto* delegate = qobject_cast<OrderGridDelegate*>(grid->itemDelegate());
        QVERIFY(delegate);
        QDateTime clock = QDateTime::currentDateTime();
        // The delegate's clock is made to follow the local variable, which the test moves below.
        delegate->now = [&clock] { return clock; };
        const int column = 3; // "Прийнято"
        int row = -1;
        // The row of order 2 is found by its document number 102.
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            if (grid->model()->index(r, 0).data().toString() == QStringLiteral("102"))
                row = r;
        }
        QVERIFY(row >= 0);
        const QModelIndex cellIndex = grid->model()->index(row, column);
        // Three days and five hours left are shown as whole days.
        QCOMPARE(delegate->shownText(cellIndex), QStringLiteral("3 дн."));
        // An order without a deadline shows its acceptance date.
        QCOMPARE(delegate->shownText(grid->model()->index(1 - row, column)),
                 QStringLiteral("01.12.2026"));

        auto* repaint = grid->findChild<MinuteRepaint*>();
        QVERIFY(repaint);
        // The repaint runs every 60000 ms, that is once a minute.
        QCOMPARE(repaint->timer()->interval(), 60 * 1000);
        QVERIFY(repaint->timer()->isActive());
        // Both signals must stay silent, which shows the repaint does not read the orders again.
        QSignalSpy rereads(desk->orders.list(), &Dataset::afterOpen);
        QSignalSpy resets(desk->orders.list(), &Dataset::rowsReset);
        // The clock is moved to two days and one minute past the deadline, which is then shown as
        // two days.
        clock = deadline.addSecs(2 * 86400 + 60);
        repaint->repaint();
        QCOMPARE(delegate->shownText(cellIndex), QStringLiteral("2 дн."));
        QCOMPARE(rereads.count(), 0);
        QCOMPARE(resets.count(), 0);

        // Drawn in red once passed.
        QImage image(grid->viewport()->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        // Clearing the selection keeps its highlight from hiding the cell's own colour.
        grid->clearSelection();
        grid->viewport()->render(&image);
        const QRect rect = grid->visualRect(cellIndex);
        bool red = false;
        // The rendered cell is scanned for at least one pure red pixel.
        for (int x = rect.left(); x <= rect.right() && !red; ++x) {
            for (int y = rect.top(); y <= rect.bottom() && !red; ++y)
                red = image.pixelColor(x, y) == QColor(0xFF, 0, 0);
        }
        QVERIFY(red);
    }

    // The list's deadline display: only for orders in states 1 and 2 with flag 64; the
    // time-left text ends at x = 660 with the button 2 pixels before it, the date mode puts
    // the button at x = 532; the button switches the mode and keeps it in the setting.
    void theListShowsTheDeadlineInEitherMode()
    {
        const QDateTime deadline(QDate::currentDate().addDays(5), QTime(10, 0));
        db->connection().execute(
            QStringLiteral("UPDATE maindatabase SET dateterm = '%1', timeterm = '10:00:00' "
                           "WHERE id = 2")
                .arg(deadline.date().toString(Qt::ISODate))
                .toUtf8());
        QTest::keyClick(form->orderGrid(), Qt::Key_F5);
        TListDeadlineForm* panel = form->listPage()->deadlinePanel();
        // 40 minutes before the deadline, so the time-left mode shows "40 хв.".
        const QDateTime clock = deadline.addSecs(-(40 * 60));
        panel->now = [clock] { return clock; };

        QVERIFY(desk->orders.list()->locate(QStringLiteral("id"), 1));
        // Order 1 lacks flag 64, so the panel is hidden.
        QVERIFY(panel->isHidden()); // no flag 64
        QVERIFY(desk->orders.list()->locate(QStringLiteral("id"), 2));
        QVERIFY(!panel->isHidden());
        // The date mode shows first, because init switched the time-left mode off.
        QCOMPARE(panel->modeButton()->x(), TListDeadlineForm::DateModeButtonLeft);
        QCOMPARE(panel->label()->text(),
                 DatesLocale().toString(deadline.date(), QLocale::ShortFormat) +
                     QStringLiteral(" 10:00"));

        panel->modeButton()->click();
        // The button switches to the time-left mode and stores it in the setting.
        QVERIFY(ApplicationSettings().TermTimeLeftViewMode);
        QCOMPARE(panel->label()->text(), QStringLiteral("40 хв."));
        QCOMPARE(panel->label()->geometry().right() + 1, TListDeadlineForm::TimeLeftRight);
        // The button's right edge sits 2 pixels before the label's left edge.
        QCOMPARE(panel->modeButton()->geometry().right() + 1 + 2, panel->label()->x());

        panel->modeButton()->click();
        QVERIFY(!ApplicationSettings().TermTimeLeftViewMode);

        // Completed orders show no deadline.
        db->connection().execute("UPDATE maindatabase SET statemain = 4 WHERE id = 2");
        QTest::keyClick(form->orderGrid(), Qt::Key_F5);
        QVERIFY(desk->orders.list()->locate(QStringLiteral("id"), 2));
        QVERIFY(panel->isHidden());
    }
};

int main(int argc, char** argv)
{
    // One application object for both test objects, as widgets need one.
    QApplication app(argc, argv);
    int status = 0;
    {
        // Each test object lives in its own scope, so it is gone before the next runs.
        DeadlinePickerTest picker;
        status |= QTest::qExec(&picker, argc, argv);
    }
    {
        CostsPanelsTest panels;
        // The results are ORed, so the exit status is nonzero if either run failed.
        status |= QTest::qExec(&panels, argc, argv);
    }
    return status;
}

#include "costs_panels_test.moc"
