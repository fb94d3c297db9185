#include "orders/device_history.h"
#include "orders/order_card_entry.h"
#include "support/test_server.h"

#include <gtest/gtest.h>

using namespace mendora;

namespace {

const QString Line = QStringLiteral("Зберегти данні користувача");

} // namespace

// The user-data line is kept once: appended after the notes, removed where it stands.
TEST(UserDataLine, IsKeptOnceInTheNotes)
{
    const struct
    {
        const char* notes;
        bool wanted;
        const char* result;
    } cases[] = {
        {"", true, "Зберегти данні користувача"},
        {"", false, ""},
        {"подряпина", true, "подряпина\r\nЗберегти данні користувача"},
        // A break at the end is not doubled.
        {"подряпина\r\n", true, "подряпина\r\nЗберегти данні користувача"},
        {"подряпина\nбез чохла", true,
         "подряпина\nбез чохла"
         "\r\nЗберегти данні користувача"},
        // Present in another case: nothing to add; removed all the same.
        {"ЗБЕРЕГТИ ДАННІ КОРИСТУВАЧА\r\nінше", true, "ЗБЕРЕГТИ ДАННІ КОРИСТУВАЧА\r\nінше"},
        {"а\r\nзберегти данні користувача\r\nб", false, "а\r\nб"},
        // Only the first of two goes.
        {"Зберегти данні користувача\r\nЗберегти данні користувача", false,
         "Зберегти данні користувача"},
        // A line that only contains the text is another line.
        {"не Зберегти данні користувача", false, "не Зберегти данні користувача"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NotesWithLine(QString::fromUtf8(c.notes), Line, c.wanted),
                  QString::fromUtf8(c.result))
            << c.notes << " / " << c.wanted;
    }
    // Check, uncheck, check: one line.
    QString notes = QStringLiteral("подряпина");
    for (const bool wanted : {true, false, true, true})
        notes = NotesWithLine(notes, Line, wanted);
    EXPECT_EQ(notes, QStringLiteral("подряпина\r\nЗберегти данні користувача"));
}

TEST(DeviceHistory, AnImeiNamesADeviceWithSixCharactersAndADigit)
{
    EXPECT_TRUE(ImeiNamesDevice(QStringLiteral("356789012345678")));
    EXPECT_TRUE(ImeiNamesDevice(QStringLiteral(" SN12345 ")));
    EXPECT_FALSE(ImeiNamesDevice(QStringLiteral("невідомий")));
    EXPECT_FALSE(ImeiNamesDevice(QStringLiteral("35123")));
    EXPECT_FALSE(ImeiNamesDevice(QString()));
}

class DeviceHistoryTest : public ::testing::Test
{
protected:
    test::ScratchDatabase db{false};

    void SetUp() override
    {
        // Two clients of group 1 with a phone each, one client typed by hand with the same
        // name, and orders without an IMEI.
        db.connection().execute(
            "INSERT INTO maindatabase (id, docnum, statemain, client, clntstate, devicename, "
            "imei, daterec, datecomp) VALUES "
            "(1, 11, 5, 'Бондар', 1, 'Nokia G21', '', '2026-01-10', '2026-01-20'), "
            "(2, 12, 7, 'Бondar', 1, 'Nokia G21', '', '2026-02-10', '2026-02-15'), "
            "(3, 13, 4, 'Бондар', 1, 'Nokia G21', 'невідомий', '2026-03-10', NULL), "
            "(4, 14, 1, 'Бондар', 0, 'Nokia G21', '', '2026-04-10', NULL), "
            "(5, 15, 1, 'Бондар', 1, 'Apple iPhone 11', '', '2026-05-10', NULL), "
            "(6, 16, 1, 'Бондар', 1, 'Nokia G21', '', '2026-06-10', NULL)");
        // Order 1 issued (its cycle carries no issue date, the order does), works 30 and 60
        // days; order 3 has a cycle in repair.
        db.connection().execute("INSERT INTO mobilefaults (id, idmobilerepair, statemain, "
                                "dateissue) VALUES (10, 1, 5, NULL), (30, 3, 4, NULL)");
        db.connection().execute("INSERT INTO mobileworks (idmobilefaults, guarantytherm) VALUES "
                                "(10, 30), (10, 60), (30, 365)");
    }
};

// Without an IMEI the client picked from the catalogue and the device name find the device:
// orders typed by hand, of other clients or other devices do not count; the issue date of an
// old order stands in for the cycle's.
TEST_F(DeviceHistoryTest, APickedClientsDeviceIsFoundWithoutAnImei)
{
    const DeviceKey key{QStringLiteral("невідомий"), 1, QStringLiteral("Бондар"),
                        QStringLiteral("Nokia G21")};
    const DeviceHistory history = FindDeviceHistory(db.connection(), key, 6);
    EXPECT_EQ(history.count, 2);
    EXPECT_EQ(history.lastOrderId, 3);
    EXPECT_EQ(history.lastNumber, QStringLiteral("13"));
    EXPECT_EQ(history.lastReceived, QDate(2026, 3, 10));
    ASSERT_TRUE(history.guaranteeUntil.has_value());
    EXPECT_EQ(*history.guaranteeUntil, QDate(2026, 3, 21));
    EXPECT_EQ(DeviceHistoryText(history, QDate(2026, 3, 21)),
              QStringLiteral("Був у ремонті 2 раз(и), останній — №13, 10.03.2026, Завершений; "
                             "на гарантії до 21.03.2026"));
    EXPECT_TRUE(DeviceHistoryText(history, QDate(2026, 3, 22))
                    .endsWith(QStringLiteral("гарантія закінчилась 21.03.2026")));

    // Without a group, or without a device name, nothing is looked for.
    EXPECT_TRUE(FindDeviceHistory(db.connection(), {QString(), 0, key.client, key.deviceName}, 6)
                    .isEmpty());
    EXPECT_TRUE(
        FindDeviceHistory(db.connection(), {QString(), 1, key.client, QString()}, 6).isEmpty());
    EXPECT_EQ(DeviceHistoryText(DeviceHistory{}, QDate(2026, 1, 1)), QString());
}
