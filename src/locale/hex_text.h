#pragma once

#include <QString>
#include <QStringView>

namespace mendora {

// Default texts that must survive any code page are kept as hexadecimal UTF-16LE, two
// digits per byte, low byte first: "Так" is "220430043A04".
// Decoding: an odd count of digits gets a leading "0", a character that is not a hex digit
// counts as 0, and the text ends at the first zero code unit.
QString HexToUnicode(QStringView hex);

// The reverse, in upper-case digits.
QString UnicodeToHex(QStringView text);

} // namespace mendora
