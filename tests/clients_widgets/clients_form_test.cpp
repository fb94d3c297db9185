/*
 * Drives the clients window, TClientsForm, through its modes and purposes against a scratch
 * database holding two groups, three clients and three orders. Each test starts from init, which
 * signs in the administrator, opens the desk data with order 3 current and binds the form to the
 * clients module and the order list. Scripted answers stand in for every question the form asks,
 * and the askText and chooseColour hooks replace its dialogs. Results are checked in widgets,
 * emitted signals and rows read back with stored.
 */
#include "app/desk_data.h"
#include "clients/client_directory.h"
#include "clients/client_group_cache.h"
#include "clients/client_messages.h"
#include "clients/clients_form.h"
#include "data/dataset.h"
#include "locale/locales.h"
#include "support/test_server.h"
#include "ui/scripted_questions.h"
#include "ui/skin_button.h"
#include "users/db_user.h"
#include "users/session.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace mendora;

namespace {

// The first row is the user of the full-rights checks; the second is a user who sees read-only
// details and no editing buttons.
const TDBUser::TRow Administrator{"1", "admin", "Адмін", "7", "323584"};
const TDBUser::TRow FrontDesk{"2", "desk", "Приймальник", "0", "1"};

} // namespace

class ClientsFormTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScratchDatabase> db;
    std::unique_ptr<DeskData> desk;
    std::unique_ptr<ScriptedQuestions> questions;
    std::unique_ptr<TClientsForm> form;
    // Stands in for the caller's field that receives the chosen group or client, with its id kept
    // in the ChosenIdProperty property.
    std::unique_ptr<QLineEdit> target;
    // Stands in for the order's client field; while it is set, a chosen client is written into the
    // current order and the target field gets the client's group.
    std::unique_ptr<QLineEdit> orderClient;

    // Reads one value straight from the database, so checks see what was written rather than what
    // the datasets hold.
    QString stored(const QString& query)
    {
        return QString::fromUtf8(db->connection().queryValue(query.toUtf8()));
    }
    Dataset& groups() { return *desk->clients.groups(); }
    Dataset& clients() { return *desk->clients.clients(); }
    Dataset& orders() { return *desk->orders.list(); }
    QString translated(QStringView text) { return Locales().TranslateMessage(text); }

