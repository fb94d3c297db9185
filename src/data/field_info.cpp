/*
 * Converts between the text cells of MariaDB client results and Qt values, and parses dates and
 * times typed by users. fromResult turns the metadata of each result column into a FieldInfo whose
 * FieldKind decides every later conversion. toValue and toText read a cell for the program, and
 * toCell turns a value back into the text form the server accepts, throwing ConversionError when
 * the value does not fit. Text and byte columns go through the given TextCodec, while numbers,
 * dates and times are written and read as Latin-1.
 */
#include "data/field_info.h"

#include "data/conversion_error.h"
#include "data/data_messages.h"
#include "data/money.h"
#include "locale/locales.h"
#include "locale/message_format.h"
#include "locale/program_messages.h"

#include <charconv>
#include <mysql.h>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QTime>
#include <utility>

namespace mendora {

namespace {

// A column whose character set number is this one is treated as raw bytes rather than text.
constexpr unsigned int binaryCharset = 63;

FieldKind kindOf(const MYSQL_FIELD& field)
{
    switch (field.type) {
    case MYSQL_TYPE_TINY:
        // A TINY column with display length 1 is read as a boolean; any other TINY column is an
        // integer.
        return field.length == 1 ? FieldKind::Boolean : FieldKind::Integer;
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_YEAR:
    case MYSQL_TYPE_BIT:
        return FieldKind::Integer;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return FieldKind::Float;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        return FieldKind::Date;
    case MYSQL_TYPE_TIME:
        return FieldKind::Time;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return FieldKind::DateTime;
    default:
        return field.charsetnr == binaryCharset ? FieldKind::Bytes : FieldKind::Text;
    }
}

QByteArray bytesOf(const char* text, unsigned int length)
{
    return text ? QByteArray(text, length) : QByteArray();
}

[[noreturn]] void notA(QStringView what, const QString& text)
{
    // The message's placeholder receives the rejected text.
    throw ConversionError(DataText(what).arg(text));
}

// A year written with two digits: 50-99 are the 1900s, 00-49 the 2000s.
int fullYear(int year, qsizetype digits)
{
    if (digits > 2)
        return year;
    // Example: "03" gives 2003, "87" gives 1987, and "2024" has four digits and stays as it is.
    return year < 50 ? 2000 + year : 1900 + year;
}

// The order of day, month and year in a numeric date format ("dd.MM.yy" gives d, M, y);
// empty when the format names the month or lacks a part.
QString partsOrder(const QString& format)
{
    QString order;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        // Text between single quotes is literal and is skipped, as is every character other than
        // d, M and y.
        if (quoted || (c != u'd' && c != u'M' && c != u'y'))
            continue;
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        i += run - 1;
        // Example: "dd.MM.yy" gives "dMy" and "yyyy-MM-dd" gives "yMd", while "d MMM yyyy" stops
        // at the three-letter month.
        if (c != u'y' && run > 2)
            return {}; // a day or month name
        // A part that appears twice makes the order unusable.
        if (order.contains(c))
            return {};
        order += c;
    }
    return order.size() == 3 ? order : QString();
}

// The text read as three numbers in the order of the locale's short date format, with any
// of ".", "/", "\", ",", "-" or spaces between them (trailing ones too). The day and the month
// have one or two digits, the year two or four.
QDate readNumericDate(const QString& text, const QString& order)
{
    QStringList numbers;
    QString number;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            number += c;
            continue;
        }
        // Any other character, a letter for instance, makes the whole text invalid.
        if (!QStringView(u"./\\,- ").contains(c))
            return {};
        if (!number.isEmpty())
            numbers << std::exchange(number, QString());
    }
    if (!number.isEmpty())
        numbers << number;
    // Example with order "dMy": "3.2.24" gives the numbers 3, 2 and 24, read as 3 February 2024.
    if (numbers.size() != 3)
        return {};
    int day = 0;
    int month = 0;
    int year = 0;
    for (int i = 0; i < 3; ++i) {
        const QString& part = numbers.at(i);
        const int value = part.toInt();
        switch (order.at(i).unicode()) {
        case u'd':
            if (part.size() > 2)
                return {};
            day = value;
            break;
        case u'M':
            if (part.size() > 2)
                return {};
            month = value;
            break;
        default:
            if (part.size() != 2 && part.size() != 4)
                return {};
            year = fullYear(value, part.size());
            break;
        }
    }
    // Out-of-range parts, such as month 13, give an invalid date here, and the caller reports it.
    return {year, month, day};
}

