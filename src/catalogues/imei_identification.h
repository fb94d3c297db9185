#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace mendora {

class Connection;
class Dataset;

namespace messages {
// The quiet mark beside the IMEI box for a 15-digit IMEI whose check digit is wrong.
inline constexpr QStringView ImeiCheckDigitWrong = u"Контрольна цифра IMEI не збігається";
} // namespace messages

// One model that an IMEI prefix names in the reference catalogue.
struct ImeiMatch
{
    QString manufacturer;
    QString model;

    // What the order's device name becomes: manufacturer, one space, model.
    QString deviceName() const { return manufacturer + u' ' + model; }
    bool operator==(const ImeiMatch&) const = default;
};

// The prefix an IMEI is looked up by: its first six characters, fewer when it is shorter.
QString ImeiPrefix(const QString& imei);

// The models whose prefix is the first six characters of `imei`, whatever those characters
// are (the IMEI button looks up any text), by manufacturer and model name.
QList<ImeiMatch> FindImeiMatches(Connection& connection, const QString& imei);

// Whether a change of the IMEI box looks the model up by itself: exactly 6 or exactly 15
// characters, all of them digits.
bool LooksUpImeiAutomatically(const QString& imei);

// The identification of an order's device from its IMEI: the matches of the IMEI's prefix;
// when exactly one model matches, the order (put into edit unless it is already being edited
// or inserted) gets it as its `devicename`. The order is not posted. Several matches or none
// write nothing.
QList<ImeiMatch> IdentifyByImei(Connection& connection, const QString& imei, Dataset& order);

// What the order card runs when its IMEI changes while the order is being edited: nothing
// unless the order has no device name yet and the IMEI is looked up automatically (see
// LooksUpImeiAutomatically); otherwise IdentifyByImei with the order's `imei`. Returns the
// matches, empty when nothing was looked up.
QList<ImeiMatch> IdentifyOrderDevice(Connection& connection, Dataset& order);

// True for 15 digits whose last one is not the Luhn check digit of the first 14 (a mistyped
// IMEI); any other text is not judged.
bool ImeiCheckDigitFails(const QString& imei);

} // namespace mendora
