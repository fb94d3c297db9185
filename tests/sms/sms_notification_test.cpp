/*
 * Tests of how an order's state and flags choose an SMS template, how Cyrillic text is turned into
 * Latin letters, how the company file's notification section is read and written, how placeholders
 * are filled from the database, and how sent messages are logged against orders. The database
 * tests run on a scratch database: they insert rows with SQL and read them back through the
 * functions under test. The results are written in Latin letters because PrepareSmsText passes
 * device names through Transliterate.
 */
#include "data/connection.h"
#include "sms/notification_templates.h"
#include "sms/sms_log.h"
#include "support/test_server.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

using namespace mendora;

TEST(SmsTemplates, TheOrdersStateAndFlagsChooseTheTemplate)
{
    struct Case
    {
        // QVariant fields let a case leave the state or the flags null, as an order read from the
        // database can have them.
        QVariant state;
        QVariant flags;
        // nullopt means no number could be chosen because the state is null. 0 means a known state
        // that has no template.
        std::optional<int> number;
    };
    // With state 4, flag 8 or 4 gives 2, flag 2 beats flag 1, so flags 3 give 3, flag 1 alone
    // gives 4, and no known flag gives 1. State 7 gives 5. Other states, and state 4 with null
    // flags, give 0.
    const Case cases[] = {
        {4, 8, 2}, {4, 4, 2}, {4, 2, 3},  {4, 3, 3}, // a new cost comes before the guarantee
        {4, 1, 4}, {4, 0, 1}, {4, 16, 1}, {4, QVariant(), 0}, // no flags at all: no template
        {7, 2, 5}, {5, 0, 0}, {1, 0, 0},  {2, 8, 0},          {QVariant(), 4, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TemplateNumber(c.state, c.flags), c.number)
            << c.state.toString().toStdString() << '/' << c.flags.toString().toStdString();
}

TEST(SmsTemplates, TransliteratesCyrillicLetterByLetter)
{
    // An upper-case letter becomes an upper-case group of letters. The apostrophe is kept, the
    // hard sign is dropped, and letters missing from the table pass through unchanged.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"Смартфон", u"Smartfon"},
        {u"Щітка", u"SHCHitka"},
        {u"Їжак з'їв ЮШКУ", u"YIzhak z'yiv YUSHKU"},
        {u"Подъезд, мышь, Ёлка, эхо", u"Podezd, mysh, YOlka, eho"},
        {u"Євген і ґанок 5", u"Єvgen i ґanok 5"}, // є and ґ are not in the table
    };
    for (const auto& [cyrillic, latin] : cases)
        EXPECT_EQ(Transliterate(QString::fromUtf16(cyrillic)), QString::fromUtf16(latin));
}

TEST(SmsTemplates, CompanyFileKeepsTheOtherSectionsAndReadsOldDesksFiles)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Mendora.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Windows-1251, as an older desk wrote it.
    file.write("[Company Information]\r\nName=\xD1\xE5\xF0\xE2\xB3\xF1\r\n"
               "[Notification Messages]\r\nMessage1=\xC3\xEE\xF2\xEE\xE2\xEE $devicetype\r\n"
               "Other=1\r\n");
    file.close();
    TNotificationTemplates read = ReadNotificationTemplates(path);
    EXPECT_EQ(read.message(1), QStringLiteral("Готово $devicetype"));
    // message() is numbered from 1, so message(2) reads messages[1]. A key missing from the file
    // gives an empty string.
    EXPECT_EQ(read.message(2), QString());

    // The line break shows that a template is written on one line, with the newline turned into a
    // space.
    read.messages[1] = QStringLiteral("Ремонт не виконано,\nзаберіть $devicename");
    ASSERT_TRUE(WriteNotificationTemplates(read, path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is written back as UTF-8 with plain \n line ends. All five Message keys appear in
    // order, and the other section and the unknown Other key survive.
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              QStringLiteral("[Company Information]\nName=Сервіс\n[Notification Messages]\n"
                             "Message1=Готово $devicetype\n"
                             "Message2=Ремонт не виконано, заберіть $devicename\n"
                             "Message3=\nMessage4=\nMessage5=\nOther=1\n"));
    // Writing into a folder that does not exist fails and returns false.
    EXPECT_FALSE(WriteNotificationTemplates(read, folder.filePath(QStringLiteral("no/such/file"))));
}

