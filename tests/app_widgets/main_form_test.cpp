/*
 * Exercises the program's main window end to end against a scratch database. Before each test,
 * init seeds three workers, two orders and three repair cycles, builds the form over a
 * ScriptedQuestions object so every dialog is answered from a script, binds it to a DeskData,
 * opens the datasets and logs in as the administrator. The tests then click tabs, buttons, menus
 * and keys and check widget state, dataset cursors and database rows. cleanup destroys the objects
 * in reverse order and clears the global current user, so no role or session leaks into the next
 * test.
 */
#include "app/desk_data.h"
#include "app/main_form.h"
#include "catalogues/catalog_tree_form.h"
#include "data/dataset.h"
#include "data/widgets/db_memo.h"
#include "locale/locales.h"
#include "locale/program_messages.h"
#include "orders/order_list_filter.h"
#include "orders/widgets/order_card_page.h"
#include "orders/widgets/order_filter_panel.h"
#include "orders/widgets/order_list_page.h"
#include "settings/application_settings.h"
#include "support/test_server.h"
#include "ui/custom_tab_control.h"
#include "ui/image_tab.h"
#include "ui/list_box_form.h"
#include "ui/scripted_questions.h"
#include "ui/skin_button.h"
#include "ui/skin_image.h"
#include "ui/skin_palette.h"
#include "ui/tab_strip.h"
#include "ui/window_chrome.h"
#include "ui/window_opener.h"
#include "users/db_user.h"
#include "users/role_masks.h"
#include "users/session.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace mendora;

namespace {

// Users by their role.
const TDBUser::TRow Administrator{"1", "admin", "Адмін", "0", "323584"};
// Each row matches a worker inserted by init (ids 1, 3 and 4), so logging in with it names a real
// database user; the technician list test finds this one by its login "tech".
const TDBUser::TRow Technician{"3", "tech", "Майстер", "0", "2"};
// Its role must keep the start arrow visible, so the button-row test expects the administrator's
// layout back after this log-in.
const TDBUser::TRow SeniorTechnician{"4", "senior", "Старший", "0", "262146"};

// Everything of an object's tab strips that a click could change.
QString tabState(const TTabStrip* strip)
{
    // Snapshot of the strip's tag, the index of its stacked pages and, below, every tab's tag, so
    // one string comparison catches a change to any of them.
    QString state =
        strip->property("tag").toString() + u'|' + QString::number(strip->pages()->currentIndex());
    // Both snapshots walk the same children of the same strip, so equal strings mean no tag and no
    // page index moved.
    for (const TImageTab* tab : strip->findChildren<TImageTab*>())
        state += u'|' + tab->property("tag").toString();
    return state;
}

} // namespace

// Qt Test runs init before and cleanup after each private slot, so every test starts from freshly
// seeded data, a new form and an administrator log-in.
class MainFormTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScratchDatabase> db;
    // The form keeps a reference to this object, so it must outlive the form; cleanup resets the
    // form first for that reason.
    std::unique_ptr<ScriptedQuestions> questions;
    // Built in init before the DeskData it is bound to, but destroyed before it in cleanup.
    std::unique_ptr<TMainForm> form;
    // Holds the datasets the form shows; the form is bound to it, so it is reset only after the
    // form.
    std::unique_ptr<DeskData> desk;

    // Switches the role mid-test without rebuilding the form: the global current user is reloaded
    // first, then the form re-applies rights, visibility and layout for it.
    void logIn(const TDBUser::TRow& row)
    {
        // Must precede ConfigureAfterLogin, which reads the user just loaded.
        CurrentUser().LoadFromRow(row);
        form->ConfigureAfterLogin();
    }

    // Counts cycle rows whose memo is exactly the given text; a count of 1 proves an edit was
    // posted or that a cycle survived a delete.
    int cycleMemoCount(const QString& memo)
    {
        return db->connection()
            .queryValue(QStringLiteral("SELECT COUNT(*) FROM mobilefaults WHERE memos = '%1'")
                            .arg(memo)
                            .toUtf8())
            .toInt();
    }

