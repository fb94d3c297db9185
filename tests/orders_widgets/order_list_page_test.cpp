/*
 * Drives the order list page of the main form through its real widgets, against a scratch database
 * that holds three orders and two workers. For each test, init builds the database, the scripted
 * question boxes, the main form and its desk data, connects, logs in the administrator, shows the
 * form and finds the page; cleanup tears it all down again. The tests then click tabs, panel check
 * boxes, strip buttons, context menu actions and keys. They check the grid's row count, the docnum
 * of the current order, the status line, the summary boxes and the questions that were asked.
 */
#include "app/desk_data.h"
#include "app/main_form.h"
#include "catalogues/jobbers_form.h"
#include "catalogues/phones_form.h"
#include "clients/clients_form.h"
#include "data/dataset.h"
#include "locale/locales.h"
#include "locale/program_messages.h"
#include "orders/order_list.h"
#include "orders/widgets/order_filter_panel.h"
#include "orders/widgets/order_list_page.h"
#include "orders/widgets/order_list_strip.h"
#include "orders/widgets/order_search_box.h"
#include "orders/widgets/order_summary.h"
#include "settings/application_settings.h"
#include "support/test_server.h"
#include "support/type_letter.h"
#include "ui/custom_tab_control.h"
#include "ui/image_tab.h"
#include "ui/scripted_questions.h"
#include "ui/window_opener.h"
#include "users/db_user.h"
#include "users/session.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace mendora;

namespace {

// Mirrors worker 1 as init inserts it, with the same login, name and userrole value; logIn loads
// it as the current user, and init starts each test as this user.
const TDBUser::TRow Administrator{"1", "admin", "Адмін", "0", "323584"};
// A technician who sees only his own repairs (0x10002).
const TDBUser::TRow RestrictedTechnician{"3", "tech", "Майстер", "0", "65538"};

} // namespace