TEST(SmsTemplates, FillsThePlaceholdersFromTheOrder)
{
    test::ScratchDatabase db(false);
    Connection& c = db.connection();
    // Order 9 has two agreed costs. The template for a new cost uses 250.50, the one from the
    // second row.
    c.execute(
        "INSERT INTO mobilefaults (idmobilerepair, costconfirm) VALUES (9, 100), (9, 250.50)");
    TNotificationTemplates templates;
    templates.messages[0] = QStringLiteral("Vash $devicetype $devicename gotovyi, $costrepair grn");
    templates.messages[2] =
        QStringLiteral("$devicetype: nova vartist $costconfirm, bulo $costrepair");
    templates.messages[4] = QStringLiteral("Borg $costrepair");

    // The fields are the order id, state, flags, device type, device name and repair cost. State 4
    // with flags 0 picks template 1, messages[0].
    TSmsOrder order{
        QStringLiteral("9"),     4, 0, QStringLiteral("Смартфон"), QStringLiteral("Nokia 3310"),
        QStringLiteral("300.00")};
    EXPECT_EQ(PrepareSmsText(c, order, templates),
              QStringLiteral("Vash Smartfon Nokia 3310 gotovyi, 300.00 grn"));
    // The agreed cost of the order's current (latest) cycle, for the new-cost template.
    order.flags = 3;
    EXPECT_EQ(PrepareSmsText(c, order, templates),
              QStringLiteral("Smartfon: nova vartist 250.50, bulo 300.00"));
    order.state = 7;
    EXPECT_EQ(PrepareSmsText(c, order, templates), QStringLiteral("Borg 300.00"));
    // State 5 gives template 0: an empty text, not nullopt. A null state gives nullopt.
    order.state = 5;
    EXPECT_EQ(PrepareSmsText(c, order, templates), QString());
    order.state = QVariant();
    EXPECT_EQ(PrepareSmsText(c, order, templates), std::nullopt);

    // Without a device type: the catalogue's first type, or "Телефон" when it is empty.
    order = TSmsOrder{QStringLiteral("9"), 4, 0, {}, QStringLiteral("X"), QStringLiteral("1")};
    // The catalogue is still empty, so the fallback type is used, shown in Latin letters.
    EXPECT_EQ(PrepareSmsText(c, order, templates), QStringLiteral("Vash Telefon X gotovyi, 1 grn"));
    c.execute(
        "INSERT INTO devicename (id, idparent, name) VALUES (5, 0, 'Щітка'), (3, 0, 'Планшет')");
    EXPECT_EQ(PrepareSmsText(c, order, templates),
              QStringLiteral("Vash Planshet X gotovyi, 1 grn"));
}

// Each case records one message and then checks two things: whether the order's last-SMS date was
// set to today, and the single log row read back for the order behind sourceOrderId.
TEST(SmsLog, RecordsEachMessageAndMarksOnlyTheConfirmedOnesToTheOrdersNumber)
{
    test::ScratchDatabase db(false);
    Connection& c = db.connection();
    c.execute(
        "INSERT INTO maindatabase (id, contacts) VALUES (1, '0501'), (2, '0502'), (3, '0503')");
    c.execute("INSERT INTO workers (id, name) VALUES (4, 'Оксана')");
    struct Case
    {
        const char* what;
        QString orderId;
        QString sourceOrderId;
        bool result;
        QString failure;
        bool marked;
    };
    // Only a sent message whose orderId is set marks the order. An empty orderId means the number
    // was edited by hand, and the message is still logged under sourceOrderId. Failed messages are
    // logged with their failure text.
    const Case cases[] = {
        {"sent to the order's number", "1", "1", true, {}, true},
        {"sent to a number changed by hand", "", "2", true, {}, false},
        {"refused by the portal", "3", "3", false, QStringLiteral("Портал оператора не відповів"),
         false},
    };
    for (const Case& each : cases) {
        TShortMessage m;
        m.orderId = each.orderId;
        m.sourceOrderId = each.sourceOrderId;
        m.senderWorkerId = 4;
        m.phoneNumber = QStringLiteral("+38 050 ") + each.sourceOrderId;
        m.text = QStringLiteral("Ваш телефон готовий");
        m.result = each.result;
        m.failure = each.failure;
        m.after.balance = 12.25;
        RecordSentMessage(c, m);

        const int order = each.sourceOrderId.toInt();
        EXPECT_EQ(
            c.queryValue(QStringLiteral("SELECT datelastsms FROM maindatabase WHERE id = :id"),
                         {{QStringLiteral("id"), order}}),
            each.marked ? QDate::currentDate().toString(Qt::ISODate).toLatin1() : QByteArray())
            << each.what;
        const QList<SmsLogEntry> log = OrderSmsLog(c, order);
        ASSERT_EQ(log.size(), 1) << each.what;
        EXPECT_EQ(log[0].phoneNumber, m.phoneNumber);
        EXPECT_EQ(log[0].text, m.text);
        EXPECT_EQ(log[0].result, each.result);
        EXPECT_EQ(log[0].failure, each.failure);
        EXPECT_DOUBLE_EQ(log[0].balanceAfter, 12.25);
        EXPECT_EQ(log[0].workerName, QStringLiteral("Оксана"));
        EXPECT_EQ(log[0].sent.date(), QDate::currentDate());
    }

    // A message of no order (from the command line) leaves no trace.
    TShortMessage loose;
    loose.phoneNumber = QStringLiteral("0509");
    loose.result = true;
    RecordSentMessage(c, loose);
    EXPECT_EQ(c.queryValue("SELECT COUNT(*) FROM smslog"), "3");
}
