#include "data/field_info.h"

#include "data/conversion_error.h"

#include <charconv>
#include <mysql.h>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace mendora {

namespace {

constexpr unsigned int binaryCharset = 63;

FieldKind kindOf(const MYSQL_FIELD& field)
{
    switch (field.type) {
    case MYSQL_TYPE_TINY:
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

[[noreturn]] void notA(const QString& what, const QString& text)
{
    throw ConversionError(QStringLiteral("\"%1\" не є %2").arg(text, what));
}

} // namespace

QDate parseDateText(const QString& text)
{
    const QString t = text.trimmed();
    QDate date = QDate::fromString(t.left(10), Qt::ISODate);
    if (!date.isValid()) {
        QString local = t;
        local.replace(u'\\', u'.').replace(u'/', u'.').replace(u',', u'.');
        for (const auto& format : {QStringLiteral("d.M.yyyy"), QStringLiteral("d.M.yy")}) {
            date = QDate::fromString(local.section(u' ', 0, 0), format);
            if (date.isValid())
                break;
        }
        if (date.isValid() && date.year() < 1950)
            date = date.addYears(100);
    }
    if (!date.isValid())
        notA(QStringLiteral("правильною датою"), text);
    return date;
}

QTime parseTimeText(const QString& text)
{
    const QString t = text.trimmed();
    for (const auto& format : {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
        const QTime time = QTime::fromString(t, format);
        if (time.isValid())
            return time;
    }
    notA(QStringLiteral("правильним часом"), text);
}

FieldInfo FieldInfo::fromResult(const MYSQL_FIELD& field, const TextCodec& codec)
{
    FieldInfo info;
    info.name = codec.decode(QByteArrayView(field.name, field.name_length));
    info.table = bytesOf(field.org_table, field.org_table_length);
    info.column = bytesOf(field.org_name, field.org_name_length);
    info.kind = kindOf(field);
    info.primaryKey = (field.flags & PRI_KEY_FLAG) != 0;
    info.autoIncrement = (field.flags & AUTO_INCREMENT_FLAG) != 0;
    return info;
}

QVariant FieldInfo::toValue(QByteArrayView cell, bool isNull, const TextCodec& codec) const
{
    if (isNull)
        return {};
    switch (kind) {
    case FieldKind::Integer: {
        qlonglong v = 0;
        std::from_chars(cell.data(), cell.data() + cell.size(), v);
        return v;
    }
    case FieldKind::Float: {
        double v = 0;
        std::from_chars(cell.data(), cell.data() + cell.size(), v);
        return v;
    }
    case FieldKind::Boolean:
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
    if (!value.isValid() || value.isNull())
        return {};
    const int type = value.typeId();
    const bool isText = type == QMetaType::QString;
    const QString text = isText ? value.toString().trimmed() : QString();
    if (isText && text.isEmpty() && kind != FieldKind::Text && kind != FieldKind::Bytes)
        return {};
    switch (kind) {
    case FieldKind::Integer: {
        if (type == QMetaType::Bool)
            return value.toBool() ? "1" : "0";
        if (type == QMetaType::Double) {
            const double d = value.toDouble();
            if (d != static_cast<double>(static_cast<qlonglong>(d)))
                notA(QStringLiteral("цілим числом"), value.toString());
        }
        bool ok = false;
        const qlonglong v = isText ? text.toLongLong(&ok) : value.toLongLong(&ok);
        if (!ok)
            notA(QStringLiteral("цілим числом"), value.toString());
        return QByteArray::number(v);
    }
    case FieldKind::Float: {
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
            notA(QStringLiteral("числом"), value.toString());
        return QByteArray::number(v, 'g', 15);
    }
    case FieldKind::Boolean: {
        if (isText) {
            if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 || text == u"1")
                return "1";
            if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0 || text == u"0")
                return "0";
            notA(QStringLiteral("логічним значенням"), text);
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
            if (!moment.isValid())
                moment =
                    QDateTime(parseDateText(t.section(u' ', 0, 0)),
                              t.contains(u' ') ? parseTimeText(t.section(u' ', 1)) : QTime(0, 0));
        }
        return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
    }
    case FieldKind::Bytes:
        return type == QMetaType::QByteArray ? value.toByteArray() : codec.encode(value.toString());
    case FieldKind::Text:
        break;
    }
    if (type == QMetaType::Bool)
        return value.toBool() ? "True" : "False";
    const QByteArray bytes = codec.encode(value.toString());
    return bytes.isNull() ? QByteArray("") : bytes;
}

} // namespace mendora