private Q_SLOTS:
    void init()
    {
        Locales().SetLanguageQuiet(1058);
        CurrentUser().LoadFromRow(Administrator);
        db = std::make_unique<test::ScratchDatabase>(false);
        // Client 3 has no contacts and group 1 no colour; order 3 belongs to 'Новий', a name not
        // among the clients, which the save-client test relies on.
        db->connection().executeScript(
            "INSERT INTO clientscategorys (id, name, color) VALUES (1, 'Звичайні', NULL), "
            "(2, 'Постійні', 65280);"
            "INSERT INTO clientsnames (id, parentid, name, fullname, contacts, cardnumber) VALUES "
            "(1, 1, 'Бойко', 'Бойко Іван', '067 111 22 33', 1), "
            "(2, 2, 'Андрусенко', NULL, '(050) 123-45-67', 2), "
            "(3, 2, 'Петренко', NULL, NULL, 3);"
            "INSERT INTO maindatabase (id, docnum, statemain, daterec, client, clntstate, "
            "devicename) VALUES (1, 101, 1, '2024-05-01', 'Андрусенко', 2, 'Nokia 3310'), "
            "(2, 102, 5, '2024-06-01', 'Андрусенко', 0, 'Siemens C35'), "
            "(3, 103, 1, '2024-06-02', 'Новий', 0, 'Motorola')");
        desk = std::make_unique<DeskData>(CurrentSession());
        desk->dm.Connect(db->params());
        desk->dm.OpenAfterLogin();
        // Order 3 is made current so that choices made for the order land on it.
        QVERIFY(orders().locate(QStringLiteral("id"), 3));
        questions = std::make_unique<ScriptedQuestions>();
        form = std::make_unique<TClientsForm>();
        form->setQuestions(questions.get());
        form->bind(desk->clients, &orders());
        target = std::make_unique<QLineEdit>();
        orderClient = std::make_unique<QLineEdit>();
    }

    void cleanup()
    {
        // The form goes first, before the module and order list it was bound to, and the database
        // goes last, after everything that used its connection.
        form.reset();
        target.reset();
        orderClient.reset();
        questions.reset();
        desk.reset();
        db.reset();
        CurrentUser().Clear();
    }

    // The three modes with their sizes; the editing buttons only in mode 2, for the full
    // administrator; the details read-only for anyone else.
    void theModesAndTheRights()
    {
        form->SetMode(TClientsForm::GroupMode, TClientsForm::ChoosePurpose);
        form->show();
        // In group mode the window is the group panel plus 4, and the client list and editing
        // buttons stay hidden.
        QCOMPARE(form->width(), TClientsForm::GroupPanelWidth + 4);
        QVERIFY(form->groupList()->isVisible());
        QVERIFY(form->noneRow()->isVisible());
        QVERIFY(!form->clientList()->isVisible());
        QVERIFY(!form->addGroupButton()->isVisible());
        form->SetMode(TClientsForm::ClearOnlyMode, TClientsForm::ChoosePurpose);
        // Clear-only mode keeps just the none row, at a fixed width of 126.
        QCOMPARE(form->width(), 126);
        QVERIFY(!form->groupList()->isVisible());
        QVERIFY(form->noneRow()->isVisible());
        form->SetMode(TClientsForm::ClientMode, TClientsForm::ChoosePurpose);
        QVERIFY(form->clientList()->isVisible());
        QVERIFY(form->width() > 2 * TClientsForm::GroupPanelWidth);
        for (TSkinButton* button :
             {form->addGroupButton(), form->colourButton(), form->addClientButton(),
              form->deleteClientButton(), form->refreshButton()})
            QVERIFY(button->isVisible());
        QVERIFY(!form->nameEdit()->isReadOnly());
        form->hide();

        // The front-desk user gets no editing buttons and read-only details; called directly,
        // neither command asks anything or touches the three clients.
        CurrentUser().LoadFromRow(FrontDesk);
        form->SetMode(TClientsForm::ClientMode, TClientsForm::ChoosePurpose);
        form->show();
        QVERIFY(!form->addClientButton()->isVisible());
        QVERIFY(form->nameEdit()->isReadOnly());
        // The commands refuse too, whatever reaches them.
        form->addGroup();
        form->deleteClient();
        QCOMPARE(questions->asked().size(), 0);
        QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM clientsnames")), QStringLiteral("3"));
    }

    // The "Клієнт" row on an order clears both its client and its group.
    void theNoClientRowClearsTheOrdersClientAndGroup()
    {
        // Order 1 starts with client Андрусенко, and the target holds group id 2.
        QVERIFY(orders().locate(QStringLiteral("id"), 1));
        target->setProperty(TClientsForm::ChosenIdProperty, 2);
        form->SetMode(TClientsForm::ClearOnlyMode, TClientsForm::ChoosePurpose);
        form->setTargetField(target.get());
        form->setOrderClientField(orderClient.get());
        form->show();
        QSignalSpy cleared(form.get(), &TClientsForm::choiceCleared);
        QTest::mouseClick(form->noneRow(), Qt::LeftButton);
        QCOMPARE(cleared.size(), 1);
        QCOMPARE(target->text(), QStringLiteral("Клієнт"));
        QCOMPARE(target->property(TClientsForm::ChosenIdProperty).toInt(), 0);
        // IFNULL tells an empty client, '[]', from NULL, '[null]'; the expected value shows the
        // client cleared to empty text and its state to 0.
        QCOMPARE(stored(QStringLiteral("SELECT CONCAT('[', IFNULL(client, 'null'), '] ', "
                                       "clntstate) FROM maindatabase WHERE id = 1")),
                 QStringLiteral("[] 0"));
        QVERIFY(!form->isVisible());
        // After the choice the form holds neither field any more, so each later test sets them
        // again.
        QVERIFY(form->targetField() == nullptr);
        QVERIFY(form->orderClientField() == nullptr);
    }

    // A group picked for a filter: the field shows its name and keeps its id.
    void aGroupIsPickedIntoTheTargetField()
    {
        form->SetMode(TClientsForm::GroupMode, TClientsForm::ChoosePurpose);
        form->setTargetField(target.get());
        form->show();
        QSignalSpy chosen(form.get(), &TClientsForm::groupChosen);
        // chooseGroup takes a row: row 1 is 'Постійні', whose id 2 is what the field keeps.
        form->chooseGroup(1);
        QCOMPARE(target->text(), QStringLiteral("Постійні"));
        QCOMPARE(target->property(TClientsForm::ChosenIdProperty).toInt(), 2);
        QCOMPARE(chosen.size(), 1);
        QVERIFY(!form->isVisible());
    }

    // A client picked into the order: its name and group go into the order, posted; the
    // group field shows the group. Picked for a filter, the field keeps the client's id.
    void aClientIsPickedIntoTheOrderOrAFilter()
    {
        form->SetMode(TClientsForm::ClientMode, TClientsForm::ChoosePurpose);
        form->setTargetField(target.get());
        form->setOrderClientField(orderClient.get());
        form->show();
        QVERIFY(groups().locate(QStringLiteral("id"), 2));
        QVERIFY(clients().locate(QStringLiteral("id"), 3));
        // With an order client field set, the order gets the client's name and group id 2, and the
        // target receives the group rather than the client.
        form->chooseClient(clients().currentRow());
        QCOMPARE(stored(QStringLiteral("SELECT CONCAT(client, '/', clntstate) FROM maindatabase "
                                       "WHERE id = 3")),
                 QStringLiteral("Петренко/2"));
        QCOMPARE(target->text(), QStringLiteral("Постійні"));
        QCOMPARE(target->property(TClientsForm::ChosenIdProperty).toInt(), 2);
        QVERIFY(!form->isVisible());

        QLineEdit filter;
        form->SetMode(TClientsForm::ClientMode, TClientsForm::ChoosePurpose);
        form->setTargetField(&filter);
        form->show();
        QVERIFY(groups().locate(QStringLiteral("id"), 1));
        // No order client field this time: row 0 under group 1 is Бойко, the field takes the
        // client's name and id 1, and order 3 keeps Петренко.
        form->chooseClient(0);
        QCOMPARE(filter.text(), QStringLiteral("Бойко"));
        QCOMPARE(filter.property(TClientsForm::ChosenIdProperty).toInt(), 1);
        QCOMPARE(stored(QStringLiteral("SELECT client FROM maindatabase WHERE id = 3")),
                 QStringLiteral("Петренко"));
    }

    // A client the order cannot take (another desk deleted the order) is told, and the field,
    // the order and the window stay as they were.
    void aClientTheOrderCannotTakeLeavesTheFieldAndTheWindow()
    {
        form->SetMode(TClientsForm::ClientMode, TClientsForm::ChoosePurpose);
        target->setText(QStringLiteral("Звичайні"));
        target->setProperty(TClientsForm::ChosenIdProperty, 1);
        form->setTargetField(target.get());
        form->setOrderClientField(orderClient.get());
        form->show();
        QVERIFY(groups().locate(QStringLiteral("id"), 2));
        QVERIFY(clients().locate(QStringLiteral("id"), 3));
        QSignalSpy chosen(form.get(), &TClientsForm::clientChosen);
        // The order row is deleted beneath the open dataset, so writing the client into order 3
        // fails.
        db->connection().execute("DELETE FROM maindatabase WHERE id = 3", {});
        // The queued answer acknowledges the single error message the failure raises.
        questions->answer(MessageResult::Ok);
        form->chooseClient(clients().currentRow());
        QCOMPARE(questions->asked().size(), 1);
        QCOMPARE(questions->asked().last().kind, MessageKind::Error);
        QCOMPARE(target->text(), QStringLiteral("Звичайні"));
        QCOMPARE(target->property(TClientsForm::ChosenIdProperty).toInt(), 1);
        QCOMPARE(chosen.size(), 0);
        QVERIFY(form->isVisible());
        // The failed write leaves the order dataset out of editing.
        QVERIFY(!orders().isEditing());
    }

    // The group list grows to show a long name whole, and no further than its limit.
    void longGroupNamesAreShownWhole()
    {
        const QString name = QStringLiteral("Корпоративні клієнти за договором");
        // Named parameters bind both names; the second, 60 repetitions of one wide letter, is
        // longer than the panel may grow.
        db->connection().execute(
            "INSERT INTO clientscategorys (id, name) VALUES (3, :name), (4, :endless)",
            {{"name", name}, {"endless", QString(60, u'Ш')}});
        // Reopened so the list sees the rows inserted behind the dataset.
        groups().close();
        groups().open();
        form->SetMode(TClientsForm::GroupMode, TClientsForm::ChoosePurpose);
        form->show();
        QVERIFY(groups().locate(QStringLiteral("id"), 3));
        QTableView* list = form->groupList();
        // Column 1 holds the name; its cell must be wide enough for the whole text and still end
        // inside the viewport.
        const QRect cell = list->visualRect(list->model()->index(groups().currentRow(), 1));
        QVERIFY(cell.width() >= list->fontMetrics().horizontalAdvance(name));
        QVERIFY(cell.right() <= list->viewport()->width());
        // The 60-letter name pushes the width to its cap, MaxGroupPanelWidth plus the same 4 as in
        // group mode.
        QCOMPARE(form->width(), TClientsForm::MaxGroupPanelWidth + 4);
    }

    // Purpose 2: the group double-clicked receives the order's client with the next card.
    void theOrdersClientIsSavedIntoTheGroupChosen()
    {
        form->SetMode(TClientsForm::GroupMode, TClientsForm::SaveClientPurpose);
        form->show();
        // Row 0 is group 1; the existing cards are 1 to 3, so 'Новий' gets card 4, written both to
        // the new client and to the order, with no question asked.
        form->chooseGroup(0);
        QCOMPARE(questions->asked().size(), 0);
        QCOMPARE(stored(QStringLiteral("SELECT CONCAT(parentid, '/', cardnumber) FROM "
                                       "clientsnames WHERE name = 'Новий'")),
                 QStringLiteral("1/4"));
        QCOMPARE(orders().value(QStringLiteral("cardnumber")).toInt(), 4);
        QVERIFY(!form->isVisible());
        // The same name again: No keeps the window open and writes nothing.
        form->SetMode(TClientsForm::GroupMode, TClientsForm::SaveClientPurpose);
        form->show();
        questions->answer(MessageResult::No);
        // Saving 'Новий' again, now into group 2, raises the duplicate-name question; answering No
        // leaves four clients.
        form->chooseGroup(1);
        QCOMPARE(questions->asked().last().text, translated(clientmessages::DuplicateClientName));
        QVERIFY(form->isVisible());
        QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM clientsnames")), QStringLiteral("4"));
    }

    // A new colour is asked for, written, and the cache the order list draws from follows.
    void aGroupsColourChanges()
    {
        form->SetMode(TClientsForm::ClientMode, TClientsForm::ChoosePurpose);
        form->show();
        QVERIFY(groups().locate(QStringLiteral("id"), 1));
        // Group 1's NULL colour reads from the cache as white, 0xFFFFFF.
        QCOMPARE(ClientGroupColor(desk->clients.groupCache(), 1), 0xFFFFFF);
        QColor offered;
        // The hook records the colour offered and returns one whose red, green and blue are 0x12,
        // 0x34 and 0x56.
        form->chooseColour = [&](const QColor& current) -> std::optional<QColor> {
            offered = current;
            return QColor(0x12, 0x34, 0x56);
        };
        QSignalSpy repaint(&desk->clients, &ClientsModule::groupColoursChanged);
        // Answering No to the confirmation leaves the column NULL and emits no repaint, which is
        // why the count below is 1.
        questions->answer(MessageResult::No);
        form->changeGroupColour();
        QCOMPARE(offered, QColor(Qt::white));
        QCOMPARE(stored(QStringLiteral("SELECT IFNULL(color, 'null') FROM clientscategorys "
                                       "WHERE id = 1")),
                 QStringLiteral("null"));
        questions->answer(MessageResult::Yes);
        form->changeGroupColour();
        QCOMPARE(questions->asked().last().text, translated(clientmessages::ChangeColourQuestion));
        // The colour is stored with blue in the high byte: red 0x12, green 0x34, blue 0x56 give
        // 0x563412. Group 2's 65280 is 0x00FF00, pure green in the same layout.
        QCOMPARE(stored(QStringLiteral("SELECT color FROM clientscategorys WHERE id = 1")),
                 QString::number(0x563412));
        QCOMPARE(ClientGroupColor(desk->clients.groupCache(), 1), 0x563412);
        QCOMPARE(repaint.size(), 1);
    }

    // Adding a group and a client, deleting a client: each after its question.
    void theCatalogueIsEditedAfterItsQuestions()
    {
        form->SetMode(TClientsForm::ClientMode, TClientsForm::ChoosePurpose);
        form->show();
        // Joining caption and prompt makes the stored group name show which texts the form passed
        // to the dialog.
        form->askText = [](const QString& caption, const QString& prompt) {
            return std::optional<QString>(caption + u'|' + prompt);
        };
        questions->answer(MessageResult::Yes);
        form->addGroup();
        QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM clientscategorys WHERE name = "
                                       "'Нова група клієнтів|Назва групи'")),
                 QStringLiteral("1"));

        QVERIFY(groups().locate(QStringLiteral("id"), 2));
        questions->answer(MessageResult::No);
        // Group 2 is current; declining leaves three clients, and accepting adds a third to group
        // 2's two.
        form->addClient();
        QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM clientsnames")), QStringLiteral("3"));
        questions->answer(MessageResult::Yes);
        form->addClient();
        QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM clientsnames WHERE parentid = 2")),
                 QStringLiteral("3"));

        // Client 3 is deleted only once the delete question is answered Yes.
        QVERIFY(clients().locate(QStringLiteral("id"), 3));
        questions->answer(MessageResult::Yes);
        form->deleteClient();
        QCOMPARE(questions->asked().last().text, translated(clientmessages::DeleteClientQuestion));
        QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM clientsnames WHERE id = 3")),
                 QStringLiteral("0"));
    }

    // Typing a fragment of a name or phone lists the clients found; one found becomes
    // current with its orders, and a double-click on an order asks the main window for it.
    void theSearchFindsAClientWithItsOrders()
    {
        form->SetMode(TClientsForm::ClientMode, TClientsForm::ChoosePurpose);
        form->show();
        // Any text in the box swaps the client list for the found list; 'енко' finds Андрусенко
        // and Петренко, ids 2 and 3 in name order.
        form->searchBox()->setText(QStringLiteral("енко"));
        QVERIFY(form->foundList()->isVisible());
        QVERIFY(!form->clientList()->isVisible());
        QCOMPARE(form->foundIds(), (QList<int>{2, 3}));
        form->searchBox()->clear();
        // Typed key by key, '050 12' matches '(050) 123-45-67' by its digits alone.
        QTest::keyClicks(form->searchBox(), "050 12");
        QCOMPARE(form->foundIds(), (QList<int>{2}));
        // Showing found entry 0 selects its group 2, fills the details and lists Андрусенко's two
        // orders.
        QVERIFY(form->showFound(0));
        QCOMPARE(groups().value(QStringLiteral("id")).toInt(), 2);
        QCOMPARE(form->nameEdit()->text(), QStringLiteral("Андрусенко"));
        QCOMPARE(form->orderList()->rowCount(), 2);
        // Order 102 of June is listed before 101 of May, its state 5 is shown as text, and dates
        // read day.month.year.
        QCOMPARE(form->orderList()->item(0, 0)->text(), QStringLiteral("102"));
        QCOMPARE(form->orderList()->item(0, 3)->text(), QStringLiteral("Виданий"));
        QCOMPARE(form->orderList()->item(1, 1)->text(), QStringLiteral("01.05.2024"));
        QSignalSpy requested(&desk->clients, &ClientsModule::orderRequested);
        // Row 1 is order 1; double-clicking it makes the module emit orderRequested with that
        // order's id.
        Q_EMIT form->orderList()->cellDoubleClicked(1, 0);
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.first().first().toInt(), 1);
        form->show();
        form->searchBox()->clear();
        QVERIFY(form->clientList()->isVisible());
        QVERIFY(!form->foundList()->isVisible());
    }

    // The clients are read between events once the window shows; a keystroke before that
    // reads the rest at once. Opened again, the window reads them again and finds a client
    // another desk added meanwhile.
    void theSearchAnswersWhileTheClientsAreRead()
    {
        ClientDirectory& directory = desk->clients.directory();
        form->SetMode(TClientsForm::ClientMode, TClientsForm::ChoosePurpose);
        form->show();
        // Showing the window only starts the reading; nothing is loaded yet.
        QVERIFY(!directory.isLoaded());
        QVERIFY(directory.isLoading());
        // A keystroke before the reading ends finishes it at once, so the search sees every
        // client.
        form->searchBox()->setText(QStringLiteral("енко"));
        QVERIFY(directory.isLoaded());
        QCOMPARE(form->foundIds(), (QList<int>{2, 3}));
        db->connection().execute(
            "INSERT INTO clientsnames (id, parentid, name) VALUES (4, 1, 'Авраменко')");
        form->hide();
        form->show();
        // Reopening reads again between events, so the test waits until Авраменко, first by name,
        // appears.
        QTRY_COMPARE(form->foundIds(), (QList<int>{4, 2, 3}));
        QVERIFY(!directory.isLoading());
    }

    // The group list paints each group's colour, white for none, and names it for
    // assistive technology.
    void theGroupListShowsTheColours()
    {
        form->SetMode(TClientsForm::ClientMode, TClientsForm::ChoosePurpose);
        form->show();
        // Waits until the window is on screen so the grab shows painted cells.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QAbstractItemModel* model = form->groupList()->model();
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("Постійні"));
        const QImage shot = form->groupList()->viewport()->grab().toImage();
        // Column 0 paints the colour: row 0 is group 1, white for its NULL colour, and row 1 is
        // group 2, green.
        const QRect white = form->groupList()->visualRect(model->index(0, 0));
        const QRect green = form->groupList()->visualRect(model->index(1, 0));
        QCOMPARE(QColor(shot.pixel(white.center())), QColor(Qt::white));
        QCOMPARE(QColor(shot.pixel(green.center())), QColor(0, 0xFF, 0));
    }
};

QTEST_MAIN(ClientsFormTest)
#include "clients_form_test.moc"
