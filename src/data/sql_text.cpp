/*
 * Turns values into SQL literals and fills `:name` parameters into statement text on the client.
 * scanStatement walks the statement once, passing over quoted stretches and comments, and hands
 * plain stretches and parameter names to two callbacks. sqlParameterNames only collects the names.
 * bindSqlParameters encodes each stretch with the connection's codec and puts the sqlLiteral of
 * each parameter's value between them.
 */
#include "data/sql_text.h"

#include "data/connection.h"
#include "data/money.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace mendora {

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Walks the statement, calling onText for plain stretches and onParameter for each
// `:name`; quoted texts and comments go to onText untouched.
template <typename OnText, typename OnParameter>
void scanStatement(const QString& sql, OnText onText, OnParameter onParameter)
{
    // Start of the plain text not yet handed to onText; it moves past each parameter.
    qsizetype plainStart = 0;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'`') {
            ++i;
            while (i < n) {
                // A backslash escapes the next character in quoted texts but not in backtick
                // names, and a doubled quote character counts as part of the text.
                if (sql[i] == u'\\' && c != u'`') {
                    i += 2;
                    continue;
                }
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            // Steps past the closing quote, or past the end when the quote is never closed, which
            // ends the scan.
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            // An unclosed block comment runs to the end of the statement.
            i = end < 0 ? n : end + 2;
        } else if (c == u':' && i + 1 < n && isNameChar(sql[i + 1]) &&
                   (i == 0 || sql[i - 1] != u':')) {
            // A ':' starts a parameter only when a name character follows and no ':' comes before
            // it, so '::' stays text.
            qsizetype end = i + 1;
            while (end < n && isNameChar(sql[end]))
                ++end;
            onText(QStringView(sql).mid(plainStart, i - plainStart));
            onParameter(sql.mid(i + 1, end - i - 1));
            i = end;
            plainStart = end;
        } else {
            ++i;
        }
    }
    // The tail is always handed on, even when it is empty.
    onText(QStringView(sql).mid(plainStart));
}

} // namespace

QByteArray sqlLiteral(const Connection& connection, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QByteArrayLiteral("NULL");
    // Money is a program type with no fixed type id, so it is tested before the switch.
    if (value.metaType() == QMetaType::fromType<Money>())
        return moneyToSqlText(value.value<Money>()).toLatin1();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? "1" : "0";
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QByteArray::number(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Read as unsigned, so values above the signed 64-bit range keep their value: 2^63 is
        // written as 9223372036854775808.
        return QByteArray::number(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // 15 significant digits, so 0.1 is written as 0.1 rather than 0.10000000000000001.
        return QByteArray::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return '\'' + value.toDate().toString(Qt::ISODate).toLatin1() + '\'';
    case QMetaType::QTime:
        // Milliseconds are dropped.
        return '\'' + value.toTime().toString(QStringLiteral("HH:mm:ss")).toLatin1() + '\'';
    // Date and time are joined by a blank, not by ISO's 'T'.
    case QMetaType::QDateTime:
        return '\'' +
               value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1() + '\'';
    case QMetaType::QByteArray:
        return connection.quote(value.toByteArray());
    default:
        return connection.quote(value.toString());
    }
}

QStringList sqlParameterNames(const QString& sql)
{
    QStringList names;
    scanStatement(
        sql, [](QStringView) {},
        [&names](const QString& name) {
            // Repeated names are matched without regard to case and the first spelling is kept, so
            // ":Id ... :id" gives ["Id"].
            if (!names.contains(name, Qt::CaseInsensitive))
                names.append(name);
        });
    return names;
}

QByteArray bindSqlParameters(const Connection& connection, const QString& sql,
                             const std::function<QVariant(const QString&)>& value)
{
    QByteArray bound;
    bound.reserve(sql.size() + 64);
    // value is called once for each occurrence, so a parameter used twice is looked up twice.
    scanStatement(
        sql, [&](QStringView text) { bound += connection.codec().encode(text.toString()); },
        [&](const QString& name) { bound += sqlLiteral(connection, value(name)); });
    return bound;
}

} // namespace mendora
