/*
 * Qt widget tests for the SMS send form, the log form, the status strip and the settings form.
 * They run against a scratch database and a fake portal. init() builds a new database, portal,
 * SmsModule and send form for each test, and cleanup() tears them down in reverse order. The
 * module reads the account and templates through lambdas, so a test can change the portal or the
 * templates after setup. Sending runs in the module's sender, so tests wait for its allFinished
 * signal before checking the database.
 */
#include "data/connection.h"
#include "settings/settings_store.h"
#include "settings/settings_test_support.h"
#include "sms/fake_portal.h"
#include "sms/send_sms_form.h"
#include "sms/sms_log_form.h"
#include "sms/sms_module.h"
#include "sms/sms_settings_form.h"
#include "sms/widgets/sms_status_strip.h"
#include "support/test_server.h"
#include "ui/scripted_questions.h"
#include "users/session.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

using namespace mendora;
using test::FakePortal;

// The fields below are built in init() and destroyed in cleanup() for every test. The form refers
// to the module, and the module to the database connection.
class SmsFormsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScratchDatabase> db;
    std::unique_ptr<FakePortal> portal;
    std::unique_ptr<SmsModule> sms;
    std::unique_ptr<TSendSmsForm> form;
    ScriptedQuestions questions;
    Session session;
    TNotificationTemplates templates;

    // Builds a send target for an order with a fixed number, device and cost of 300.00. The
    // last-notified text is set so the status label has something to show.
    TSmsOrderTarget order(int id, int state, int flags)
    {
        TSmsOrderTarget target;
        target.id = QString::number(id);
        target.contacts = QStringLiteral("+380501234567");
        target.order = {target.id,
                        state,
                        flags,
                        QStringLiteral("Смартфон"),
                        QStringLiteral("Nokia 3310"),
                        QStringLiteral("300.00")};
        target.lastNotified = QStringLiteral("01.12.2026");
        return target;
    }

    // Returns the raw datelastsms column, which is empty while the order has never been marked.
    QByteArray lastNotified(int id)
    {
        return db->connection().queryValue(
            QStringLiteral("SELECT datelastsms FROM maindatabase WHERE id = :id"),
            {{QStringLiteral("id"), id}});
    }

    // Waits for the sender's batch to end.
    bool waitForTheBatch()
    {
        // The spy is created before waiting, so a batch that ends during the wait is still caught.
        // It gives up after 30 seconds and returns false.
        QSignalSpy finished(&sms->sender(), &TMassSmsKyivstar::allFinished);
        return finished.wait(30000);
    }

