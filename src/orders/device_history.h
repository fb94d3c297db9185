#pragma once

#include <optional>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>

namespace mendora {

class Connection;

namespace messages {
// The device history line of the order card: how often the device was in, the last order
// (number, date, state) and the guarantee of its last issued repair.
inline constexpr QStringView DeviceHistoryLine = u"Був у ремонті %d раз(и), останній — №%s, %s, %s";
inline constexpr QStringView DeviceUnderGuarantee = u"на гарантії до %s";
inline constexpr QStringView DeviceGuaranteeEnded = u"гарантія закінчилась %s";
} // namespace messages

// What the card knows of a device from earlier orders.
struct DeviceHistory
{
    int count = 0;
    int lastOrderId = 0;
    QString lastNumber;
    QDate lastReceived;
    int lastState = 0;
    // The guarantee of the latest issued repair whose works carry guarantee days: the last day
    // it covers. None when no issued repair had any.
    std::optional<QDate> guaranteeUntil;

    bool isEmpty() const { return count == 0; }
    bool isUnderGuarantee(const QDate& today) const
    {
        return guaranteeUntil && *guaranteeUntil >= today;
    }
};

// What identifies the device of an order: its IMEI when it names one (at least six
// characters with a digit among them, so "невідомий" and the like name none), otherwise the
// client picked from the catalogue (group and name) with the order's device name.
struct DeviceKey
{
    QString imei;
    int clientGroup = 0;
    QString client;
    QString deviceName;
};

// Whether an IMEI text names a device for the history.
bool ImeiNamesDevice(const QString& imei);

// The earlier orders of the device other than `orderId`: their count, the latest by date of
// receipt, and the guarantee of the latest issued repair (its issue date plus the longest
// guarantee of its works, in days). Empty when the key names no device.
DeviceHistory FindDeviceHistory(Connection& connection, const DeviceKey& key, int orderId);

// The line the card shows, translated; empty for an empty history.
QString DeviceHistoryText(const DeviceHistory& history, const QDate& today);

// The name of an order state (Прийнятий, В ремонті, ...), translated.
QString OrderStateName(int state);

// The messages above and the state names, for the catalogue.
QList<QStringView> DeviceHistoryMessages();

} // namespace mendora
