#pragma once

#include <cstdint>
#include <QByteArrayView>
#include <QStringView>

namespace mendora {

// The two hashes under which the translation file and the catalogue find a text. Both
// rotate the 32-bit value left by two bits before mixing in the next piece.

// Of a Unicode text: each UTF-16 code unit, high byte first, then low byte.
std::uint32_t TextHash(QStringView text);

// Of a single-byte (Windows-1251) text: each byte.
std::uint32_t KeyHash(QByteArrayView key);

} // namespace mendora