// A date in the locale's short date format, or an invalid date.
QDate readLocalDate(const QString& text, const QLocale& locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    const QString order = partsOrder(format);
    if (!order.isEmpty())
        return readNumericDate(text, order);
    // A short format with the month's name (the C locale's "d MMM yyyy"): as the locale
    // writes it, or in numbers day first.
    QDate date = locale.toDate(text, format);
    // With a two-digit year the year is moved to the range fullYear uses: a year read as 1925
    // becomes 2025.
    if (date.isValid() && !format.contains(QStringLiteral("yyyy")))
        date = date.addYears(fullYear(date.year() % 100, 2) - date.year());
    // When the named-month form fails, the text is read as numbers in day, month, year order.
    return date.isValid() ? date : readNumericDate(text, QStringLiteral("dMy"));
}

} // namespace

QDate parseDateText(const QString& text, const QLocale& locale)
{
    const QString t = text.trimmed();
    QDate date = readLocalDate(t, locale);
    // ISO, also as the start of a moment ("2024-02-03 10:15:00").
    if (!date.isValid() && (t.size() == 10 || (t.size() > 10 && t.at(10) == u' ')))
        date = QDate::fromString(t.left(10), Qt::ISODate);
    if (!date.isValid()) {
        // The message shows the rejected text with today's date in the locale's short format as an
        // example.
        throw ConversionError(
            FormatMessage(Locales().TranslateMessage(messages::NotADate),
                          {text, locale.toString(QDate::currentDate(), QLocale::ShortFormat)}));
    }
    return date;
}

