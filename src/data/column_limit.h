#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>

namespace mendora {

class Connection;

// A text's size as a column stores it.
struct ColumnTextSize
{
    qint64 characters = 0;
    qint64 bytes = 0;
    ColumnTextSize operator+(ColumnTextSize other) const
    {
        return {characters + other.characters, bytes + other.bytes};
    }
};

// How much text a column holds, as its table declares it: at most `characters` characters
// (VARCHAR(50) takes 50 Cyrillic letters as well as 50 Latin ones) and, for the TEXT kinds
// whose room is counted in bytes, at most `bytes` bytes in the column's character set (a
// utf8mb4 TEXT takes 65,535 Latin letters but only 32,767 Cyrillic ones). A negative
// number means no limit of that kind.
struct ColumnLimit
{
    // How the column's character set spends bytes on a character.
    enum class Encoding
    {
        SingleByte, // latin1 (the old desks' Windows-1251 bytes), cp1251 and the like
        Utf8,
        Utf16,
        Utf32
    };

    using Size = ColumnTextSize;

    qint64 characters = -1;
    qint64 bytes = -1;
    Encoding encoding = Encoding::SingleByte;

    bool isLimited() const { return characters >= 0 || bytes >= 0; }

    // With `breaksAsCrLf` every "\n" counts as the "\r\n" it is stored as.
    Size sizeOf(QStringView text, bool breaksAsCrLf = false) const;
    bool fits(Size size) const;
    bool fits(QStringView text, bool breaksAsCrLf = false) const
    {
        return fits(sizeOf(text, breaksAsCrLf));
    }
    // How many UTF-16 units of the start of `text` fit beside what takes `used` already
    // (a character is never split).
    qsizetype fittingLength(QStringView text, Size used = {}, bool breaksAsCrLf = false) const;
    // The longest start of `text` that fits.
    QString fitted(const QString& text, bool breaksAsCrLf = false) const
    {
        return text.left(fittingLength(text, {}, breaksAsCrLf));
    }
};

// The limits of the text columns of one table of the connection's database, by lower-case
// column name, read from information_schema.
QHash<QByteArray, ColumnLimit> ReadColumnLimits(Connection& connection, const QByteArray& table);

} // namespace mendora
