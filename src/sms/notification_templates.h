#pragma once

#include <array>
#include <optional>
#include <QString>
#include <QStringView>
#include <QVariant>

namespace mendora {

class Connection;

// The message texts of the installation: keys Message1 to Message5 of the section
// "Notification Messages" of the company file (Mendora.ini next to the program).
struct TNotificationTemplates
{
    static constexpr int Count = 5;
    std::array<QString, Count> messages; // messages[0] is Message1

    const QString& message(int number) const { return messages.at(number - 1); }
};

// <program folder>/Mendora.ini
QString CompanyFilePath();
// A missing file or key gives empty texts. The file is read as UTF-8, or as Windows-1251
// when it is not valid UTF-8 (a file written by an older desk).
TNotificationTemplates ReadNotificationTemplates(const QString& companyFile = CompanyFilePath());
// Writes the five keys, keeping the rest of the file; line breaks of a text become blanks
// (a key holds one line). False when the file could not be written.
bool WriteNotificationTemplates(const TNotificationTemplates& templates,
                                const QString& companyFile = CompanyFilePath());

// The placeholders a template may hold, replaced in this order.
inline constexpr QStringView TemplatePlaceholders[] = {u"$devicetype", u"$devicename",
                                                       u"$costrepair", u"$costconfirm"};

// Which template an order's state and flags call for: 1 to 5; 0 for an empty text; nothing
// when the state is empty (the message is left as it was).
std::optional<int> TemplateNumber(const QVariant& state, const QVariant& flags);

// Cyrillic letters written in Latin letters (щ shch, ї yi; ъ and ь dropped); an upper-case
// letter gives its whole replacement in upper case. Other characters stay.
QString Transliterate(QStringView text);

// What the message of an order is made from: the order list's texts of its columns.
struct TSmsOrder
{
    QString id;
    QVariant state; // statemain
    QVariant flags; // stateextended
    QString deviceType;
    QString deviceName;
    QString costRepair; // cost3, the amount to pay
};

// The message text for the order; nothing when the text is to be left as it was. The device
// type falls back to the catalogue's first type (or "Телефон") and is transliterated; the
// current cycle's agreed cost is read for the new-cost template only.
std::optional<QString> PrepareSmsText(Connection& connection, const TSmsOrder& order,
                                      const TNotificationTemplates& templates);

} // namespace mendora