// Each private slot is a separate test, and init and cleanup run around every one of them, so no
// test sees another test's filters, rows or login.
class OrderListPageTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScratchDatabase> db;
    // Message boxes answered from a script: a test queues a reply with answer() before the action
    // that asks, then reads what was asked through asked().
    std::unique_ptr<ScriptedQuestions> questions;
    // Reset first in cleanup, before the desk data it was bound to in init.
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<DeskData> desk;
    // Found among the form's children in init; it belongs to the form, so it must not be used
    // after cleanup resets the form.
    TOrderListPage* page = nullptr;

    // The row is loaded into the current user first, so that ConfigureAfterLogin then runs for
    // that user; the restricted-technician test calls this again to switch users in the middle of
    // a test.
    void logIn(const TDBUser::TRow& row)
    {
        CurrentUser().LoadFromRow(row);
        form->ConfigureAfterLogin();
    }
    // The rowCount of this model is the number of orders the active tabs and filters let through.
    QAbstractItemModel* grid() { return page->orderGrid()->model(); }
    // Docnum of the order list's current record, e.g. 103 once the only order left in the grid is
    // order 103.
    int current() { return desk->orders.list()->value(QStringLiteral("docnum")).toInt(); }
    // Letters go through test::typeLetter because QTest::keyClick takes a char and QChar::toLatin1
    // has no value for Cyrillic letters; digits and punctuation use keyClick.
    void typeInto(QWidget* box, const QString& text)
    {
        box->setFocus();
        for (const QChar c : text) {
            if (c.isLetter())
                test::typeLetter(box, c);
            else
                QTest::keyClick(box, c.toLatin1());
        }
    }
    // Finds the panel's check box by its row name (such as "Model" or "Type"); passing false
    // unchecks it.
    void check(const char* row, bool on = true)
    {
        page->filterPanel()->check(QString::fromLatin1(row))->setChecked(on);
    }
    // Looks a filter box up by object name, e.g. "ModelBox"; findChild gives null if no box has
    // that name.
    QLineEdit* box(const char* name)
    {
        return page->filterPanel()->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    // Clicks a tool button of the list strip by object name, such as "ApplyFilterButton" or
    // "ClearFilterButton".
    void click(const char* button)
    {
        QTest::mouseClick(page->listStrip()->findChild<QToolButton*>(QString::fromLatin1(button)),
                          Qt::LeftButton);
    }

private Q_SLOTS:
    void init()
    {
        // Every caption and message the tests compare against is written in the interface language
        // chosen here.
        Locales().SetLanguageQuiet(1058);
        ApplicationSettings().CheckUncompletedDocuments = false;
        db = std::make_unique<test::ScratchDatabase>(false);
        // Workers 1 and 3 match the Administrator and RestrictedTechnician rows, with the same
        // names, logins and userrole values.
        db->connection().execute("INSERT INTO workers (id, name, login, active, userrole) VALUES "
                                 "(1, 'Адмін', 'admin', 1, 323584), (3, 'Майстер', 'tech', 1, "
                                 "65538)");
        // Only order 103 has statemain 7 and type 'Планшет'; only order 101 has a datelastsms and
        // a nonzero cost3 (150). All three IMEIs begin with "35", and only 102's contains "3512".
        db->connection().execute(
            "INSERT INTO maindatabase (id, docnum, statemain, stateextended, client, devicename, "
            "devicetype, imei, contacts, daterec, datelastsms, cost3) VALUES "
            "(1, 101, 1, 16, 'Іваненко Петро', 'Samsung A52', 'Телефон', '356789012345678', "
            "'067 123 45 67', '2026-12-01', '2026-12-03', 150.00), "
            "(2, 102, 2, 0, 'Коваль Олена', 'Xiaomi Redmi 9', 'Телефон', '35123', "
            "'050-111-22-33', '2026-12-05', NULL, 0), "
            "(3, 103, 7, 0, 'ABC-Service', 'Nokia 3310', 'Планшет', '35999', NULL, "
            "'2026-12-06', NULL, 0)");
        // One fault row for each order; faults are linked to works by idmobilefaults.
        db->connection().execute("INSERT INTO mobilefaults (id, idmobilerepair) VALUES "
                                 "(10, 1), (20, 2), (30, 3)");
        // The only work is on fault 20, which belongs to order 102, and it is done by jobber 3.
        // This is why the restricted technician later sees just order 102.
        db->connection().execute("INSERT INTO mobileworks (id, idmobilefaults, idjobber) VALUES "
                                 "(1, 20, 3)");
        // The question script is built before the form, because the form takes it by reference.
        questions = std::make_unique<ScriptedQuestions>();
        form = std::make_unique<TMainForm>(*questions);
        desk = std::make_unique<DeskData>(CurrentSession());
        // The data is bound before it is connected and opened, and login comes after the data is
        // open.
        form->bindData(*desk);
        desk->dm.Connect(db->params());
        desk->dm.OpenAfterLogin();
        logIn(Administrator);
        form->show();
        // QVERIFY returns from init on failure, so a form that never shows is reported here rather
        // than as a crash on a null page.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        page = form->findChild<TOrderListPage*>();
        QVERIFY(page);
    }

    // Torn down in the reverse order of building; the current user is cleared so the next test's
    // login starts from no user.
    void cleanup()
    {
        form.reset();
        desk.reset();
        questions.reset();
        db.reset();
        CurrentUser().Clear();
    }

    // A state tab and a flag tab each narrow the grid. Tab 4 leaves only order 103, and the row
    // counter shows "Записів: 1". Flag tab 5 shows the parts panel and, with the seeded data,
    // empties the grid. Tab 0 of each row restores all three orders.
    void tabsNarrowTheGridAndThePartsTabsFollowTheFlagTab()
    {
        QCOMPARE(grid()->rowCount(), 3);
        QTest::mouseClick(form->stateTabs()->tab(4).Panel, Qt::LeftButton); // "Борг"
        QCOMPARE(grid()->rowCount(), 1);
        QCOMPARE(current(), 103);
        QCOMPARE(page->listStrip()->rowCount()->text(), QStringLiteral("Записів: 1"));
        QTest::mouseClick(form->stateTabs()->tab(0).Panel, Qt::LeftButton);
        QWidget* partsPanel = qobject_cast<QWidget*>(form->partsTabs()->parent());
        QVERIFY(!partsPanel->isVisible());
        QTest::mouseClick(form->flagTabs()->tab(5).Panel, Qt::LeftButton); // "Запчастини"
        QVERIFY(partsPanel->isVisible());
        QCOMPARE(grid()->rowCount(), 0);
        QTest::mouseClick(form->flagTabs()->tab(0).Panel, Qt::LeftButton);
        QVERIFY(!partsPanel->isVisible());
        QCOMPARE(grid()->rowCount(), 3);
    }

    // "nokia" in lower case together with type 'Планшет' leaves one order. Clearing unchecks the
    // rows but keeps what was typed in the boxes. IMEI "3512" matches only 102's "35123", and
    // Enter in the box applies it without the button.
    void theStripAppliesAndClearsThePanelAndWritesTheStatusLine()
    {
        check("Model");
        box("ModelBox")->setText(QStringLiteral("nokia"));
        check("Type");
        box("TypeBox")->setText(QStringLiteral("Планшет"));
        click("ApplyFilterButton");
        QCOMPARE(grid()->rowCount(), 1);
        // The leading "]" closes the clock stamp that the status line begins with; the next test
        // pins down the stamp itself.
        QVERIFY(page->listStrip()->statusLine()->text().contains(
            QStringLiteral("] Запит виконано за: 0 сек.")));
        click("ClearFilterButton");
        QCOMPARE(grid()->rowCount(), 3);
        QVERIFY(!page->filterPanel()->check(QStringLiteral("Model"))->isChecked());
        QCOMPARE(box("ModelBox")->text(), QStringLiteral("nokia"));
        // Enter in a box applies.
        check("Imei");
        box("ImeiBox")->setText(QStringLiteral("3512"));
        box("ImeiBox")->setFocus();
        QTest::keyClick(box("ImeiBox"), Qt::Key_Return);
        QCOMPARE(grid()->rowCount(), 1);
        QCOMPARE(current(), 102);
    }

    // The grid's context menu applies and clears the filter and reads the list again; the
    // status line tells the time of the read just done, by the button or by F5.
    void theContextMenuAndTheRefreshWriteTheirOwnTime()
    {
        QTableView* orderGrid = page->orderGrid();
        QCOMPARE(orderGrid->contextMenuPolicy(), Qt::ActionsContextMenu);
        QStringList captions;
        for (const QAction* item : orderGrid->actions())
            captions << item->text();
        QCOMPARE(captions,
                 (QStringList{QStringLiteral("Застосувати фільтр"),
                              QStringLiteral("Скасувати фільтр"), QStringLiteral("Оновити дані")}));
        const auto item = [orderGrid](const char* name) {
            return orderGrid->findChild<QAction*>(QString::fromLatin1(name));
        };
        OrderList* list = page->orderList();
        QLabel* status = page->listStrip()->statusLine();
        // The list reads the time from this injectable clock, so each stamp can be compared
        // exactly; it is reset before every action to show that each read takes a new stamp.
        list->clock = [] { return QTime(9, 15, 0); };
        check("Type");
        box("TypeBox")->setText(QStringLiteral("Планшет"));
        item("ApplyFilterItem")->trigger();
        QCOMPARE(grid()->rowCount(), 1);
        QVERIFY(status->text().startsWith(QStringLiteral("[09:15:00] ")));
        list->clock = [] { return QTime(9, 20, 0); };
        item("ClearFilterItem")->trigger();
        QCOMPARE(grid()->rowCount(), 3);
        QVERIFY(status->text().startsWith(QStringLiteral("[09:20:00] ")));

        // The doubled quote is the SQL escape for the apostrophe that the list must show after
        // Refresh reads the row again.
        db->connection().execute("UPDATE maindatabase SET client = 'Нове ім''я' WHERE id = 2");
        list->clock = [] { return QTime(9, 31, 7); };
        click("RefreshButton");
        QVERIFY2(status->text().startsWith(QStringLiteral("[09:31:07] ")),
                 qPrintable(status->text()));
        QVERIFY(desk->orders.list()->locate(QStringLiteral("id"), 2));
        QCOMPARE(desk->orders.list()->text(QStringLiteral("client")), QStringLiteral("Нове ім'я"));
        list->clock = [] { return QTime(9, 40, 0); };
        item("RefreshItem")->trigger();
        QVERIFY(status->text().startsWith(QStringLiteral("[09:40:00] ")));
        list->clock = [] { return QTime(9, 45, 0); };
        QTest::keyClick(orderGrid, Qt::Key_F5);
        QVERIFY(status->text().startsWith(QStringLiteral("[09:45:00] ")));
    }

    // A wider page (a maximised window) widens every column of the order grid in proportion,
    // filling the grid; a narrower one gives them back their designed widths.
    void aWiderPageWidensEveryColumn()
    {
        // Widths before the resize; the last column is left out of the per-column comparisons.
        QTableView* orderGrid = page->orderGrid();
        const int columns = orderGrid->model()->columnCount();
        QList<int> before;
        for (int c = 0; c < columns; ++c)
            before << orderGrid->columnWidth(c);
        // The minimum size is dropped so that shrinking back by 500 is not clamped and the
        // designed widths can come back.
        form->setMinimumSize(0, 0);
        form->resize(form->width() + 500, form->height());
        QCoreApplication::processEvents();
        int total = 0;
        for (int c = 0; c < columns; ++c) {
            total += orderGrid->columnWidth(c);
            if (c + 1 < columns)
                QVERIFY2(orderGrid->columnWidth(c) > before[c], qPrintable(QString::number(c)));
        }
        // Up to two pixels may be left unfilled at the viewport's edge.
        QVERIFY(total >= orderGrid->viewport()->width() - 2);
        form->resize(form->width() - 500, form->height());
        QCoreApplication::processEvents();
        for (int c = 0; c + 1 < columns; ++c)
            QCOMPARE(orderGrid->columnWidth(c), before[c]);
    }

    // Document 102 onwards leaves orders 102 and 103. The date 31.02 does not exist, so Apply asks
    // exactly one question (answered Ok from the script), and the grid keeps the two rows of the
    // earlier filter.
    void aDateBoxThatHoldsNoDateSaysSoAndKeepsTheFilter()
    {
        check("Document");
        box("DocumentFrom")->setText(QStringLiteral("102"));
        click("ApplyFilterButton");
        QCOMPARE(grid()->rowCount(), 2);
        check("Accepted");
        box("AcceptedFrom")->setText(QStringLiteral("31.02.2026"));
        questions->answer(MessageResult::Ok);
        click("ApplyFilterButton");
        QCOMPARE(questions->asked().size(), 1);
        const QString message = questions->asked().at(0).text;
        QVERIFY(message.startsWith(QStringLiteral("Фільтр не застосовано, діє попередній.")));
        QVERIFY(message.contains(QStringLiteral("\"31.02.2026\" не є правильною датою")));
        // The example is written as the interface language writes dates (the system's locale
        // is C for the tests), never in English.
        QVERIFY2(message.contains(QStringLiteral("так: ") +
                                  QDate::currentDate().toString(QStringLiteral("dd.MM.yy"))),
                 qPrintable(message));
        QCOMPARE(grid()->rowCount(), 2);
    }

    // Typing "ab" keeps the typed case and completes from "ABC-Service", with the completed rest
    // selected, and the order list moves to order 103. After Backspace and "c", the first Enter
    // only accepts the completion: the cursor goes to the end, nothing is selected and all three
    // rows stay. The second Enter applies the filter.
    void typeAheadCompletesTheBoxWithTheRestSelected()
    {
        check("Client");
        QLineEdit* client = page->filterPanel()->clientBox();
        typeInto(client, QStringLiteral("ab"));
        QCOMPARE(client->text(), QStringLiteral("abC-Service"));
        QCOMPARE(client->selectedText(), QStringLiteral("C-Service"));
        QCOMPARE(current(), 103);
        // Backspace takes the selection away without completing again.
        QTest::keyClick(client, Qt::Key_Backspace);
        QCOMPARE(client->text(), QStringLiteral("ab"));
        // Enter takes the completion as it stands, without applying.
        typeInto(client, QStringLiteral("c"));
        QCOMPARE(client->text(), QStringLiteral("abc-Service"));
        QTest::keyClick(client, Qt::Key_Return);
        QVERIFY(!client->hasSelectedText());
        QCOMPARE(client->cursorPosition(), client->text().size());
        QCOMPARE(grid()->rowCount(), 3);
        QTest::keyClick(client, Qt::Key_Return);
        QCOMPARE(grid()->rowCount(), 1);
    }

    // Typing moves the current order to the first match: "1112233" finds order 102 by its contacts
    // and "35" finds order 101. Enter lists the matches, which for "35" is all three orders, since
    // every IMEI begins with it. The lower-case "олена" finds 102's client, and Escape empties the
    // box and restores every row.
    void theSearchBoxFindsAsYouTypeAndEnterListsTheMatches()
    {
        QLineEdit* search = page->searchBox()->box();
        typeInto(search, QStringLiteral("1112233"));
        QCOMPARE(current(), 102);
        search->clear();
        typeInto(search, QStringLiteral("35"));
        QCOMPARE(current(), 101);
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(grid()->rowCount(), 3);
        search->selectAll();
        typeInto(search, QStringLiteral("олена"));
        QCOMPARE(current(), 102);
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(grid()->rowCount(), 1);
        QTest::keyClick(search, Qt::Key_Escape);
        QCOMPARE(search->text(), QString());
        QCOMPARE(grid()->rowCount(), 3);
    }

    void doubleClickFiltersByTheCell()
    {
        // Each case is grid row, grid column, the panel row that must end up checked, and the
        // expected row count.
        const QList<std::tuple<int, int, const char*, int>> cases = {
            {1, 0, "Document", 2}, // document 102 onwards
            {2, 6, "Client", 1},   // "ABC-Service"
            {0, 5, "Model", 1},    // "Samsung A52"
            {0, 7, "Type", 2},     // "Телефон"
            {1, 4, "Imei", 1},     // "35123"
        };
        for (const auto& [row, column, check, rows] : cases) {
            // The filter is cleared first, so each case filters by one cell only instead of adding
            // to the previous case.
            click("ClearFilterButton");
            const QModelIndex cell = grid()->index(row, column);
            page->orderGrid()->setCurrentIndex(cell);
            page->filterByCell(cell);
            QVERIFY(page->filterPanel()->check(QString::fromLatin1(check))->isChecked());
            QCOMPARE(grid()->rowCount(), rows);
        }
        // Other columns do nothing.
        click("ClearFilterButton");
        // Column 1 is not one of the filterable columns, so all three rows remain.
        page->filterByCell(grid()->index(0, 1));
        QCOMPARE(grid()->rowCount(), 3);
    }

    // The summary boxes show the current order's fields, with daterec written as dd.MM.yyyy. The
    // service charge label is shown for order 101 (cost3 150) and hidden for 102 (cost3 0). The
    // grid's tooltip on column 8 joins the docnum and datelastsms; 102 has no datelastsms, so its
    // hint ends after the dash.
    void theSummaryAndTheHintFollowTheCurrentOrder()
    {
        QVERIFY(desk->orders.list()->locate(QStringLiteral("id"), 1));
        OrderSummary* summary = page->summary();
        QCOMPARE(summary->box(QStringLiteral("devicename"))->text(), QStringLiteral("Samsung A52"));
        QCOMPARE(summary->box(QStringLiteral("docnum"))->text(), QStringLiteral("101"));
        QCOMPARE(summary->box(QStringLiteral("daterec"))->text(), QStringLiteral("01.12.2026"));
        QCOMPARE(summary->box(QStringLiteral("contacts"))->text(), QStringLiteral("067 123 45 67"));
        QVERIFY(summary->findChild<QLabel*>(QStringLiteral("ServiceChargeLabel"))->isVisible());
        page->orderGrid()->setCurrentIndex(grid()->index(0, 8));
        QCOMPARE(page->orderGrid()->toolTip(),
                 QStringLiteral("Документ №101, Дата останнього повідомлення - 03.12.2026"));
        // The hint follows a change of order in the column.
        QVERIFY(desk->orders.list()->locate(QStringLiteral("id"), 2));
        QCOMPARE(page->orderGrid()->toolTip(),
                 QStringLiteral("Документ №102, Дата останнього повідомлення - "));
        QVERIFY(!summary->findChild<QLabel*>(QStringLiteral("ServiceChargeLabel"))->isVisible());
    }

    // For the restricted technician, the technician row is checked, locked and filled with his own
    // name, and the accepted-by row and the technician picker are hidden. Clearing keeps that row,
    // so he still sees only order 102. Logging the administrator back in lifts the restriction and
    // shows all three orders.
    void aRestrictedTechnicianKeepsHisOwnRepairsAfterClearing()
    {
        logIn(RestrictedTechnician);
        QCheckBox* technician = page->filterPanel()->check(QStringLiteral("Technician"));
        QVERIFY(technician->isChecked());
        QVERIFY(!technician->isEnabled());
        QVERIFY(!page->filterPanel()->check(QStringLiteral("AcceptedBy"))->isVisible());
        QVERIFY(!page->filterPanel()
                     ->findChild<QToolButton*>(QStringLiteral("TechnicianBoxPick"))
                     ->isVisible());
        QCOMPARE(box("TechnicianBox")->text(), QStringLiteral("Майстер"));
        QCOMPARE(grid()->rowCount(), 1);
        click("ClearFilterButton");
        QVERIFY(technician->isChecked());
        QCOMPARE(grid()->rowCount(), 1);
        QCOMPARE(current(), 102);
        logIn(Administrator);
        QVERIFY(!technician->isChecked());
        QCOMPARE(grid()->rowCount(), 3);
    }

    // The technician row offers the active users who hold the technician right; "Прийняв"
    // every active user.
    void theTechnicianRowOffersOnlyTechnicians()
    {
        // Worker 5 is active but has a different userrole, and worker 6 is inactive; these test
        // both sides of each list.
        db->connection().execute("INSERT INTO workers (id, name, login, active, userrole) VALUES "
                                 "(5, 'Приймальник', 'desk', 1, 1), "
                                 "(6, 'Звільнений', 'gone', 0, 2)");
        // Clicks a picker and reads the first column of the jobbers window it opens, then closes
        // it. The names are sorted so that row order does not matter, and an empty list comes back
        // if no window opened, so the comparison fails instead of dereferencing null.
        const auto offered = [this](const char* picker) {
            page->filterPanel()->findChild<QToolButton*>(QString::fromLatin1(picker))->click();
            auto* list = form->findChild<TJobbersForm*>();
            QStringList names;
            if (!list)
                return names;
            QAbstractItemModel* model = list->list()->model();
            for (int row = 0; row < model->rowCount(); ++row)
                names << model->index(row, 0).data().toString();
            list->close();
            names.sort();
            return names;
        };
        QCOMPARE(offered("TechnicianBoxPick"), QStringList{QStringLiteral("Майстер")});
        QCOMPARE(offered("AcceptedByBoxPick"),
                 (QStringList{QStringLiteral("Адмін"), QStringLiteral("Майстер"),
                              QStringLiteral("Приймальник")}));
    }

    void thePickersOpenTheClientsWindowAndTheDevicePicker()
    {
        const auto pick = [this](const char* button) {
            QTest::mouseClick(
                page->filterPanel()->findChild<QToolButton*>(QString::fromLatin1(button)),
                Qt::LeftButton);
        };
        // The clients window is fetched from the window opener before any click, so the test
        // checks that the pickers reuse this same window, set its mode and aim it at the right
        // box.
        auto* clients =
            qobject_cast<TClientsForm*>(form->windows()->window(QStringLiteral("ClientsForm")));
        QVERIFY(clients);
        pick("GroupBoxPick");
        QVERIFY(clients->isVisible());
        QCOMPARE(clients->mode(), int(TClientsForm::GroupMode));
        QCOMPARE(clients->targetField(), box("GroupBox"));
        clients->close();
        pick("ClientBoxPick");
        QCOMPARE(clients->mode(), int(TClientsForm::ClientMode));
        QCOMPARE(clients->targetField(), box("ClientBox"));
        clients->close();
        auto* phones =
            qobject_cast<TPhonesForm*>(form->windows()->window(QStringLiteral("PhonesForm")));
        QVERIFY(phones);
        pick("ModelBoxPick");
        QVERIFY(phones->isVisible());
        phones->close();
        // A group picked into the box is filtered by its id.
        OrderFilterPanel::setPickedId(box("GroupBox"), 3, QStringLiteral("Постійні"));
        QCOMPARE(page->filterPanel()->values().groupId, 3);
    }

    // Every control of the panel, the search and the strip has a name and takes the focus.
    void everyNewControlIsNamedAndReachableByKeyboard()
    {
        QList<QWidget*> controls;
        for (QWidget* w : page->filterPanel()->findChildren<QWidget*>())
            controls << w;
        controls << page->searchBox()->box();
        for (QToolButton* b : page->listStrip()->findChildren<QToolButton*>())
            controls << b;
        for (QWidget* w : std::as_const(controls)) {
            // Only line edits and buttons are checked. Each must take tab focus and have an
            // accessible name or, for a button, its text; on failure the object name is printed.
            if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractButton*>(w))
                continue;
            QVERIFY2(w->focusPolicy() & Qt::TabFocus, qPrintable(w->objectName()));
            const QString name =
                w->accessibleName().isEmpty()
                    ? (qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text()
                                                         : QString())
                    : w->accessibleName();
            QVERIFY2(!name.isEmpty(), qPrintable(w->objectName()));
        }
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because this Q_OBJECT class is declared in
// the .cpp file.
QTEST_MAIN(OrderListPageTest)
#include "order_list_page_test.moc"
