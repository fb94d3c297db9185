// The top of the order card, driven as the front desk uses it: typing, Enter and PageDown,
// the check boxes and the buttons, against the test server.

#include "app/desk_data.h"
#include "app/main_form.h"
#include "catalogues/imei_part_form.h"
#include "catalogues/phones_form.h"
#include "catalogues/widgets/imei_check_mark.h"
#include "clients/clients_form.h"
#include "data/dataset.h"
#include "data/widgets/db_memo.h"
#include "locale/date_locale.h"
#include "locale/locales.h"
#include "orders/cycle_costs_form.h"
#include "orders/order_card_top_form.h"
#include "orders/widgets/order_card_page.h"
#include "settings/application_settings.h"
#include "support/test_server.h"
#include "ui/list_box_form.h"
#include "ui/scripted_questions.h"
#include "ui/skin_button.h"
#include "ui/tab_strip.h"
#include "ui/window_opener.h"
#include "users/db_user.h"
#include "users/session.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace mendora;

namespace {

const TDBUser::TRow Administrator{"1", "admin", "Адмін", "0", "323584"};

QString daysAgo(int days)
{
    return QDate::currentDate().addDays(-days).toString(Qt::ISODate);
}

} // namespace

class OrderCardTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScratchDatabase> db;
    std::unique_ptr<ScriptedQuestions> questions;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<DeskData> desk;
    TOrderCardTop* top = nullptr;

    Dataset& orders() { return *desk->orders.list(); }

    QByteArray stored(const char* sql) { return db->connection().queryValue(sql); }

    // The card of an order, with the focus in the client box.
    void openCard(int id)
    {
        QVERIFY(orders().locate(QStringLiteral("id"), id));
        form->SelectTab(TMainForm::CardTab);
        QVERIFY(form->isOrderCardShown());
        top->clientBox()->setFocus();
    }

    // A new order through "Прийняти", shown on the card.
    void acceptNewOrder()
    {
        questions->answer(MessageResult::Yes);
        Q_EMIT form->rowButton(TMainForm::AcceptButton)->clicked();
        QVERIFY(form->isOrderCardShown());
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

private Q_SLOTS:
    void init()
    {
        Locales().SetLanguageQuiet(1058);
        ApplicationSettings().CheckUncompletedDocuments = false;
        db = std::make_unique<test::ScratchDatabase>(false);
        Connection& c = db->connection();
        c.execute("INSERT INTO workers (id, name, login, active, userrole) VALUES "
                  "(1, 'Адмін', 'admin', 1, 323584)");
        c.execute("INSERT INTO clientscategorys (id, name, color) VALUES (1, 'Постійні', 32768)");
        c.execute("INSERT INTO clientsnames (id, parentid, name, contacts) VALUES "
                  "(1, 1, 'Іваненко Петро', '067 111 22 33')");
        c.execute("INSERT INTO devicename (id, idparent, name) VALUES (1, 0, 'Телефон'), "
                  "(2, 0, 'Планшет'), (3, 1, 'Nokia')");
        c.execute("INSERT INTO maindatabase (id, docnum, statemain, stateextended, client, "
                  "clntstate, contacts, devicetype, devicename, imei, daterec, daterep, mobilekit) "
                  "VALUES (1, 101, 2, 0, 'Іваненко Петро', 1, 'старі', 'Телефон', 'Samsung A52', "
                  "'356789012345678', '2026-12-01', '2026-12-03', 1), "
                  "(2, 102, 1, 0, 'Коваль Олена', 0, '050 000 00 00', 'Телефон', '', '', "
                  "'2026-12-05', NULL, 1)");
        c.execute("INSERT INTO mobilefaults (id, idmobilerepair, statemain, memos) VALUES "
                  "(10, 1, 2, 'перший'), (20, 2, 1, 'Подряпина на екрані')");
        questions = std::make_unique<ScriptedQuestions>();
        form = std::make_unique<TMainForm>(*questions);
        desk = std::make_unique<DeskData>(CurrentSession());
        form->bindData(*desk);
        desk->dm.Connect(db->params());
        desk->dm.OpenAfterLogin();
        CurrentUser().LoadFromRow(Administrator);
        form->ConfigureAfterLogin();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        top = form->cardPage()->top();
    }

    void cleanup()
    {
        top = nullptr;
        form.reset();
        desk.reset();
        questions.reset();
        db.reset();
        CurrentUser().Clear();
    }

    // The boxes show the order; the number and dates cannot be typed into; the client's
    // stored contacts stand read-only in place of the order's own when a group was picked.
    void theBoxesShowTheOrder()
    {
        openCard(1);
        QCOMPARE(top->clientBox()->text(), QStringLiteral("Іваненко Петро"));
        QCOMPARE(top->groupBox()->text(), QStringLiteral("Постійні"));
        QCOMPARE(top->modelBox()->text(), QStringLiteral("Samsung A52"));
        QCOMPARE(top->typeBox()->text(), QStringLiteral("Телефон"));
        QCOMPARE(top->imeiBox()->text(), QStringLiteral("356789012345678"));
        QCOMPARE(top->numberBox()->text(), QStringLiteral("101"));
        QCOMPARE(top->receivedBox()->text(), QStringLiteral("01.12.2026"));
        QCOMPARE(top->repairedBox()->text(), QStringLiteral("03.12.2026"));
        QCOMPARE(top->issuedBox()->text(), QString());
        for (QLineEdit* box :
             {top->numberBox(), top->receivedBox(), top->repairedBox(), top->issuedBox()})
            QVERIFY(box->isReadOnly());
        QCOMPARE(top->contactsBox()->text(), QStringLiteral("067 111 22 33"));
        QVERIFY(top->contactsBox()->isReadOnly());
        QVERIFY(top->smsButton()->isVisible());
        QVERIFY(top->smsButton()->isEnabled());

        // An order typed by hand keeps its own contacts, and they can be changed.
        form->SelectTab(TMainForm::ListTab);
        openCard(2);
        QCOMPARE(top->groupBox()->text(), QStringLiteral("Клієнт"));
        QVERIFY(!top->contactsBox()->isReadOnly());
        QCOMPARE(top->contactsBox()->text(), QStringLiteral("050 000 00 00"));
        top->contactsBox()->setFocus();
        top->contactsBox()->selectAll();
        QTest::keyClicks(top->contactsBox(), "063 222 33 44");
        form->SelectTab(TMainForm::ListTab);
        QCOMPARE(stored("SELECT contacts FROM maindatabase WHERE id = 2"),
                 QByteArray("063 222 33 44"));
        QCOMPARE(stored("SELECT contacts FROM maindatabase WHERE id = 1"), QByteArray("старі"));
    }

    // Enter walks the card from the client box to the declared faults and round again,
    // through the estimate, opening the faults sub-page for them. Enter with Shift, Ctrl or Alt is
    // not the walk's; Enter in the type box does nothing.
    void enterWalksTheCard()
    {
        // The estimate box of the faults sub-page's money panel.
        QWidget* estimate = form->cardPage()->cycleCosts()->estimateBox();
        openCard(1);
        form->SelectTab(TMainForm::RepairTab);
        top->clientBox()->setFocus();
        const QList<QWidget*> walk{top->contactsBox(),      top->modelBox(),
                                   top->imeiBox(),          top->batteryBox(),
                                   top->batterySerialBox(), top->backCoverBox(),
                                   top->memoryCardBox(),    top->memoryCardSerialBox(),
                                   top->chargerBox(),       top->userDataBox(),
                                   top->chargerSerialBox(), estimate,
                                   form->faultsMemo(),      top->clientBox()};
        for (QWidget* next : walk) {
            QWidget* from = QApplication::focusWidget();
            QTest::keyClick(from, from == estimate ? Qt::Key_Enter : Qt::Key_Return,
                            from == estimate ? Qt::KeypadModifier : Qt::NoModifier);
            QVERIFY2(QApplication::focusWidget() == next,
                     qPrintable(QStringLiteral("after %1: %2")
                                    .arg(from->objectName(),
                                         QApplication::focusWidget()
                                             ? QApplication::focusWidget()->objectName()
                                             : QStringLiteral("nothing"))));
            if (next == estimate)
                QCOMPARE(form->cardTabs()->activeNumber(), TMainForm::FaultsTab);
        }
        // Modified Enter stays where it is and leaves the text as it was.
        for (const Qt::KeyboardModifier held :
             {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
            QTest::keyClick(top->clientBox(), Qt::Key_Return, held);
            QCOMPARE(QApplication::focusWidget(), top->clientBox());
        }
        QCOMPARE(top->clientBox()->text(), QStringLiteral("Іваненко Петро"));
        top->typeBox()->setFocus();
        QTest::keyClick(top->typeBox(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), top->typeBox());
        // In the faults memo Shift+Enter is a line break.
        form->faultsMemo()->setFocus();
        form->faultsMemo()->moveCursor(QTextCursor::End);
        QTest::keyClick(form->faultsMemo(), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), form->faultsMemo());
        QTest::keyClick(form->faultsMemo(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), top->clientBox());
    }

    // Enter in the IMEI box before the model is known: an empty IMEI becomes "невідомий",
    // a typed one stays, and the focus asks for the model; with a model Enter walks on.
    void enterInTheImeiAsksForTheModel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("imei");
        QTest::addColumn<QString>("storedImei");
        QTest::addColumn<QString>("focus");
        QTest::newRow("empty IMEI, no model") << ""
                                              << ""
                                              << "невідомий"
                                              << "ModelBox";
        QTest::newRow("typed IMEI, no model") << ""
                                              << "35123"
                                              << "35123"
                                              << "ModelBox";
        QTest::newRow("letters are not taken") << ""
                                               << "35abc12345XYZ!!"
                                               << "3512345"
                                               << "ModelBox";
        QTest::newRow("empty IMEI, a model") << "Nokia 6350"
                                             << ""
                                             << ""
                                             << "BatteryBox";
    }

    void enterInTheImeiAsksForTheModel()
    {
        QFETCH(QString, model);
        QFETCH(QString, imei);
        QFETCH(QString, storedImei);
        QFETCH(QString, focus);
        acceptNewOrder();
        const QByteArray id = QByteArray::number(orders().value(QStringLiteral("id")).toInt());
        QCOMPARE(top->modelBox()->text(), QString());
        top->modelBox()->setFocus();
        QTest::keyClicks(top->modelBox(), model);
        top->imeiBox()->setFocus();
        QTest::keyClicks(top->imeiBox(), imei);
        QTest::keyClick(top->imeiBox(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(top->imeiBox()->text(), storedImei);
        form->SelectTab(TMainForm::ListTab);
        QCOMPARE(QString::fromUtf8(stored("SELECT imei FROM maindatabase WHERE id = " + id)),
                 storedImei);
    }

    // A full IMEI whose check digit is wrong is marked; a right one, or a shorter text, not.
    void aWrongCheckDigitIsMarked()
    {
        acceptNewOrder();
        for (const auto& [imei, marked] : {std::pair{"356789012345678", true},
                                           {"490154203237518", false},
                                           {"35678901234567", false}}) {
            top->imeiBox()->setFocus();
            top->imeiBox()->clear();
            QTest::keyClicks(top->imeiBox(), imei);
            QCOMPARE(top->imeiCheckMark()->isVisible(), marked);
        }
    }

    // The accessories are bits of the order; "дані користувача" also keeps one line
    // "Зберегти данні користувача" in the cycle's notes however often it is clicked.
    void theAccessoriesAndTheUserDataLine()
    {
        openCard(2);
        for (QCheckBox* box : {top->batteryBox(), top->chargerBox()})
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        QCOMPARE(stored("SELECT mobilekit FROM maindatabase WHERE id = 2"), QByteArray("19"));

        QCheckBox* userData = top->userDataBox();
        const QPoint tick(4, userData->height() / 2);
        const QByteArray notes = "SELECT memos FROM mobilefaults WHERE id = 20";
        QTest::mouseClick(userData, Qt::LeftButton, {}, tick);
        QCOMPARE(stored(notes), QByteArray("Подряпина на екрані\r\nЗберегти данні користувача"));
        QCOMPARE(stored("SELECT mobilekit FROM maindatabase WHERE id = 2"), QByteArray("51"));
        QTest::mouseClick(userData, Qt::LeftButton, {}, tick);
        QCOMPARE(stored(notes), QByteArray("Подряпина на екрані"));
        QTest::mouseClick(userData, Qt::LeftButton, {}, tick);
        QTest::keyClick(userData, Qt::Key_Space);
        QTest::keyClick(userData, Qt::Key_Space);
        QCOMPARE(stored(notes), QByteArray("Подряпина на екрані\r\nЗберегти данні користувача"));
        QVERIFY(userData->isChecked());

        // A line typed in another case counts as the same line.
        db->connection().execute(
            "UPDATE mobilefaults SET memos = 'зберегти ДАННІ користувача\r\nінше' WHERE id = 20");
        desk->orders.cycles()->refresh();
        QTest::mouseClick(userData, Qt::LeftButton, {}, tick);
        QCOMPARE(stored(notes), QByteArray("інше"));
        QTest::mouseClick(userData, Qt::LeftButton, {}, tick);
        QCOMPARE(stored(notes), QByteArray("інше\r\nЗберегти данні користувача"));
    }

    // The type list opens under the type box, as wide as box and button less a pixel, with
    // the types of the catalogue read again; the choice is posted.
    void theTypeListWritesTheType()
    {
        db->connection().execute("INSERT INTO devicename (id, idparent, name) VALUES "
                                 "(4, 0, 'Годинник')");
        openCard(2);
        TListBoxForm* list = form->listBoxForm();
        QTest::mouseClick(top->typeButton(), Qt::LeftButton);
        QVERIFY(list->isVisible());
        QAbstractItemModel* model = list->grid()->model();
        QStringList shown;
        for (int row = 0; row < model->rowCount(); ++row)
            shown << model->index(row, 0).data().toString();
        // In the table's order, which the server chooses.
        shown.sort();
        QCOMPARE(shown, (QStringList{"Годинник", "Планшет", "Телефон"}));
        QCOMPARE(list->width(), top->typeButton()->geometry().right() - top->typeBox()->x());
        QCOMPARE(list->pos(), top->typeBox()->mapToGlobal(QPoint(0, top->typeBox()->height())));
        QTest::mouseClick(list->grid()->viewport(), Qt::LeftButton, {},
                          list->grid()->visualRect(model->index(1, 0)).center());
        QVERIFY(!list->isVisible());
        const QString chosen = model->index(1, 0).data().toString();
        QCOMPARE(QString::fromUtf8(stored("SELECT devicetype FROM maindatabase WHERE id = 2")),
                 chosen);
        QVERIFY(!orders().isEditing());
        QCOMPARE(top->typeBox()->text(), chosen);
    }

    // The button beside the client box saves the order's client into the catalogue and says
    // with which card; pressed again it says the client is there already. Only users who
    // may edit the clients get it.
    void theSaveClientButtonPutsTheClientIntoTheCatalogue()
    {
        openCard(2);
        QToolButton* save = top->saveClientButton();
        QVERIFY(save->isVisible());
        QVERIFY(save->isEnabled());
        QVERIFY(!save->accessibleName().isEmpty());
        QVERIFY(save->geometry().left() >= top->clientBox()->geometry().right());
        QVERIFY(save->geometry().right() < top->contactsBox()->geometry().left());

        questions->answer(MessageResult::Ok);
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(questions->asked().size(), 1);
        QCOMPARE(questions->asked().at(0).text,
                 QStringLiteral("Клієнта \"Коваль Олена\" збережено в каталозі клієнтів з "
                                "карткою № 1"));
        QCOMPARE(questions->asked().at(0).kind, MessageKind::Information);
        QCOMPARE(stored("SELECT CONCAT(name, '|', contacts, '|', cardnumber) FROM clientsnames "
                        "WHERE name = 'Коваль Олена'"),
                 QByteArray("Коваль Олена|050 000 00 00|1"));
        QCOMPARE(stored("SELECT cardnumber FROM maindatabase WHERE id = 2"), QByteArray("1"));

        questions->answer(MessageResult::Ok);
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(questions->asked().at(1).text,
                 QStringLiteral("Клієнта цього замовлення вже записано до довідника з карткою "
                                "№ 1"));
        QCOMPARE(stored("SELECT COUNT(*) FROM clientsnames"), QByteArray("2"));

        // A technician may not edit the clients.
        form->SelectTab(TMainForm::ListTab);
        form->CloseForLogout();
        CurrentUser().LoadFromRow({"3", "tech", "Майстер", "0", "2"});
        form->ConfigureAfterLogin();
        form->show();
        openCard(1);
        QVERIFY(!save->isEnabled());
    }

    // The client's button (and PageDown in the client box) opens the clients window for a
    // client, the group's button only for the "Клієнт" row; both write the order's client
    // and group, and the card shows the client's stored contacts or the order's own again.
    void theClientsWindowPicksAndResetsTheClient()
    {
        auto* clients =
            qobject_cast<TClientsForm*>(form->windows()->window(QStringLiteral("ClientsForm")));
        QVERIFY(clients);
        openCard(2);
        QTest::keyClick(top->clientBox(), Qt::Key_PageDown);
        QVERIFY(clients->isVisible());
        QCOMPARE(clients->mode(), int(TClientsForm::ClientMode));
        QCOMPARE(clients->targetField(), top->groupBox());
        QCOMPARE(clients->orderClientField(), top->clientBox());
        clients->close();
        QTest::mouseClick(top->clientButton(), Qt::LeftButton);
        QVERIFY(clients->isVisible());
        QCOMPARE(clients->mode(), int(TClientsForm::ClientMode));
        clients->groupList()->setCurrentIndex(clients->groupList()->model()->index(0, 1));
        clients->chooseClient(0);
        QVERIFY(!clients->isVisible());
        QCOMPARE(stored("SELECT CONCAT(client, '|', clntstate) FROM maindatabase WHERE id = 2"),
                 QByteArray("Іваненко Петро|1"));
        QCOMPARE(top->clientBox()->text(), QStringLiteral("Іваненко Петро"));
        QCOMPARE(top->groupBox()->text(), QStringLiteral("Постійні"));
        QCOMPARE(top->contactsBox()->text(), QStringLiteral("067 111 22 33"));
        QVERIFY(top->contactsBox()->isReadOnly());

        QTest::mouseClick(top->groupButton(), Qt::LeftButton);
        QVERIFY(clients->isVisible());
        QCOMPARE(clients->mode(), int(TClientsForm::ClearOnlyMode));
        clients->chooseNone();
        QCOMPARE(stored("SELECT CONCAT(client, '|', clntstate) FROM maindatabase WHERE id = 2"),
                 QByteArray("|0"));
        QCOMPARE(top->groupBox()->text(), QStringLiteral("Клієнт"));
        QCOMPARE(top->contactsBox()->text(), QStringLiteral("050 000 00 00"));
        QVERIFY(!top->contactsBox()->isReadOnly());
    }

    // PageDown in the client, contacts, model and IMEI boxes is their button; Enter and
    // PageDown with a modifier, and PageDown elsewhere, open nothing.
    void pageDownOpensThePickers()
    {
        QStringList opened;
        // The clients window stands aside here; it has its own test above.
        top->openClientPick = [&](QWidget*) { opened << QStringLiteral("client"); };
        top->openDevicePicker = [&] { opened << QStringLiteral("model"); };
        top->openImeiList = [&] { opened << QStringLiteral("imei"); };
        top->openSms = [&](const QString&) { opened << QStringLiteral("sms"); };
        openCard(2);
        for (QLineEdit* box : {top->clientBox(), top->contactsBox(), top->modelBox(),
                               top->imeiBox(), top->typeBox(), top->batterySerialBox()}) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_PageDown);
            QTest::keyClick(box, Qt::Key_PageDown, Qt::ControlModifier);
        }
        QCOMPARE(opened, (QStringList{"client", "sms", "model", "imei"}));
    }

    // The add-to-catalogue button is offered when a typed device is left with a type, a brand
    // and a model: the model box narrows to 72 pixels beside it; otherwise it is 98 wide.
    void theAddButtonIsOfferedForAWholeDevice_data()
    {
        QTest::addColumn<bool>("type");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("offered");
        QTest::newRow("type, brand and model") << true << "Nokia 6350" << true;
        QTest::newRow("no space: no model") << true << "Nokia" << false;
        QTest::newRow("leading space: no brand") << true << " 6350" << false;
        QTest::newRow("no type") << false << "Nokia 6350" << false;
    }

    void theAddButtonIsOfferedForAWholeDevice()
    {
        QFETCH(bool, type);
        QFETCH(QString, model);
        QFETCH(bool, offered);
        openCard(2);
        // The order's type is "Телефон".
        top->typeBox()->setFocus();
        if (!type) {
            top->typeBox()->selectAll();
            QTest::keyClick(top->typeBox(), Qt::Key_Delete);
        }
        top->modelBox()->setFocus();
        QTest::keyClicks(top->modelBox(), model);
        top->imeiBox()->setFocus();
        QCOMPARE(top->addButton()->isVisible(), offered);
        QCOMPARE(top->modelBox()->width(), offered ? 72 : 98);
        if (!offered)
            return;
        QCOMPARE(top->addButton()->geometry().right(), top->modelBox()->x() + 98 - 1);
        // Another order hides it again.
        form->SelectTab(TMainForm::ListTab);
        openCard(1);
        QVERIFY(!top->addButton()->isVisible());
        QCOMPARE(top->modelBox()->width(), 98);
    }

    // Typing the IMEI of a new order identifies its model: one model of the prefix fills the
    // model box, several open the list at 15 digits; a model already there stays.
    void theImeiIdentifiesTheModel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("imei");
        QTest::addColumn<QString>("shownModel");
        QTest::addColumn<int>("listed");
        // What the IMEI button leaves: one model of the prefix is written, as typing does.
        QTest::addColumn<QString>("afterButton");
        QTest::newRow("one model") << ""
                                   << "351111000000001"
                                   << "Nokia 6350" << 0 << "Nokia 6350";
        QTest::newRow("six digits") << ""
                                    << "351111"
                                    << "Nokia 6350" << 0 << "Nokia 6350";
        QTest::newRow("several models") << ""
                                        << "352222000000002"
                                        << "" << 2 << "";
        QTest::newRow("a model already") << "Apple X"
                                         << "351111000000001"
                                         << "Apple X" << 0 << "Nokia 6350";
        QTest::newRow("a letter") << ""
                                  << "35111A000000001"
                                  << "" << 0 << "";
    }

    void theImeiIdentifiesTheModel()
    {
        QFETCH(QString, model);
        QFETCH(QString, imei);
        QFETCH(QString, shownModel);
        QFETCH(int, listed);
        QFETCH(QString, afterButton);
        Connection& c = db->connection();
        c.execute("INSERT INTO mobilecategorys (Id, Name) VALUES (1, 'Nokia'), (2, 'Sony')");
        c.execute("INSERT INTO mobilenames (id, pid, name) VALUES (1, 1, '6350'), (2, 1, '6300'), "
                  "(3, 2, 'K750')");
        c.execute("INSERT INTO mobileimeiparts (imeipart, pid) VALUES ('351111', 1), "
                  "('352222', 2), ('352222', 3)");
        acceptNewOrder();
        top->modelBox()->setFocus();
        QTest::keyClicks(top->modelBox(), model);
        top->imeiBox()->setFocus();
        QTest::keyClicks(top->imeiBox(), imei);
        QCOMPARE(top->modelBox()->text(), shownModel);
        TImeiPartForm* list = top->imeiList();
        QCOMPARE(list->isVisible(), listed > 0);
        if (listed) {
            QCOMPARE(list->list()->model()->rowCount(), listed);
            list->close();
        }
        // The IMEI button looks up whatever stands there.
        QTest::keyClick(top->imeiBox(), Qt::Key_PageDown);
        QVERIFY(list->isVisible());
        list->close();
        form->SelectTab(TMainForm::ListTab);
        QCOMPARE(orders().text(QStringLiteral("devicename")), afterButton);
    }

    // The add button puts a typed device into the catalogue and says so; a device that is
    // there already adds nothing and says nothing.
    void theAddButtonAddsToTheCatalogue()
    {
        openCard(2);
        top->modelBox()->setFocus();
        QTest::keyClicks(top->modelBox(), "Nokia 6350");
        top->imeiBox()->setFocus();
        QVERIFY(top->addButton()->isVisible());
        questions->answer(MessageResult::Ok);
        QTest::mouseClick(top->addButton(), Qt::LeftButton);
        QCOMPARE(questions->asked().size(), 1);
        QCOMPARE(questions->asked().last().text, QStringLiteral("Додано: 'Телефон Nokia 6350'"));
        QCOMPARE(questions->asked().last().kind, MessageKind::Information);
        QVERIFY(!top->addButton()->isVisible());
        QCOMPARE(top->modelBox()->width(), 98);
        QCOMPARE(stored("SELECT COUNT(*) FROM devicename WHERE name = '6350' AND idparent = 3"),
                 QByteArray("1"));

        top->modelBox()->setFocus();
        QTest::keyClick(top->modelBox(), Qt::Key_End);
        QTest::keyClick(top->modelBox(), Qt::Key_Space);
        QTest::keyClick(top->modelBox(), Qt::Key_Backspace);
        top->imeiBox()->setFocus();
        QVERIFY(top->addButton()->isVisible());
        QTest::mouseClick(top->addButton(), Qt::LeftButton);
        QCOMPARE(questions->asked().size(), 1);
        QCOMPARE(stored("SELECT COUNT(*) FROM devicename"), QByteArray("4"));
    }

    // PageDown in the model box drops the device picker under it; its choice is the order's
    // type and device name, posted.
    void theDevicePickerFillsTheDevice()
    {
        auto* picker =
            qobject_cast<TPhonesForm*>(form->windows()->window(QStringLiteral("PhonesForm")));
        QVERIFY(picker);
        openCard(2);
        top->modelBox()->setFocus();
        QTest::keyClick(top->modelBox(), Qt::Key_PageDown);
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->pos(), top->modelBox()->mapToGlobal(QPoint(0, top->modelBox()->height())));
        picker->close();
        top->applyPickedDevice(QStringLiteral("Планшет"), QStringLiteral("Lenovo"),
                               QStringLiteral("Tab M10"));
        QCOMPARE(
            stored("SELECT CONCAT(devicetype, '|', devicename) FROM maindatabase WHERE id = 2"),
            QByteArray("Планшет|Lenovo Tab M10"));
        QCOMPARE(top->modelBox()->text(), QStringLiteral("Lenovo Tab M10"));
    }

    // The history of the device: two earlier orders with the same IMEI, the last issued
    // repair under its works' guarantee; a click opens the last order. A new IMEI shows
    // nothing.
    void theDeviceHistoryLine()
    {
        Connection& c = db->connection();
        c.execute(
            QStringLiteral(
                "INSERT INTO maindatabase (id, docnum, statemain, client, imei, daterec, datecomp) "
                "VALUES (5, 95, 5, 'Іваненко Петро', '356789012345678', '%1', '%2'), "
                "(6, 98, 5, 'Іваненко Петро', '356789012345678', '%3', '%4')")
                .arg(daysAgo(120), daysAgo(110), daysAgo(40), daysAgo(30)));
        c.execute(QStringLiteral("INSERT INTO mobilefaults (id, idmobilerepair, statemain, "
                                 "dateissue) VALUES (50, 5, 5, '%1'), (60, 6, 5, '%2')")
                      .arg(daysAgo(110), daysAgo(30)));
        c.execute("INSERT INTO mobileworks (idmobilefaults, guarantytherm) VALUES "
                  "(50, 365), (60, 90), (60, 30)");
        orders().refresh();
        openCard(1);
        QPushButton* line = top->historyLine();
        QVERIFY(line->isVisible());
        const QString last =
            QDate::currentDate().addDays(-40).toString(QStringLiteral("dd.MM.yyyy"));
        // The earlier repair's year of guarantee outlasts the later repair's 90 days.
        const QString until =
            QDate::currentDate().addDays(255).toString(QStringLiteral("dd.MM.yyyy"));
        QCOMPARE(line->text(),
                 QStringLiteral("Був у ремонті 2 раз(и), останній — №98, %1, Виданий; "
                                "на гарантії до %2")
                     .arg(last, until));

        // The last repair's guarantee is over, the older one's still runs: the desk is told so.
        c.execute("UPDATE mobileworks SET guarantytherm = 0 WHERE idmobilefaults = 60");
        form->SelectTab(TMainForm::ListTab);
        openCard(1);
        QVERIFY(line->text().endsWith(QStringLiteral("на гарантії до ") + until));
        // Every guarantee is over: the latest end is told.
        c.execute("UPDATE mobileworks SET guarantytherm = 10");
        form->SelectTab(TMainForm::ListTab);
        openCard(1);
        QVERIFY(line->text().endsWith(
            QStringLiteral("гарантія закінчилась ") +
            QDate::currentDate().addDays(-20).toString(QStringLiteral("dd.MM.yyyy"))));

        QTest::mouseClick(line, Qt::LeftButton);
        QCOMPARE(orders().value(QStringLiteral("id")).toInt(), 6);
        QVERIFY(form->isOrderCardShown());
        QCOMPARE(top->numberBox()->text(), QStringLiteral("98"));
        // Seen from the later order, the device was in once before.
        QVERIFY(line->text().startsWith(QStringLiteral("Був у ремонті 2 раз(и), останній — №101")));

        // A new IMEI, typed into a new order, has no history; the known one shows it at once.
        form->SelectTab(TMainForm::ListTab);
        acceptNewOrder();
        QVERIFY(!line->isVisible());
        top->modelBox()->setFocus();
        QTest::keyClicks(top->modelBox(), "Samsung A52");
        top->imeiBox()->setFocus();
        QTest::keyClicks(top->imeiBox(), "359999999999999");
        QVERIFY(!line->isVisible());
        top->imeiBox()->clear();
        QTest::keyClicks(top->imeiBox(), "356789012345678");
        QVERIFY(line->isVisible());
        QVERIFY(line->text().startsWith(QStringLiteral("Був у ремонті 3 раз(и), останній — №101")));
    }

    // "Несправності" and "Роботи" beside the heading show the order's cycles and the current
    // cycle's works with the focus in their list.
    void theListButtonsShowTheFaultsAndTheWorks()
    {
        openCard(1);
        TOrderCardPage* page = form->cardPage();
        QVERIFY(page->faultsButton()->isVisible() && page->worksButton()->isVisible());
        QCOMPARE(page->worksButton()->accessibleName(), QStringLiteral("Роботи"));
        QTest::mouseClick(page->worksButton(), Qt::LeftButton);
        QCOMPARE(page->cardTabs()->activeNumber(), TOrderCardPage::RepairTab);
        QCOMPARE(QApplication::focusWidget(), page->worksGrid());
        QTest::mouseClick(page->faultsButton(), Qt::LeftButton);
        QCOMPARE(page->cardTabs()->activeNumber(), TOrderCardPage::FaultsTab);
        QCOMPARE(QApplication::focusWidget(), page->cycleGrid());
        // Neither stands over the heading.
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("CardHeading"))
                     ->geometry()
                     .intersects(page->faultsButton()->geometry()));
    }

    // The card's grids show their titles, give a part its whole name, and the cycles show the
    // order's parts status from its flags.
    void theCardGridsAreTitledWholeAndShowThePartsStatus()
    {
        Connection& c = db->connection();
        const QString longName =
            QStringLiteral("Дисплейний модуль з тачскріном Samsung Galaxy A52 SM-A525F чорний");
        c.execute(QStringLiteral("INSERT INTO sparepartsnames (id, name) VALUES (5, '%1')")
                      .arg(longName));
        c.execute("INSERT INTO mobilespareparts (idmobilefaults, idsparepartname, idjobber, "
                  "dateinstall, count, cost, costtotal) VALUES (10, 5, 1, '2026-12-02', 1, 900, "
                  "900)");
        // Parts ordered for the order.
        c.execute("UPDATE maindatabase SET stateextended = 32 | (1 << 8) WHERE id = 1");
        orders().refresh();
        openCard(1);
        TOrderCardPage* page = form->cardPage();
        QTableView* cycles = page->cycleGrid();
        QVERIFY(cycles->horizontalHeader()->isVisible());
        QCOMPARE(cycles->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Стан"));
        QCOMPARE(cycles->model()->headerData(3, Qt::Horizontal).toString(),
                 QStringLiteral("Вартість ремонту"));
        QCOMPARE(cycles->model()->index(0, 0).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Запчастини замовлені"));

        page->SelectTab(TOrderCardPage::PartsTab);
        QTableView* parts = page->partsGrid();
        QCOMPARE(parts->model()->headerData(2, Qt::Horizontal).toString(),
                 QStringLiteral("Запчастина"));
        QCOMPARE(parts->model()->index(0, 2).data().toString(), longName);
        QVERIFY2(parts->columnWidth(2) >= parts->fontMetrics().horizontalAdvance(longName),
                 qPrintable(QString::number(parts->columnWidth(2))));
        QCOMPARE(page->worksGrid()->model()->headerData(2, Qt::Horizontal).toString(),
                 QStringLiteral("Майстер"));
    }

    // Ctrl+Delete on an earlier cycle names it and its order, and deletes it with its works;
    // a cycle with parts from stock, and the latest cycle, which the order's state follows,
    // are refused with the reason.
    void ctrlDeleteOnACycleNamesItAndDeletesItsWorks()
    {
        Connection& c = db->connection();
        c.execute("UPDATE mobilefaults SET datereceive = '2026-12-04' WHERE id = 10");
        c.execute("INSERT INTO mobilefaults (id, idmobilerepair, statemain, datereceive) VALUES "
                  "(8, 1, 5, '2026-11-02'), (9, 1, 5, '2026-12-01')");
        c.execute("INSERT INTO mobileworks (idmobilefaults, costworks) VALUES (9, 50), (10, 20)");
        c.execute("INSERT INTO sparepartsnames (id, name) VALUES (5, 'Акумулятор')");
        c.execute("INSERT INTO mobilespareparts (idmobilefaults, idsparepartname, idjobber, "
                  "count) VALUES (8, 5, 1, 2)");
        openCard(1);
        Dataset& cycles = *desk->orders.cycles();
        QTableView* grid = form->cardPage()->cycleGrid();
        const QString day = DatesLocale().toString(QDate(2026, 12, 1), QLocale::ShortFormat);

        QVERIFY(cycles.locate(QStringLiteral("id"), 9));
        questions->answer(MessageResult::No);
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(questions->asked().size(), 1);
        QCOMPARE(questions->asked().at(0).text,
                 QStringLiteral("Видалити цикл ремонту від %1 замовлення № 101 разом з його "
                                "роботами?")
                     .arg(day));
        QCOMPARE(stored("SELECT COUNT(*) FROM mobilefaults WHERE id = 9"), QByteArray("1"));

        questions->answer(MessageResult::Yes);
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(stored("SELECT COUNT(*) FROM mobilefaults WHERE idmobilerepair = 1"),
                 QByteArray("2"));
        QCOMPARE(stored("SELECT COUNT(*) FROM mobileworks WHERE idmobilefaults = 9"),
                 QByteArray("0"));
        QCOMPARE(stored("SELECT COUNT(*) FROM mobileworks WHERE idmobilefaults = 10"),
                 QByteArray("1"));
        QCOMPARE(grid->model()->rowCount(), 2);

        // The cycle with the fitted parts stays, and so does the latest one.
        const struct
        {
            int cycle;
            QString said;
        } refusals[] = {{8, QStringLiteral("(2 шт.)")},
                        {10, QStringLiteral("Неможливо видалити останній цикл ремонту "
                                            "замовлення № 101")}};
        for (const auto& refusal : refusals) {
            QVERIFY(cycles.locate(QStringLiteral("id"), refusal.cycle));
            questions->answer(MessageResult::Ok);
            const qsizetype asked = questions->asked().size();
            QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
            QCOMPARE(questions->asked().size(), asked + 1);
            QVERIFY2(questions->asked().last().text.contains(refusal.said),
                     qPrintable(questions->asked().last().text));
        }
        QCOMPARE(stored("SELECT COUNT(*) FROM mobilefaults WHERE idmobilerepair = 1"),
                 QByteArray("2"));
    }
};

QTEST_MAIN(OrderCardTest)
#include "order_card_test.moc"
