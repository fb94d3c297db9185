/*
 * Identifies a device from its IMEI by looking up the IMEI's first six characters in a reference
 * catalogue of prefixes, models and manufacturers. A single match is written into the order's
 * devicename. IdentifyOrderDevice decides whether to look up automatically and then calls
 * IdentifyByImei, which calls FindImeiMatches. The Luhn check is separate and only reports a
 * mismatch.
 */
#include "catalogues/imei_identification.h"

#include "data/connection.h"
#include "data/dataset.h"

namespace mendora {

namespace {

const QString DeviceNameField = QStringLiteral("devicename");
const QString ImeiField = QStringLiteral("imei");

bool allDigits(const QString& text)
{
    // Only ASCII 0 to 9 count; an empty text passes, which the callers rule out by its length.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

QString ImeiPrefix(const QString& imei)
{
    return imei.left(6);
}

QList<ImeiMatch> FindImeiMatches(Connection& connection, const QString& imei)
{
    // Each prefix row points to a model by pid, and each model to its manufacturer by pid.
    const auto rows = connection.queryRows(
        QStringLiteral("SELECT d3.name AS manufacturer, d2.name AS model\n"
                       "FROM mobileimeiparts d1, mobilenames d2, mobilecategorys d3\n"
                       "WHERE ( d1.imeipart = :prefix ) AND ( d1.pid = d2.id ) AND "
                       "( d2.pid = d3.id )\nORDER BY d3.name, d2.name"),
        {{QStringLiteral("prefix"), ImeiPrefix(imei)}});
    QList<ImeiMatch> matches;
    matches.reserve(rows.size());
    for (const auto& row : rows)
        matches.append({connection.decode(row.value(0)), connection.decode(row.value(1))});
    return matches;
}

bool LooksUpImeiAutomatically(const QString& imei)
{
    return (imei.size() == 6 || imei.size() == 15) && allDigits(imei);
}

QList<ImeiMatch> IdentifyByImei(Connection& connection, const QString& imei, Dataset& order)
{
    QList<ImeiMatch> matches = FindImeiMatches(connection, imei);
    if (matches.size() == 1) {
        if (!order.isEditing())
            order.edit();
        order.setValue(DeviceNameField, matches.first().deviceName());
    }
    return matches;
}

QList<ImeiMatch> IdentifyOrderDevice(Connection& connection, Dataset& order)
{
    if (!order.isOpen() || !order.isEditing() || !order.text(DeviceNameField).isEmpty())
        return {};
    const QString imei = order.text(ImeiField);
    if (!LooksUpImeiAutomatically(imei))
        return {};
    return IdentifyByImei(connection, imei, order);
}

bool ImeiCheckDigitFails(const QString& imei)
{
    if (imei.size() != 15 || !allDigits(imei))
        return false;
    int sum = 0;
    for (int i = 0; i < 14; ++i) {
        int digit = imei.at(i).digitValue();
        // Every second digit, counting from index 0, is doubled and its digits summed: 7 becomes
        // 14, then 5.
        if (i % 2 == 1) {
            digit *= 2;
            if (digit > 9)
                digit -= 9;
        }
        sum += digit;
    }
    // The last % 10 turns 10 into 0: a sum of 52 needs 8, and a sum of 50 needs 0.
    const int check = (10 - sum % 10) % 10;
    return imei.at(14).digitValue() != check;
}

} // namespace mendora