private Q_SLOTS:
    void init()
    {
        db = std::make_unique<test::ScratchDatabase>(false);
        // Both orders share one number, which lets a test change a digit and compare the two.
        db->connection().execute(
            "INSERT INTO maindatabase (id, contacts) VALUES (1, '+380501234567'),"
            " (2, '+380501234567')");
        db->connection().execute("INSERT INTO mobilefaults (idmobilerepair, costconfirm)"
                                 " VALUES (1, 450)");
        portal = std::make_unique<FakePortal>();
        sms = std::make_unique<SmsModule>(db->connection(), session);
        // The lambda reads portal at call time, so changes a test makes to the fake portal reach
        // the next send.
        sms->account = [this] { return portal->account(); };
        templates.messages[0] = QStringLiteral("$devicetype $devicename gotovyi, $costrepair");
        templates.messages[2] = QStringLiteral("Nova vartist $costconfirm");
        sms->templates = [this] { return templates; };
        form = std::make_unique<TSendSmsForm>(*sms, questions);
    }

    void cleanup()
    {
        // The form goes first because it refers to the module, and the module refers to the
        // database connection.
        form.reset();
        sms.reset();
        portal.reset();
        db.reset();
    }

    void opensWithTheOrdersTemplateOrKeepsTheText()
    {
        // State 4 with flags 3 picks template 3. The cost of 450 stored for order 1 shows as
        // 450.00.
        form->ShowForOrder(order(1, 4, 3), QPoint(10, 20));
        QVERIFY(form->isVisible());
        QCOMPARE(form->pos(), QPoint(10, 20));
        QCOMPARE(form->numberBox()->text(), QStringLiteral("+380501234567"));
        QCOMPARE(form->messageBox()->toPlainText(), QStringLiteral("Nova vartist 450.00"));
        QVERIFY(form->statusLabel()->isVisibleTo(form.get()));
        QCOMPARE(form->statusLabel()->text(), QStringLiteral("Останнє повідомлення: 01.12.2026"));

        // An issued order has no template: the text is emptied.
        form->ShowForOrder(order(1, 5, 0), QPoint(10, 20));
        QCOMPARE(form->messageBox()->toPlainText(), QString());

        // From the card's contacts box only the number changes.
        form->messageBox()->setPlainText(QStringLiteral("Typed"));
        TSmsOrderTarget card = order(2, 4, 0);
        card.lastNotified.clear();
        form->ShowForNumber(card, QStringLiteral("+380671112233"), QPoint(0, 0));
        QCOMPARE(form->numberBox()->text(), QStringLiteral("+380671112233"));
        QCOMPARE(form->messageBox()->toPlainText(), QStringLiteral("Typed"));
        QVERIFY(form->statusLabel()->isVisibleTo(form.get()));

        // The clear button empties the number. The transliteration toggle starts on, and one click
        // turns it off.
        QTest::mouseClick(form->clearButton(), Qt::LeftButton);
        QCOMPARE(form->numberBox()->text(), QString());
        QCOMPARE(form->transliterationButton()->text(), QStringLiteral("Трансліт: увімк."));
        form->transliterationButton()->click();
        QCOMPARE(form->transliterationButton()->text(), QStringLiteral("Трансліт: вимк."));
    }

    void marksTheOrderOnlyWhenSentToItsOwnNumber()
    {
        form->ShowForOrder(order(1, 4, 0), QPoint(0, 0));
        QCOMPARE(form->messageBox()->toPlainText(),
                 QStringLiteral("Smartfon Nokia 3310 gotovyi, 300.00"));
        // Ctrl+Return sends just as the button does and hides the form.
        QTest::keyClick(form->messageBox(), Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(!form->isVisible());
        QVERIFY(waitForTheBatch());
        QCOMPARE(lastNotified(1), QDate::currentDate().toString(Qt::ISODate).toLatin1());

        // One digit changed: sent to the new number, the order stays unmarked.
        form->ShowForOrder(order(2, 4, 0), QPoint(0, 0));
        form->numberBox()->setText(QStringLiteral("+380501234568"));
        form->messageBox()->setPlainText(QStringLiteral("Ваш телефон готовий"));
        form->sendButton()->click();
        QVERIFY(waitForTheBatch());
        QCOMPARE(lastNotified(2), QByteArray());
        const QList<FakePortal::Request> requests = portal->requests();
        // The third request from the end is submitRecipients. In its parts, index 6 is the
        // recipients field and index 5 the message.
        QCOMPARE(requests.at(requests.size() - 3).parts.at(6).value, QByteArray("+380501234568"));
        // The transliteration was on: the text went in Latin letters.
        QCOMPARE(requests.at(requests.size() - 3).parts.at(5).value,
                 QByteArray("Vash telefon gotoviy"));
        QCOMPARE(portal->problems(), QStringList());
        // Both messages are logged as sent, each under its own order and the number it went to,
        // even though order 2 was not marked.
        QCOMPARE(db->connection().queryValue("SELECT GROUP_CONCAT(idmaindatabase, ':', phone,"
                                             " ':', result ORDER BY id) FROM smslog"),
                 QByteArray("1:+380501234567:1,2:+380501234568:1"));
    }

    void aFailedSendIsInTheLogAndCanBeSentAgain()
    {
        // A zero balance makes the portal refuse, so order 1 is logged with the balance failure
        // and not marked.
        portal->balance = "0.00";
        form->ShowForOrder(order(1, 4, 0), QPoint(0, 0));
        form->sendButton()->click();
        QVERIFY(waitForTheBatch());
        QCOMPARE(lastNotified(1), QByteArray());

        TSmsLogForm log;
        const TSmsOrderTarget target = order(1, 4, 0);
        // The log form takes its target through a lambda. Send-again can use it to send again to
        // the same order.
        log.bind(*sms, db->connection(), questions, [target] { return target; });
        log.refresh();
        QCOMPARE(log.table()->rowCount(), 1);
        QCOMPARE(log.table()->item(0, 3)->text(),
                 QStringLiteral("На рахунку немає коштів для розсилки"));

        portal->balance = "12.50";
        log.table()->selectRow(0);
        QVERIFY(log.sendAgainButton()->isEnabled());
        log.sendAgainButton()->click();
        QVERIFY(waitForTheBatch());
        QCOMPARE(lastNotified(1), QDate::currentDate().toString(Qt::ISODate).toLatin1());
        // The log followed the new message by itself.
        QTRY_COMPARE(log.table()->rowCount(), 2);
        // Row 0 is the newest message, so after sending again it shows the success text.
        QCOMPARE(log.table()->item(0, 3)->text(), QStringLiteral("Надіслано"));
    }

    void refusesAMessageWithoutNumberOrText()
    {
        form->ShowForOrder(order(1, 5, 0), QPoint(0, 0));
        // The scripted answer confirms the warning about the empty text. The form stays open and
        // the sender never starts.
        questions.answer(MessageResult::Ok);
        form->sendButton()->click();
        QCOMPARE(questions.asked().last().text, QStringLiteral("Введіть текст повідомлення"));
        QVERIFY(form->isVisible());
        QCOMPARE(sms->sender().isStarted(), false);
    }

    void closingWhileSendingAsksAndCancels()
    {
        // Holding the second request for two seconds keeps the sender busy while the test asks
        // about exiting.
        portal->slowRequest = 2;
        portal->slowMilliseconds = 2000;
        TSmsStatusStrip strip;
        strip.bind(sms->sender());
        sms->confirmStop = [this] { return ConfirmStopSending(questions); };
        form->ShowForOrder(order(1, 4, 0), QPoint(0, 0));
        form->sendButton()->click();
        QVERIFY(!strip.isHidden());
        QCOMPARE(strip.phoneLabel()->text(), QStringLiteral("+380501234567"));
        QCOMPARE(strip.countLabel()->text(), QStringLiteral("1"));
        QTRY_VERIFY(sms->sender().Busy());

        // With Cancel, mayExit refuses and the send goes on. With Ok, mayExit stops the sender,
        // and the order is never marked because the exchange was cut off.
        questions.answer(MessageResult::Cancel);
        QVERIFY(!sms->mayExit());
        QCOMPARE(questions.asked().last().text,
                 QStringLiteral("Є повідомлення в процесі відправки. \n"
                                "Перервати відправку та вийти з програми?"));
        QVERIFY(sms->sender().Busy());

        questions.answer(MessageResult::Ok);
        QVERIFY(sms->mayExit());
        QVERIFY(!sms->sender().isStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!sms->sender().Busy(), 10000);
        QCOMPARE(lastNotified(1), QByteArray());
    }

    void settingsKeepThePasswordProtectedAndTheTemplatesInTheCompanyFile()
    {
        ScratchSettings settings;
        auto store = settings.open();
        const QString companyFile = settings.folder() + QStringLiteral("/Mendora.ini");
        // The account goes to the settings store and the templates to the company file, through
        // the four read/write lambdas.
        SmsSettingsStorage storage{
            [&] { return ReadSmsAccount(*store); },
            [&](const SmsAccount& account) { return WriteSmsAccount(*store, account); },
            [&] { return ReadNotificationTemplates(companyFile); },
            [&](const TNotificationTemplates& t) {
                return WriteNotificationTemplates(t, companyFile);
            }};
        TSmsSettingsForm window(storage, questions);
        window.field(TSmsSettingsForm::UserName)->setText(QStringLiteral("dealer"));
        window.passwordBox()->setText(QStringLiteral("s3cret"));
        window.field(TSmsSettingsForm::SenderNumber)->setText(QStringLiteral("MyShop 1"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        window.templateBox(2)->setFocus();
        QTRY_VERIFY(window.templateBox(2)->hasFocus());
        window.templateBox(2)->setText(QStringLiteral("Ne vykonano: "));
        window.placeholderList()->setCurrentRow(1);
        // Activating the second placeholder inserts it into the template box that has focus, which
        // is why the focus is set and waited for first.
        Q_EMIT window.placeholderList()->itemActivated(window.placeholderList()->currentItem());
        QCOMPARE(window.templateBox(2)->text(), QStringLiteral("Ne vykonano: $devicename"));
        questions.answer(MessageResult::Ok);
        // Saving asks a question, and the scripted Ok answers it.
        QVERIFY(window.save());

        // The password is read back through readSecret and does not appear in the settings file's
        // content.
        QVERIFY(!settings.fileContent().contains("s3cret"));
        QCOMPARE(settings.open()->readSecret(QStringLiteral("Sms"), QStringLiteral("Password"), {}),
                 QStringLiteral("s3cret"));
        QCOMPARE(ReadNotificationTemplates(companyFile).message(2),
                 QStringLiteral("Ne vykonano: $devicename"));
        // Saved again with the password box left empty: the password stays.
        QCOMPARE(window.passwordBox()->text(), QString());
        questions.answer(MessageResult::Ok);
        QVERIFY(window.save());
        QCOMPARE(ReadSmsAccount(*settings.open()).password, QStringLiteral("s3cret"));
        QCOMPARE(ReadSmsAccount(*settings.open()).senderNumber, QStringLiteral("MyShop 1"));
    }
};

QTEST_MAIN(SmsFormsTest)
#include "sms_forms_test.moc"
