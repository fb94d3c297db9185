/*
 * Checks and converts typed texts. Numbers go through a FieldInfo of the matching kind, whose
 * toCell gives a null cell for a text it cannot read. The digit and phone tests look at the text
 * one character at a time.
 */
#include "data/text_helpers.h"

#include "data/conversion_error.h"
#include "data/data_messages.h"
#include "data/field_info.h"

#include <QDate>

namespace mendora {

QString DateTextToSql(const QString& text)
{
    return parseDateText(text).toString(QStringLiteral("yyyy-MM-dd"));
}

qint64 TextToInteger(const QString& text)
{
    FieldInfo integer;
    integer.kind = FieldKind::Integer;
    // An empty text is passed as one blank, while the error message still quotes the text as
    // typed.
    const QByteArray cell =
        integer.toCell(text.isEmpty() ? QStringLiteral(" ") : text, TextCodec());
    if (cell.isNull())
        throw ConversionError(DataText(datamessages::NotAWholeNumber).arg(text));
    return cell.toLongLong();
}

double TextToFloat(const QString& text)
{
    FieldInfo number;
    number.kind = FieldKind::Float;
    const QByteArray cell = number.toCell(text, TextCodec());
    if (cell.isNull())
        throw ConversionError(DataText(datamessages::NotANumber).arg(text));
    return cell.toDouble();
}

bool IsDigits(const QString& text)
{
    for (const QChar c : text) {
        // Compares code units, so digits of other scripts do not count.
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

QString DigitsOf(QStringView text)
{
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    return digits;
}

bool IsPhoneLike(QStringView text)
{
    bool anyDigit = false;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            anyDigit = true;
        else if (!c.isSpace() && !QStringView(u"-+()").contains(c))
            return false;
    }
    // An empty text, or one with only separators such as "()", gives false; "+38 (067)" gives
    // true.
    return anyDigit;
}

} // namespace mendora
