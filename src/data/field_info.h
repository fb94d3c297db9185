#pragma once

#include "data/text_codec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLocale>
#include <QString>
#include <QVariant>

struct st_mysql_field;

namespace mendora {

enum class FieldKind
{
    Integer,
    Float,
    Boolean,
    Date,
    Time,
    DateTime,
    Text,
    Bytes
};

// One column of a dataset's result and the conversions between its cells (the server's
// text form, in the session's bytes) and the program's values.
struct FieldInfo
{
    QString name;      // as the result names it (an alias when there is one)
    QByteArray table;  // the table it comes from, empty for a computed column
    QByteArray column; // its name in that table
    FieldKind kind = FieldKind::Text;
    bool primaryKey = false;
    bool autoIncrement = false;
    // A DECIMAL column with at most two decimals (money): its cells are read as an exact
    // Money and written from one without passing through binary floating point.
    bool isMoney = false;

    static FieldInfo fromResult(const st_mysql_field& field, const TextCodec& codec);

    // The value of a cell: null, qlonglong, double, Money (a money column), bool
    // (TINYINT(1)), QDate, QTime, QDateTime, QString or QByteArray. A Money converts to
    // double and QString for readers that want those.
    QVariant toValue(QByteArrayView cell, bool isNull, const TextCodec& codec) const;
    // The text of a cell as the windows show it; booleans read "True" and "False".
    QString toText(QByteArrayView cell, bool isNull, const TextCodec& codec) const;
    // The cell for a value given by the program. Booleans accept "True"/"False", numbers
    // accept a decimal comma, dates accept the user's short form and ISO; an empty text is
    // NULL for every kind but text. Anything else throws ConversionError.
    QByteArray toCell(const QVariant& value, const TextCodec& codec) const;
};

// A date typed by the user: first in the short date format of `locale` (the user's), with
// ".", "/", "\", "," or "-" taken for its separators and the year in two or four digits (00-49
// are the 2000s; day first where the format names the month), then in the ISO form yyyy-MM-dd.
// Anything else throws ConversionError with a translated message that shows today in the expected
// form.
QDate parseDateText(const QString& text, const QLocale& locale = QLocale());
// A time typed as H:mm or H:mm:ss.
QTime parseTimeText(const QString& text);

} // namespace mendora