private Q_SLOTS:
    // Seeds the database and wires the form in the order the later steps depend on.
    void init()
    {
        // Fixes the language whose captions every test compares against, before the form is built.
        Locales().SetLanguageQuiet(1058);
        // Turned off before the log-in below so that setting plays no part in these tests.
        ApplicationSettings().CheckUncompletedDocuments = false;
        db = std::make_unique<test::ScratchDatabase>(false);
        // Active workers matching the three TRow constants; their roles drive menu visibility and
        // the technician list.
        db->connection().execute("INSERT INTO workers (id, name, login, active, userrole) VALUES "
                                 "(1, 'Адмін', 'admin', 1, 323584), (3, 'Майстер', 'tech', 1, 2), "
                                 "(4, 'Старший', 'senior', 1, 262146)");
        // Orders 1 and 2 carry document numbers 101 and 102 in different main states; the accept
        // test relies on 102 being the highest number.
        db->connection().execute(
            "INSERT INTO maindatabase (id, docnum, statemain, stateextended, client, devicename, "
            "imei, daterec) VALUES (1, 101, 1, 0, 'Іваненко Петро', 'Samsung A52', "
            "'356789012345678', '2026-12-01'), (2, 102, 2, 0, 'Коваль Олена', 'Xiaomi Redmi 9', "
            "'35123', '2026-12-05')");
        // Order 1 has cycles 10 and 11 and order 2 has cycle 20; cycle 11, the higher id, is the
        // one the card test expects to be current.
        db->connection().execute(
            "INSERT INTO mobilefaults (id, idmobilerepair, statemain, memos) VALUES "
            "(10, 1, 1, 'перший'), (11, 1, 1, 'другий'), (20, 2, 2, 'третій')");
        questions = std::make_unique<ScriptedQuestions>();
        // Questions come from the script, so no test blocks on a modal dialog.
        form = std::make_unique<TMainForm>(*questions);
        desk = std::make_unique<DeskData>(CurrentSession());
        // Binding comes before connecting and opening, so the form is attached to the datasets
        // when they first open.
        form->bindData(*desk);
        desk->dm.Connect(db->params());
        desk->dm.OpenAfterLogin();
        // Every test starts with full rights; tests that need less call logIn again.
        logIn(Administrator);
        form->show();
        // Geometry, focus and synthetic clicks are only meaningful once the window is really on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    // The form refers to desk and questions, so it goes first; the database goes last, after
    // everything that used its connection.
    void cleanup()
    {
        form.reset();
        desk.reset();
        questions.reset();
        db.reset();
        // The current user is global; clearing it keeps one test's role out of the next.
        CurrentUser().Clear();
    }

    void theOrderGridShowsTheOrdersUnderTheirTitles()
    {
        QAbstractItemModel* model = form->orderGrid()->model();
        // Exactly the two seeded orders.
        QCOMPARE(model->rowCount(), 2);
        QStringList titles;
        for (int c = 0; c < model->columnCount(); ++c)
            titles << model->headerData(c, Qt::Horizontal).toString();
        // All nine column titles, in order, in the language set by init.
        QCOMPARE(titles, (QStringList{"Док.", "Статус", "Термін", "Прийнято", "IMEI", "Модель",
                                      "Клієнт", "Тип", "Пов."}));
        // Row 1 holds order 102; column 5 is the model column.
        QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("102"));
        QCOMPARE(model->index(1, 5).data().toString(), QStringLiteral("Xiaomi Redmi 9"));
        // The grid's current row is the dataset's.
        form->orderGrid()->setCurrentIndex(model->index(1, 0));
        QCOMPARE(desk->orders.list()->value(QStringLiteral("id")).toInt(), 2);
        QCOMPARE(form->windowTitle(), QStringLiteral("Mendora - Ремонт мобільних телефонів"));
    }

    // F5 in the order grid reads the orders again and keeps the current one.
    void f5RefreshesTheOrdersKeepingTheCurrentOne()
    {
        // Puts the cursor on order 2 so the test can check it survives the refresh.
        QVERIFY(desk->orders.list()->locate(QStringLiteral("id"), 2));
        // Inserted straight into the database, behind the dataset's back, so the grid still shows
        // two rows until F5.
        db->connection().execute("INSERT INTO maindatabase (id, docnum, statemain) VALUES "
                                 "(3, 103, 1)");
        QCOMPARE(form->orderGrid()->model()->rowCount(), 2);
        QTest::keyClick(form->orderGrid(), Qt::Key_F5);
        QCOMPARE(form->orderGrid()->model()->rowCount(), 3);
        // After re-reading, the cursor is back on id 2, not on the first row.
        QCOMPARE(desk->orders.list()->value(QStringLiteral("id")).toInt(), 2);
        QCOMPARE(form->orderGrid()->currentIndex().row(), desk->orders.list()->currentRow());
    }

    // After a language switch the titles, tabs and buttons speak the new language.
    void theLanguageSwitchRenamesTheWindow()
    {
        // Locales is global, so the language switched here must be set back at the end of the
        // test.
        TLocales& locales = Locales();
        // Loads the translations from the file whose path the build supplies.
        QVERIFY(locales.LoadFromFile(QStringLiteral(MENDORA_LOCALE_FILE)));
        // The status bar's connection text follows the language too (the program registers
        // its messages at start).
        RegisterProgramMessages(locales);
        const QString host = db->params().host;
        // True when any label reads the given prefix followed by the database host, e.g. the
        // connection line of the status bar.
        const auto statusLine = [this, &host](const QString& text) {
            for (QLabel* label : form->findChildren<QLabel*>())
                if (label->text() == text + host)
                    return true;
            return false;
        };
        QVERIFY(statusLine(QStringLiteral("З'єднано з ")));
        // After this switch the checks below expect the Russian captions.
        locales.SetLanguage(1049);
        QVERIFY(statusLine(QStringLiteral("Соединено с ")));
        // The order buttons hold their longest captions ("Начать ремонт") whole and do not
        // overlap.
        QCOMPARE(form->rowButton(TMainForm::StartButton)->text(), QStringLiteral("Начать ремонт"));
        // Measures captions with the skin's button font, the font the buttons are drawn with.
        const QFontMetrics buttonFont(skin::ButtonFont());
        int right = 0;
        for (int i = 0; i < TMainForm::RowButtonCount; ++i) {
            const QWidget* place = form->rowButton(i)->placeholder();
            // Hidden buttons are skipped, so an invisible arrow adds no constraint.
            if (!form->rowButton(i)->isVisible())
                continue;
            // Each visible caption plus an 8-pixel margin must fit inside its placeholder.
            QVERIFY(buttonFont.horizontalAdvance(form->rowButton(i)->text()) + 8 < place->width());
            // Placeholders run left to right: each starts no earlier than the right edge of the
            // one before.
            QVERIFY(place->x() >= right);
            right = place->geometry().right();
        }
        // After this switch the checks below expect the English captions.
        locales.SetLanguage(1033);
        QVERIFY(statusLine(QStringLiteral("Connected to ")));
        QCOMPARE(form->orderGrid()->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Doc."));
        QCOMPARE(form->rowButton(TMainForm::AcceptButton)->text(), QStringLiteral("Accept"));
        QCOMPARE(form->findChild<TTitleStrip*>()->titleLabel()->text(), QStringLiteral("Mendora"));
        // The tabs are refitted to the new captions and do not overlap.
        const TCustomTabControl* tabs = form->stateTabs();
        // Each tab panel starts strictly right of the previous one's right edge.
        for (int i = 1; i < tabs->count(); ++i)
            QVERIFY(tabs->tab(i).Panel->x() > tabs->tab(i - 1).Panel->geometry().right());
        // Restores the language init set, since the global Locales would otherwise carry the last
        // switch into later tests.
        locales.SetLanguage(1058);
        QCOMPARE(form->rowButton(TMainForm::AcceptButton)->text(), QStringLiteral("Прийняти"));
    }

    // A click on the active tab of any strip changes nothing.
    void clickingTheActiveTabChangesNothing()
    {
        // Both image-tab strips: page tabs and card sub-tabs.
        for (TTabStrip* strip : {form->pageTabs(), form->cardTabs()}) {
            const QString before = tabState(strip);
            QSignalSpy activated(strip, &TTabStrip::tabActivated);
            // Clicking the tab that is already active must neither change the snapshot nor emit
            // tabActivated.
            TImageTab* active = strip->tab(strip->activeNumber());
            QTest::mouseClick(active, Qt::LeftButton);
            QCOMPARE(tabState(strip), before);
            QCOMPARE(activated.count(), 0);
        }
        // The three custom tab controls; each is first set to index 1 so a click on tab 0 is a
        // real change.
        for (TCustomTabControl* tabs : {form->stateTabs(), form->flagTabs(), form->partsTabs()}) {
            tabs->setCurrentIndex(1);
            QSignalSpy changed(tabs, &TCustomTabControl::currentChanged);
            QTest::mouseClick(tabs->tab(1).Panel, Qt::LeftButton);
            // A click on the current tab emits nothing and keeps the index.
            QCOMPARE(changed.count(), 0);
            QCOMPARE(tabs->currentIndex(), 1);
            QTest::mouseClick(tabs->tab(0).Panel, Qt::LeftButton);
            // A click on another tab emits currentChanged once and moves to it.
            QCOMPARE(changed.count(), 1);
            QCOMPARE(tabs->currentIndex(), 0);
        }
        // The icon numbers of the state and flag tabs.
        QCOMPARE(form->stateTabs()->tab(4).Icon, 6);
        QCOMPARE(form->stateTabs()->tab(5).Icon, 4);
        QCOMPARE(form->flagTabs()->tab(3).Icon, 5);
        QCOMPARE(form->flagTabs()->tab(6).Icon, 7);
    }

    // A click on the other tab switches the page and the tags.
    void tabTagsFollowTheActiveTab()
    {
        // Switching to the card page sets the strip's tag and both tabs' tags to the values below.
        QTest::mouseClick(form->pageTabs()->tab(TMainForm::CardTab), Qt::LeftButton);
        QCOMPARE(form->pageTabs()->property("tag").toInt(), 101);
        QCOMPARE(form->pageTabs()->tab(TMainForm::CardTab)->property("tag").toInt(), 1020);
        QCOMPARE(form->pageTabs()->tab(TMainForm::ListTab)->property("tag").toInt(), 1011);
        // The repair sub-tab hands focus to the works grid, the parts sub-tab to the parts grid.
        QTest::mouseClick(form->cardTabs()->tab(TMainForm::RepairTab), Qt::LeftButton);
        QCOMPARE(form->cardTabs()->property("tag").toInt(), 201);
        QCOMPARE(form->focusWidget(), form->worksGrid());
        QTest::mouseClick(form->cardTabs()->tab(TMainForm::PartsTab), Qt::LeftButton);
        QCOMPARE(form->focusWidget(), form->partsGrid());
    }

    // Opening the card opens the cycle, work and fitted-part datasets; returning to the list posts
    // pending edits and closes them again.
    void theCardOpensTheCyclesAndTheListPostsAndClosesThem()
    {
        // Order 1 is the one with two cycles, 10 and 11.
        QVERIFY(desk->orders.list()->locate(QStringLiteral("id"), 1));
        // Opening the card page is what opens the three detail datasets.
        form->SelectTab(TMainForm::CardTab);
        QVERIFY(form->isOrderCardShown());
        for (Dataset* d : {desk->orders.cycles(), desk->orders.works(), desk->orders.fittedParts()})
            QVERIFY(d->isOpen());
        // The latest cycle is current, and the cycle grid has the focus.
        QCOMPARE(desk->orders.cycles()->value(QStringLiteral("id")).toInt(), 11);
        QCOMPARE(form->focusWidget(), form->cycleGrid());
        QCOMPARE(form->clientGroupBox()->text(), QStringLiteral("Клієнт"));

        // Pending edits of the cycle and of the order are posted on the way back.
        desk->orders.cycles()->edit();
        desk->orders.cycles()->setValue(QStringLiteral("memos"), QStringLiteral("змінено"));
        desk->orders.list()->edit();
        desk->orders.list()->setValue(QStringLiteral("contacts"), QStringLiteral("067 123 45 67"));
        // Leaving through the list tab must post both edits before closing the detail datasets.
        QTest::mouseClick(form->pageTabs()->tab(TMainForm::ListTab), Qt::LeftButton);
        QVERIFY(!form->isOrderCardShown());
        for (Dataset* d : {desk->orders.cycles(), desk->orders.works(), desk->orders.fittedParts()})
            QVERIFY(!d->isOpen());
        QVERIFY(desk->orders.list()->isOpen());
        QVERIFY(!desk->orders.list()->isEditing());
        // The new memo reached the database exactly once.
        QCOMPARE(cycleMemoCount(QStringLiteral("змінено")), 1);
        QCOMPARE(db->connection().queryValue("SELECT contacts FROM maindatabase WHERE id = 1"),
                 QByteArray("067 123 45 67"));
        // Focus goes back to the order grid on the list page.
        QCOMPARE(form->focusWidget(), form->orderGrid());
    }

    // The card of an empty list, and the card before anyone logged in, show nothing.
    void theCardWithoutOrdersStaysEmpty()
    {
        // With every order deleted and the list re-read, the card has no order to show.
        db->connection().execute("DELETE FROM maindatabase");
        desk->orders.list()->refresh();
        form->SelectTab(TMainForm::CardTab);
        QCOMPARE(form->cycleGrid()->model()->rowCount(), 0);
        form->SelectTab(TMainForm::ListTab);

        // Closing all datasets reproduces the state before any log-in; the card must then not open
        // the cycles.
        desk->dm.CloseAll();
        form->SelectTab(TMainForm::CardTab);
        QVERIFY(!desk->orders.cycles()->isOpen());
        form->SelectTab(TMainForm::ListTab);
        // With the datasets closed, the issue button must not ask anything.
        Q_EMIT form->rowButton(TMainForm::IssueButton)->clicked();
        QVERIFY(questions->asked().isEmpty());
    }

    // The arrow of "Ремонтувати" is only for administrators and holders of 0x40002; without it
    // "Завершити" and the buttons after it move left by its width.
    void theButtonRowClosesUpOverAHiddenArrow()
    {
        // Left edge of every row button's placeholder, indexed by button number.
        const auto places = [this] {
            QList<int> x;
            for (int i = 0; i < TMainForm::RowButtonCount; ++i)
                x << form->rowButton(i)->placeholder()->x();
            return x;
        };
        const QList<int> administrator = places();
        // The first button starts at x = 98 in the administrator's layout.
        QCOMPARE(administrator.first(), 98);
        QVERIFY(form->rowButton(TMainForm::StartArrow)->isVisible());
        // The hidden arrow's width is the shift expected for the buttons after it.
        const int arrowWidth = form->rowButton(TMainForm::StartArrow)->placeholder()->width();

        logIn(Technician);
        QVERIFY(!form->rowButton(TMainForm::StartArrow)->isVisible());
        const QList<int> technician = places();
        // Buttons up to Start keep their places; from Complete on each moves left by the arrow
        // width, e.g. with a 20-pixel arrow a button at x = 400 moves to 380.
        for (int i = TMainForm::AcceptButton; i <= TMainForm::StartButton; ++i)
            QCOMPARE(technician[i], administrator[i]);
        for (int i = TMainForm::CompleteButton; i < TMainForm::RowButtonCount; ++i)
            QCOMPARE(technician[i], administrator[i] - arrowWidth);

        // This role shows the arrow again, so every position matches the administrator's.
        logIn(SeniorTechnician);
        QVERIFY(form->rowButton(TMainForm::StartArrow)->isVisible());
        QCOMPARE(places(), administrator);
    }

    // The buttons run the order commands: "Прийняти" asks before accepting.
    void theButtonsRunTheOrderCommands()
    {
        // Answering No: one question is asked and nothing is accepted.
        questions->answer(MessageResult::No);
        Q_EMIT form->rowButton(TMainForm::AcceptButton)->clicked();
        QCOMPARE(questions->asked().size(), 1);
        QCOMPARE(questions->asked().at(0).text, QStringLiteral("Прийняти новий телефон?"));

        // Answering Yes accepts a new order; the seeded numbers end at 102, so it gets 103.
        questions->answer(MessageResult::Yes);
        Q_EMIT form->rowButton(TMainForm::AcceptButton)->clicked();
        QCOMPARE(db->connection().queryValue("SELECT MAX(docnum) FROM maindatabase"),
                 QByteArray("103"));
        // The new order is shown on the card's first sub-page.
        QVERIFY(form->isOrderCardShown());
        QCOMPARE(form->cardTabs()->activeNumber(), TMainForm::FaultsTab);
        // Accepting does not change who is logged in.
        QCOMPARE(CurrentUser().Id, QStringLiteral("1"));
    }

    void menusOfferEveryItemAndDisableThoseWithoutWindows()
    {
        // Captions of a menu's actions, separators dropped.
        const auto items = [](QMenu* menu) {
            QStringList texts;
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator())
                    texts << action->text();
            }
            return texts;
        };
        QCOMPARE(items(form->fileMenu()),
                 (QStringList{"Користувачі", "Резервна копія…", "Налаштування SMS…", "Клієнти",
                              "Каталог пристроїв", "Склад", "Імпорт префіксів IMEI…", "Профіль",
                              "Закрити"}));
        // The device catalogue is open to every user.
        QVERIFY(form->fileMenu()->actions().at(4)->isEnabled());
        QVERIFY(form->windows()->window(QStringLiteral("PhonesForm")));
        // Role 0 on a window means no right is needed to open it.
        QCOMPARE(form->windows()->role(QStringLiteral("PhonesForm")), 0);
        QCOMPARE(items(form->documentsMenu()),
                 (QStringList{"Документ про прийом", "Гарантія на роботу", "Акт виконаних робіт",
                              "Звіти", "Статистика"}));
        // actions() counts separators that the caption list drops, so the reports submenu sits at
        // actions index 4, one past its caption position; statistics is at 5, as used later.
        QMenu* reports = form->documentsMenu()->actions().at(4)->menu();
        QVERIFY(reports);
        QCOMPARE(items(reports), (QStringList{"За виконаними роботами", "Спрощений"}));
        // The three documents open their window.
        for (int i = 0; i < 3; ++i)
            QVERIFY(form->documentsMenu()->actions().at(i)->isEnabled());

        // The administrator sees the users and backup items; the technician logged in next does
        // not.
        QVERIFY(form->fileMenu()->actions().at(0)->isVisible());
        QVERIFY(form->fileMenu()->actions().at(1)->isVisible());
        logIn(Technician);
        QVERIFY(!form->fileMenu()->actions().at(0)->isVisible());
        // The backup and SMS settings windows are for administrators only; the clients window
        // for everyone.
        QVERIFY(!form->fileMenu()->actions().at(1)->isVisible());
        QVERIFY(!form->fileMenu()->actions().at(2)->isVisible());
        QVERIFY(form->fileMenu()->actions().at(3)->isVisible());

        // The arrow menus carry their own extra commands.
        QCOMPARE(items(form->arrowMenu(TMainForm::AcceptArrow)),
                 (QStringList{"Прийняти новий телефон клієнта", "Узгодити вартість ремонту"}));
        QCOMPARE(items(form->arrowMenu(TMainForm::CompleteArrow)).first(),
                 QStringLiteral("Нова вартість ремонту"));

        // "Вихід з профілю" asks the login to log out.
        QSignalSpy logOut(form.get(), &TMainForm::logOutRequested);
        QMenu* profile = nullptr;
        for (QAction* action : form->fileMenu()->actions())
            if (action->text() == QStringLiteral("Профіль"))
                profile = action->menu();
        QVERIFY(profile);
        profile->actions().at(1)->trigger();
        QCOMPARE(logOut.count(), 1);
    }

    // Only administrators reach the users window; it closes at log-out.
    void theUsersItemOpensTheUsersWindowForAdministrators()
    {
        // The users window exists before it is opened; it is fetched once and checked through this
        // reference.
        QWidget& users = *form->windows()->window(QStringLiteral("UsersForm"));
        QAction* item = form->fileMenu()->actions().at(0);
        QVERIFY(item->isEnabled());
        item->trigger();
        QVERIFY(users.isVisible());
        // It opens over the main form: its frame contains the form's centre.
        QVERIFY(users.frameGeometry().contains(form->frameGeometry().center()));
        // Logging out hides every open tool window.
        form->CloseForLogout();
        QVERIFY(users.isHidden());

        logIn(Technician);
        // The technician lacks the right, so open() returns null after a warning; the scripted Ok
        // answers it.
        questions->answer(MessageResult::Ok);
        QVERIFY(!form->windows()->open(QStringLiteral("UsersForm")));
        QCOMPARE(questions->asked().last().text,
                 QStringLiteral("Недостатньо прав доступу для виконання цієї операції"));
        QCOMPARE(questions->asked().last().kind, MessageKind::Warning);
        QCOMPARE(questions->asked().last().buttons, OkButton);
        QVERIFY(users.isHidden());
    }

    // Escape closes every window the menus open, from whatever control has the focus there.
    void escapeClosesEveryToolWindow_data()
    {
        // One row per window the menus or the card can open.
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"UsersForm", "BackupForm", "SmsSettingsForm", "ClientsForm", "PhonesForm",
              "PersonalStatsForm", "VisualReportForm", "FaultsCatalogue", "WorksCatalogue"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void escapeClosesEveryToolWindow()
    {
        QFETCH(QString, name);
        // The card's catalogues of faults and works open from their buttons.
        QWidget* window = name == QLatin1String("FaultsCatalogue")  ? form->cardPage()->faultsForm()
                          : name == QLatin1String("WorksCatalogue") ? form->cardPage()->worksForm()
                                                                    : form->windows()->open(name);
        QVERIFY(window);
        window->show();
        QVERIFY(window->isVisible());
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Escape goes to whatever has focus inside the window, or to the window itself when
        // nothing does.
        QWidget* focused = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(focused, Qt::Key_Escape);
        // On failure the message names the widget that received the key.
        QVERIFY2(window->isHidden(), qPrintable(focused->objectName()));
    }

    // A click on the user's name opens the statistics for that user; the efficiency of
    // every technician is for administrators only and opens at the bottom left.
    void theStatisticsWindowsOpenFromTheNameAndTheMenus()
    {
        // Logged in as the technician, the personal statistics window starts hidden.
        logIn(Technician);
        QWidget* stats = form->windows()->window(QStringLiteral("PersonalStatsForm"));
        QVERIFY(stats && !stats->isVisible());
        // Clicking the user's name opens it already filled with that user's name.
        QTest::mouseClick(form->userNameLabel(), Qt::LeftButton);
        QVERIFY(stats->isVisible());
        QCOMPARE(stats->findChild<QLineEdit*>(QStringLiteral("Technician1"))->text(),
                 QStringLiteral("Майстер"));
        // The efficiency report needs the administrator role.
        QCOMPARE(form->windows()->role(QStringLiteral("VisualReportForm")), roles::Administrator);
        // Closed before switching user so the next log-in starts with no windows open.
        form->CloseForLogout();

        logIn(Administrator);
        // actions index 5, counting the separator, is the statistics submenu.
        QMenu* statistics = form->documentsMenu()->actions().at(5)->menu();
        QVERIFY(statistics);
        statistics->actions().at(0)->trigger();
        QWidget* efficiency = form->windows()->window(QStringLiteral("VisualReportForm"));
        QVERIFY(efficiency->isVisible());
        // It opens at the form's bottom left: same bottom edge, one pixel in from the left.
        QCOMPARE(efficiency->frameGeometry().bottom(), form->frameGeometry().bottom());
        QCOMPARE(efficiency->frameGeometry().left(), form->frameGeometry().left() + 1);
    }

    void closingAsksFirstAndThenEndsTheProgram()
    {
        // Counts closed signals to prove the program ends only once closing is allowed.
        QSignalSpy closed(form.get(), &TMainForm::closed);
        bool allow = false;
        // The form asks this hook before closing; the flag lets the test refuse first and allow
        // later.
        form->canClose = [&allow] { return allow; };
        // The last file action is "Закрити": refused, the form stays visible and nothing is
        // emitted.
        form->fileMenu()->actions().last()->trigger();
        QVERIFY(form->isVisible());
        QCOMPARE(closed.count(), 0);
        allow = true;
        // Allowed, the form hides and emits closed once.
        form->fileMenu()->actions().last()->trigger();
        QVERIFY(!form->isVisible());
        QCOMPARE(closed.count(), 1);
    }

    // Maximising keeps a window of the right half in the right half, at full height.
    void maximiseKeepsTheSideAndRestoreGoesBack()
    {
        // Expected positions are computed from the screen's available area, not from fixed
        // coordinates.
        const QRect workArea = form->screen()->availableGeometry();
        // Lifted so the 300×200 rectangle below is not enlarged by the form's minimum size.
        form->setMinimumSize(0, 0);
        // A rectangle ending 100 pixels left of the work area's right edge.
        const QRect right(workArea.right() - 400, workArea.top() + 50, 300, 200);
        form->setGeometry(right);
        form->Maximise();
        QVERIFY(form->isMaximisedByProgram());
        // The width is kept and the window moved flush to the right edge at full height, e.g. a
        // 1920×1040 area from 0,0 gives x = 1620 and height 1040.
        QCOMPARE(form->geometry(), QRect(workArea.left() + workArea.width() - 300, workArea.top(),
                                         300, workArea.height()));
        // The caption shows the restore image instead of the maximise image while maximised.
        QVERIFY(form->restoreImage()->isVisible());
        QVERIFY(!form->maximiseImage()->isVisible());
        // Restore returns exactly to the rectangle saved before maximising.
        form->Restore();
        QCOMPARE(form->geometry(), right);
        QVERIFY(form->maximiseImage()->isVisible());

        // A double click on the title bar toggles.
        QTest::mouseDClick(form->findChild<TTitleStrip*>(), Qt::LeftButton, {}, QPoint(200, 10));
        QVERIFY(form->isMaximisedByProgram());
        QCOMPARE(form->x(), workArea.left() + workArea.width() - 300);
        QTest::mouseDClick(form->findChild<TTitleStrip*>(), Qt::LeftButton, {}, QPoint(200, 10));
        QCOMPARE(form->geometry(), right);

        // A double click on the bottom border maximises.
        QTest::mouseDClick(form.get(), Qt::LeftButton, {}, QPoint(150, form->height() - 2));
        QVERIFY(form->isMaximisedByProgram());
        QCOMPARE(form->height(), workArea.height());
    }

    // The caption images stay at the right edge and the page area fills the window.
    // "Призначити майстра" waits for the technician list above "Ремонтувати"; the technician
    // picked there starts the repair.
    void assigningATechnicianStartsTheRepairWithTheChosenOne()
    {
        // An inactive worker who holds the technician role, added to prove the list leaves
        // inactive users out.
        db->connection().execute("INSERT INTO workers (id, name, login, active, userrole) "
                                 "VALUES (5, 'Звільнений', 'gone', 0, 2)");
        QVERIFY(desk->orders.list()->locate(QStringLiteral("id"), 1));
        QAction* assign = nullptr;
        // Breadth-first search of the start arrow's menu and its submenus for the assign command.
        QList<QMenu*> menus{form->arrowMenu(TMainForm::StartArrow)};
        while (!menus.isEmpty() && !assign) {
            for (QAction* action : menus.takeFirst()->actions()) {
                if (action->menu())
                    menus << action->menu();
                else if (action->text() == QStringLiteral("Призначити майстра"))
                    assign = action;
            }
        }
        QVERIFY(assign && assign->isEnabled());

        // Yes confirms the start of repair asked after the pick.
        questions->answer(MessageResult::Yes);
        TListBoxForm* list = form->listBoxForm();
        QPoint shownAt;
        QStringList logins;
        // trigger() below does not return until the list closes, so this timer runs while it
        // waits: it records the position and rows, then clicks the technician's row.
        QTimer::singleShot(0, this, [&] {
            shownAt = list->pos();
            QAbstractItemModel* model = list->grid()->model();
            for (int row = 0; row < model->rowCount(); ++row)
                logins << model->index(row, 0).data().toString();
            // Row of the "tech" login; its centre is clicked to pick that user.
            const int tech = int(logins.indexOf(QStringLiteral("tech")));
            QTest::mouseClick(list->grid()->viewport(), Qt::LeftButton, {},
                              list->grid()->visualRect(model->index(tech, 0)).center());
        });
        assign->trigger();

        // Only active users with the technician right: not the administrator, not the one
        // who left.
        QCOMPARE(logins, (QStringList{"tech", "senior"}));
        QVERIFY(!list->isVisible());
        const QPoint start =
            form->rowButton(TMainForm::StartButton)->placeholder()->mapToGlobal(QPoint(0, 0));
        // The list opens directly above the start button: its top is the button's top minus the
        // list's designed height.
        QCOMPARE(shownAt, start - QPoint(0, TListBoxForm::DesignedHeight));
        QCOMPARE(list->width(), 227);
        QCOMPARE(questions->asked().size(), 1);
        // The confirmation names the chosen user.
        QVERIFY(questions->asked().at(0).text.endsWith(QStringLiteral("«Майстер»?")));
        // The order moves to main state 2, and the work row of its latest cycle, 11, is assigned
        // to worker 3.
        QCOMPARE(db->connection().queryValue("SELECT statemain FROM maindatabase WHERE id = 1"),
                 QByteArray("2"));
        QCOMPARE(db->connection().queryValue("SELECT idjobber FROM mobileworks "
                                             "WHERE idmobilefaults = 11"),
                 QByteArray("3"));
    }

    // Ctrl+Delete in the order grid names the order and takes its cycles with it.
    void ctrlDeleteInTheOrderListNamesTheOrderAndDeletesItsCycles()
    {
        // Order 1, with its two cycles.
        QVERIFY(desk->orders.list()->locate(QStringLiteral("id"), 1));
        // Answering No leaves everything in place after one question.
        questions->answer(MessageResult::No);
        QTest::keyClick(form->orderGrid(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(questions->asked().size(), 1);
        // The question names the document number, client and device of the current order.
        QCOMPARE(questions->asked().at(0).text,
                 QStringLiteral("Видалити замовлення № 101 (Іваненко Петро, Samsung A52) разом "
                                "з усіма його циклами ремонту та роботами?"));
        QCOMPARE(cycleMemoCount(QStringLiteral("перший")), 1);

        // Answering Yes deletes the order and its cycles; order 2 and its cycle remain, and the
        // grid shows one row.
        questions->answer(MessageResult::Yes);
        QTest::keyClick(form->orderGrid(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(db->connection().queryValue("SELECT COUNT(*) FROM maindatabase"), QByteArray("1"));
        QCOMPARE(db->connection().queryValue("SELECT COUNT(*) FROM mobilefaults WHERE "
                                             "idmobilerepair = 1"),
                 QByteArray("0"));
        QCOMPARE(cycleMemoCount(QStringLiteral("третій")), 1);
        QCOMPARE(form->orderGrid()->model()->rowCount(), 1);
    }

    // The next user does not see what the previous one typed into the filter panel.
    void logOutEmptiesTheFilterPanel()
    {
        // Filter boxes are filled and applied, then the session ends and another user logs in.
        OrderFilterPanel* filter = form->listPage()->filterPanel();
        filter->clientBox()->setText(QStringLiteral("Іваненко"));
        filter->modelBox()->setText(QStringLiteral("Samsung"));
        filter->imeiBox()->setText(QStringLiteral("3567"));
        QVERIFY(form->listPage()->applyFilter());
        form->CloseForLogout();
        logIn(Technician);
        // Every box of the panel, not only those filled above, must be empty; a failure names the
        // box.
        for (QLineEdit* box : {filter->clientBox(), filter->modelBox(), filter->imeiBox(),
                               filter->contactsBox(), filter->groupBox(), filter->typeBox()})
            QVERIFY2(box->text().isEmpty(), qPrintable(box->accessibleName()));
        // The panel's stored values are cleared as well as its boxes.
        QCOMPARE(filter->values().client.text, QString());
    }

    // Closing the list without a choice, or logging out meanwhile, picks nobody.
    void closingTheTechnicianListPicksNobody_data()
    {
        // Two ways of ending the pick without a choice.
        QTest::addColumn<bool>("logOut");
        QTest::newRow("Escape") << false;
        QTest::newRow("log-out") << true;
    }

    void closingTheTechnicianListPicksNobody()
    {
        QFETCH(bool, logOut);
        QVERIFY(desk->orders.list()->locate(QStringLiteral("id"), 1));
        TListBoxForm* list = form->listBoxForm();
        // Runs while pickTechnician waits for the list: either the session ends or Escape closes
        // the list.
        QTimer::singleShot(0, this, [&] {
            if (logOut)
                form->CloseForLogout();
            else
                QTest::keyClick(list->grid(), Qt::Key_Escape);
        });
        // No technician is returned either way, and the list is hidden afterwards.
        QVERIFY(!form->pickTechnician(*desk->users.activeWorkers()));
        QVERIFY(!list->isVisible());
    }

    // The small buttons beside the descriptions open their pickers right of the list panel;
    // a leaf double-clicked there joins the description and is posted with the card.
    void thePickersAppendToTheCardsDescriptions_data()
    {
        // Sub-tab to open, then the table and column where the picked text must be posted.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("faults") << int(TMainForm::FaultsTab) << "mobilefaults"
                                << "faults";
        QTest::newRow("works") << int(TMainForm::RepairTab) << "mobileworks"
                               << "works";
    }

    void thePickersAppendToTheCardsDescriptions()
    {
        QFETCH(int, tab);
        QFETCH(QString, table);
        QFETCH(QString, column);
        // One root item (ParentId -1) with one child in each catalogue, so the tree has exactly
        // one leaf to pick.
        db->connection().execute("INSERT INTO faults (Id, ParentId, Name) VALUES "
                                 "(1, -1, 'Живлення'), (2, 1, 'Не вмикається')");
        db->connection().execute("INSERT INTO works (Id, ParentId, Name) VALUES "
                                 "(1, -1, 'Живлення'), (2, 1, 'Не вмикається')");
        // A work row on cycle 11 gives the works memo a record to edit; its id, 50, is the one
        // checked at the end.
        db->connection().execute("INSERT INTO mobileworks (id, idmobilefaults, idjobber) "
                                 "VALUES (50, 11, 3)");
        QVERIFY(desk->orders.list()->locate(QStringLiteral("id"), 1));
        form->SelectTab(TMainForm::CardTab);
        // The card is opened first so the sub-tab's datasets are open.
        form->SelectTab(tab);
        const bool faults = tab == TMainForm::FaultsTab;
        QToolButton* button = faults ? form->faultsPickButton() : form->worksPickButton();
        // Both pickers are handled through their common catalogue tree type.
        TCatalogTreeForm* picker =
            faults ? static_cast<TCatalogTreeForm*>(form->faultsForm()) : form->worksForm();
        TDBMemo* memo = faults ? form->faultsMemo() : form->worksMemo();
        QVERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(picker->isVisible());
        // The picker opens at its designed size, at the point the form computes beside the list
        // panel.
        QCOMPARE(picker->size(), TCatalogTreeForm::DesignedSize);
        QCOMPARE(picker->pos(), form->PickerPoint());

        QTreeWidget* tree = picker->tree();
        QCOMPARE(tree->topLevelItemCount(), 1);
        tree->topLevelItem(0)->setExpanded(true);
        QTreeWidgetItem* leaf = tree->topLevelItem(0)->child(0);
        QVERIFY(leaf);
        // A double-click on the leaf appends its name to the empty description.
        Q_EMIT tree->itemDoubleClicked(leaf, 0);
        QCOMPARE(memo->toPlainText(), QStringLiteral("Не вмикається"));

        // Leaving the card posts the description: cycle 11 for faults, work row 50 for works.
        form->SelectTab(TMainForm::ListTab);
        QCOMPARE(db->connection().queryValue(
                     QStringLiteral("SELECT %1 FROM %2 WHERE id = %3")
                         .arg(column, table, faults ? QStringLiteral("11") : QStringLiteral("50"))
                         .toUtf8()),
                 QByteArray("Не вмикається"));
    }

    void resizingKeepsTheCaptionButtonsAtTheRightEdge()
    {
        // Resized to 900×600 so the caption buttons must be laid out again.
        form->resize(900, 600);
        TTitleStrip* strip = form->findChild<TTitleStrip*>();
        // The close image ends 2 pixels inside the right edge (x = 898), and each image ends 2
        // pixels left of the next one.
        QCOMPARE(strip->closeImage()->geometry().right(), 900 - 2);
        QCOMPARE(form->maximiseImage()->geometry().right(), strip->closeImage()->x() - 2);
        QCOMPARE(form->minimiseImage()->geometry().right(), form->maximiseImage()->x() - 2);
        // The page area fills the window less 7 pixels in width and 31 in height.
        QCOMPARE(form->pageArea()->size(), QSize(893, 569));
    }
};

// Creates the application object and runs every private slot, each between init and cleanup.
QTEST_MAIN(MainFormTest)
#include "main_form_test.moc"
