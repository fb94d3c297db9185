#pragma once

#include <QString>

namespace mendora {

// A date typed in the user's short date format (see parseDateText; "\", "/", "," and "."
// all count as separators) as YYYY-MM-DD for filters and statements; throws
// ConversionError with a translated message when it is no date.
QString DateTextToSql(const QString& text);

// Numbers typed by the user (a decimal comma counts as a point); anything else throws
// ConversionError, which ends the command like a database error.
qint64 TextToInteger(const QString& text);
double TextToFloat(const QString& text);

// Every character a digit 0-9 (true for the empty text).
bool IsDigits(const QString& text);

// The digits 0-9 of a text, in order ("(067) 123-45" gives "06712345").
QString DigitsOf(QStringView text);
// Whether a typed text reads as (part of) a phone number: at least one digit, with only
// blanks, "+", "-" and brackets between the digits.
bool IsPhoneLike(QStringView text);

} // namespace mendora
