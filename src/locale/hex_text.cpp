/*
 * Converts between UTF-16 text and its hexadecimal form, four digits per code unit with the low
 * byte first. The decoder tolerates bad input, and the encoder pads each byte to two upper-case
 * digits.
 */
#include "locale/hex_text.h"

namespace mendora {

namespace {

int nibble(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return 0;
}

} // namespace

QString HexToUnicode(QStringView hex)
{
    // Left padding keeps the byte pairs aligned: "ABC" is read as "0ABC".
    const QString digits = hex.size() % 2 ? QStringLiteral("0") + hex.toString() : hex.toString();
    QString text;
    // Two bytes (four digits) make one code unit; a trailing half unit is dropped.
    for (qsizetype i = 0; i + 3 < digits.size(); i += 4) {
        const int low = nibble(digits[i]) * 16 + nibble(digits[i + 1]);
        const int high = nibble(digits[i + 2]) * 16 + nibble(digits[i + 3]);
        // Example: "0A04" gives low 0x0A and high 0x04, so the unit is 0x040A.
        const char16_t unit = static_cast<char16_t>(high * 256 + low);
        // A zero unit ends the text, and any digits after it are ignored.
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

QString UnicodeToHex(QStringView text)
{
    QString hex;
    hex.reserve(text.size() * 4);
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        hex += QStringLiteral("%1%2")
                   .arg(unit & 0xFF, 2, 16, QLatin1Char('0'))
                   .arg(unit >> 8, 2, 16, QLatin1Char('0'));
    }
    return hex.toUpper();
}

} // namespace mendora
