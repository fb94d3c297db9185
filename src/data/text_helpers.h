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

} // namespace mendora