QTime parseTimeText(const QString& text)
{
    const QString t = text.trimmed();
    // "9:05" fails the first format and matches the second, giving 09:05:00.
    for (const auto& format : {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
        const QTime time = QTime::fromString(t, format);
        if (time.isValid())
            return time;
    }
    notA(datamessages::NotATime, text);
}

FieldInfo FieldInfo::fromResult(const MYSQL_FIELD& field, const TextCodec& codec)
{
    FieldInfo info;
    info.name = codec.decode(QByteArrayView(field.name, field.name_length));
    // The original table and column names are kept as raw bytes and stay empty when the server
    // sends none.
    info.table = bytesOf(field.org_table, field.org_table_length);
    info.column = bytesOf(field.org_name, field.org_name_length);
    info.kind = kindOf(field);
    info.primaryKey = (field.flags & PRI_KEY_FLAG) != 0;
    info.autoIncrement = (field.flags & AUTO_INCREMENT_FLAG) != 0;
    // Only DECIMAL columns with at most two decimals count as money.
    info.isMoney = (field.type == MYSQL_TYPE_NEWDECIMAL || field.type == MYSQL_TYPE_DECIMAL) &&
                   field.decimals <= 2;
    return info;
}

QVariant FieldInfo::toValue(QByteArrayView cell, bool isNull, const TextCodec& codec) const
{
    // SQL NULL becomes an invalid QVariant whatever the kind.
    if (isNull)
        return {};
    switch (kind) {
    case FieldKind::Integer: {
        qlonglong v = 0;
        // A cell that is not a number leaves the value at 0.
        std::from_chars(cell.data(), cell.data() + cell.size(), v);
        return v;
    }
    case FieldKind::Float: {
        if (isMoney) {
            // A money cell that moneyFromSqlText rejects falls through and is read as a double.
            if (const std::optional<Money> amount = moneyFromSqlText(QString::fromLatin1(cell))) {
                registerMoneyType();
                return QVariant::fromValue(*amount);
            }
        }
        double v = 0;
        std::from_chars(cell.data(), cell.data() + cell.size(), v);
        return v;
    }
    case FieldKind::Boolean:
        // Only "0" and the empty cell are false.
        return !(cell == "0" || cell.isEmpty());
    case FieldKind::Date:
        return QDate::fromString(QString::fromLatin1(cell), Qt::ISODate);
    case FieldKind::Time:
        return QTime::fromString(QString::fromLatin1(cell), QStringLiteral("HH:mm:ss"));
    case FieldKind::DateTime:
        return QDateTime::fromString(
            QString::fromLatin1(cell.first(std::min<qsizetype>(19, cell.size()))),
            QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case FieldKind::Bytes:
        return cell.toByteArray();
    case FieldKind::Text:
        break;
    }
    return codec.decode(cell);
}

QString FieldInfo::toText(QByteArrayView cell, bool isNull, const TextCodec& codec) const
{
    if (isNull)
        return {};
    switch (kind) {
    case FieldKind::Boolean:
        // Booleans are shown as "True" or "False"; other kinds other than text show the server's
        // own text, for example "2024-02-03".
        return toValue(cell, false, codec).toBool() ? QStringLiteral("True")
                                                    : QStringLiteral("False");
    case FieldKind::Text:
        return codec.decode(cell);
    default:
        return QString::fromLatin1(cell);
    }
}

QByteArray FieldInfo::toCell(const QVariant& value, const TextCodec& codec) const
{
    // An invalid or null value gives a null array.
    if (!value.isValid() || value.isNull())
        return {};
    const int type = value.typeId();
    const bool isText = type == QMetaType::QString;
    const QString text = isText ? value.toString().trimmed() : QString();
    // A blank string for any kind other than text or bytes is handled the same way as a null
    // value.
    if (isText && text.isEmpty() && kind != FieldKind::Text && kind != FieldKind::Bytes)
        return {};
    switch (kind) {
    case FieldKind::Integer: {
        if (type == QMetaType::Bool)
            return value.toBool() ? "1" : "0";
        if (type == QMetaType::Double) {
            const double d = value.toDouble();
            // A double with a fractional part is refused: 3.0 is stored as 3, and 3.5 throws.
            if (d != static_cast<double>(static_cast<qlonglong>(d)))
                notA(datamessages::NotAWholeNumber, value.toString());
        }
        bool ok = false;
        const qlonglong v = isText ? text.toLongLong(&ok) : value.toLongLong(&ok);
        if (!ok)
            notA(datamessages::NotAWholeNumber, value.toString());
        return QByteArray::number(v);
    }
    case FieldKind::Float: {
        // A Money value is written exactly, without passing through a double.
        if (isMoney && value.metaType() == QMetaType::fromType<Money>())
            return moneyToSqlText(value.value<Money>()).toLatin1();
        if (isMoney && isText) {
            // Exactly as typed: "12,50" and "12.50" are the same amount, "12.345" is none.
            QString t = text;
            // Example: "1 234,50" becomes "1234.50", which is accepted, while "12.345" has three
            // decimals and is refused.
            t.replace(u',', u'.').remove(u' ');
            const std::optional<Money> amount = moneyFromSqlText(t);
            if (!amount)
                notA(datamessages::NotAnAmount, value.toString());
            return moneyToSqlText(*amount).toLatin1();
        }
        bool ok = false;
        double v = 0;
        if (isText) {
            QString t = text;
            t.replace(u',', u'.').remove(u' ');
            v = t.toDouble(&ok);
        } else {
            v = value.toDouble(&ok);
        }
        if (!ok)
            notA(datamessages::NotANumber, value.toString());
        // Fifteen significant digits, with no locale-dependent separators.
        return QByteArray::number(v, 'g', 15);
    }
    case FieldKind::Boolean: {
        if (isText) {
            // Case is ignored: "true", "TRUE" and "1" all store "1".
            if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 || text == u"1")
                return "1";
            if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0 || text == u"0")
                return "0";
            notA(datamessages::NotABoolean, text);
        }
        return value.toBool() ? "1" : "0";
    }
    case FieldKind::Date: {
        QDate date;
        if (type == QMetaType::QDate)
            date = value.toDate();
        else if (type == QMetaType::QDateTime)
            date = value.toDateTime().date();
        else
            date = parseDateText(value.toString());
        return date.toString(Qt::ISODate).toLatin1();
    }
    case FieldKind::Time: {
        QTime time;
        if (type == QMetaType::QTime)
            time = value.toTime();
        else if (type == QMetaType::QDateTime)
            time = value.toDateTime().time();
        else
            time = parseTimeText(value.toString());
        return time.toString(QStringLiteral("HH:mm:ss")).toLatin1();
    }
    case FieldKind::DateTime: {
        QDateTime moment;
        if (type == QMetaType::QDateTime)
            moment = value.toDateTime();
        else if (type == QMetaType::QDate)
            moment = value.toDate().startOfDay();
        else {
            const QString t = value.toString().trimmed();
            moment = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (!moment.isValid()) {
                // The time, when there is one, is the last word; a date may have spaces.
                const qsizetype space = t.lastIndexOf(u' ');
                // Example: for "03.02.2024 10:15" the last word holds a colon, so it is the time.
                // A plain "03.02.2024" has none and gets midnight.
                const bool withTime = space > 0 && t.indexOf(u':', space) > space;
                moment = QDateTime(parseDateText(withTime ? t.left(space) : t),
                                   withTime ? parseTimeText(t.mid(space + 1)) : QTime(0, 0));
            }
        }
        return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
    }
    case FieldKind::Bytes:
        // A byte array is stored unchanged; anything else is encoded as text.
        return type == QMetaType::QByteArray ? value.toByteArray() : codec.encode(value.toString());
    case FieldKind::Text:
        break;
    }
    if (type == QMetaType::Bool)
        return value.toBool() ? "True" : "False";
    const QByteArray bytes = codec.encode(value.toString());
    // An empty string must still stay distinct from the null array that toCell returns for NULL.
    return bytes.isNull() ? QByteArray("") : bytes;
}

} // namespace mendora
