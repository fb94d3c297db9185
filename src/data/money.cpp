/*
 * Converts money between text and exact kopecks. parsePlain reads the server's plain form.
 * parseTyped first rewrites what a user typed under a locale into that form, and fitsColumn then
 * holds it to the range of a money column. Output goes through moneyToSqlText, which moneyText
 * localises. moneyOf reads a Money from any QVariant a cell or parameter holds, and
 * registerMoneyType installs the QVariant converters once.
 */
#include "data/money.h"

#include "data/conversion_error.h"
#include "data/data_messages.h"

#include <cmath>
#include <QVariant>

namespace mendora {

namespace {

// Digits with at most one decimal point '.', an optional leading '-'.
std::optional<Money> parsePlain(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (text.front() == u'-') {
        negative = true;
        text = text.mid(1);
    }
    const qsizetype point = text.indexOf(u'.');
    const QStringView whole = point < 0 ? text : text.left(point);
    const QStringView fraction = point < 0 ? QStringView() : text.mid(point + 1);
    // Refuses "." or "-" alone, more than two decimals and more than 16 whole digits; at 16 digits
    // the value times 100 stays far below the qint64 limit, so the arithmetic below cannot
    // overflow.
    if ((whole.isEmpty() && fraction.isEmpty()) || fraction.size() > 2 || whole.size() > 16)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : whole) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    qint64 cents = 0;
    // A missing second decimal counts as zero: "-3.1" gives 3 and 10 cents, so -310 kopecks; "5."
    // gives 500 and ".5" gives 50.
    for (qsizetype i = 0; i < 2; ++i) {
        const QChar c = i < fraction.size() ? fraction[i] : QChar(u'0');
        if (c < u'0' || c > u'9')
            return std::nullopt;
        cents = cents * 10 + (c.unicode() - u'0');
    }
    const qint64 kopecks = value * 100 + cents;
    return Money::fromKopecks(negative ? -kopecks : kopecks);
}

QString withoutBlanks(const QString& text, const QLocale& locale)
{
    QString plain;
    plain.reserve(text.size());
    const QString group = locale.groupSeparator();
    for (const QChar c : text) {
        // A point or comma group separator is kept here because it may be the decimal separator;
        // parseTyped decides that.
        if (c.isSpace() || (group.size() == 1 && c == group.front() && c != u'.' && c != u','))
            continue;
        plain += c;
    }
    return plain;
}

} // namespace

std::optional<Money> moneyFromSqlText(QStringView text)
{
    return parsePlain(text.trimmed());
}

QString moneyToSqlText(Money amount)
{
    const qint64 k = amount.kopecks();
    // The sign is written apart from the absolute value, so -5 kopecks gives "-0.05" and 12345
    // gives "123.45".
    const qint64 a = k < 0 ? -k : k;
    return QStringLiteral("%1%2.%3")
        .arg(k < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

namespace {

// An amount as typed, before the column's limit is applied.
std::optional<Money> parseTyped(const QString& text, const QLocale& locale)
{
    QString plain = withoutBlanks(text, locale);
    const QString decimal = locale.decimalPoint();
    // A group separator that is a point or a comma is dropped where the decimal separator is
    // present too ("1,234.50" in English).
    const QString group = locale.groupSeparator();
    // With a comma decimal and a point group, "1.234,50" loses its point here, and then its comma
    // becomes the point: "1234.50".
    if ((group == u"." || group == u",") && group != decimal && plain.contains(decimal))
        plain.remove(group);
    if (decimal.size() == 1 && decimal != u".")
        plain.replace(decimal.front(), u'.');
    // A comma typed where the locale writes a point.
    if (plain.count(u',') == 1 && !plain.contains(u'.'))
        plain.replace(u',', u'.');
    if (plain.startsWith(locale.negativeSign()) && locale.negativeSign() != u"-")
        plain.replace(0, locale.negativeSign().size(), QStringLiteral("-"));
    return parsePlain(plain);
}

bool fitsColumn(Money amount)
{
    // Tests both the amount and its negation, so the allowed range runs from minus to plus
    // MaxColumnAmount.
    return amount <= MaxColumnAmount && Money() - amount <= MaxColumnAmount;
}

} // namespace

std::optional<Money> parseMoneyText(const QString& text, const QLocale& locale)
{
    const std::optional<Money> amount = parseTyped(text, locale);
    return amount && fitsColumn(*amount) ? amount : std::nullopt;
}

QString amountTooLargeMessage(const QString& text, const QLocale& locale)
{
    const std::optional<Money> amount = parseTyped(text, locale);
    // Parses again without the limit; text that is no amount, or one that fits, has no such
    // message.
    if (!amount || fitsColumn(*amount))
        return {};
    return DataText(datamessages::AmountTooLarge)
        .arg(text.trimmed(), locale.toString(double(MaxColumnAmount.kopecks()) / 100, 'f', 2));
}

void throwMoneyOverflow()
{
    throw ConversionError(DataText(datamessages::AmountOutOfRange));
}

QString moneyText(Money amount, const QLocale& locale)
{
    QString text = moneyToSqlText(amount);
    const QString decimal = locale.decimalPoint();
    // The server form has no group separators, so only its point is swapped.
    text.replace(u'.', decimal.isEmpty() ? QStringLiteral(".") : decimal);
    return text;
}

std::optional<qint64> parseCountText(const QString& text, const QLocale& locale)
{
    const QString plain = withoutBlanks(text, locale);
    // "1 200" becomes "1200"; more than 12 characters is refused before toLongLong reads it.
    if (plain.isEmpty() || plain.size() > 12)
        return std::nullopt;
    bool ok = false;
    const qint64 value = plain.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

Money moneyOf(const QVariant& value)
{
    registerMoneyType();
    if (!value.isValid() || value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Whole numbers are hryvnias, so 12 gives 1200 kopecks; fromHryvnias throws
        // ConversionError past the qint64 range.
        return Money::fromHryvnias(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // Floating point is rounded to the nearest kopeck: 12.5 gives 1250.
        return Money::fromKopecks(std::llround(value.toDouble() * 100));
    default:
        break;
    }
    QString text = value.toString().trimmed();
    if (text.isEmpty())
        return {};
    // A comma decimal is accepted, so "12,50" gives 1250 kopecks; other text throws.
    text.replace(u',', u'.');
    const std::optional<Money> amount = moneyFromSqlText(text);
    if (!amount)
        throw ConversionError(DataText(datamessages::NotAnAmount).arg(value.toString()));
    return *amount;
}

void registerMoneyType()
{
    // A function-local static is initialised once, even under concurrent first calls.
    static const bool registered = [] {
        QMetaType::registerConverter<Money, double>(
            [](const Money& amount) { return double(amount.kopecks()) / 100; });
        QMetaType::registerConverter<Money, QString>(
            [](const Money& amount) { return moneyToSqlText(amount); });
        return true;
    }();
    Q_UNUSED(registered)
}

} // namespace mendora
