/*
 * Hashes a text over its Windows-1251 bytes: each byte is rotated in by 2 bits and xored, then a
 * check byte (255 minus the byte sum modulo 256) is added the same way.
 */
#include "data/string_hash.h"

#include "data/text_codec.h"

#include <bit>
#include <cstdint>

namespace mendora {

QString StringHash(const QString& text)
{
    const QByteArray bytes = TextCodec::toWindows1251(text);
    unsigned int sum = 0;
    for (const char b : bytes)
        sum += static_cast<unsigned char>(b);
    const std::uint64_t check = 255 - (sum % 256);
    std::uint64_t h = 0;
    for (const char b : bytes)
        h = std::rotl(h, 2) ^ static_cast<unsigned char>(b);
    h = std::rotl(h, 2) ^ check;
    // Read as signed, so a hash with the top bit set is written as a negative number.
    return QString::number(static_cast<qint64>(h));
}

QString PasswordHash(const QString& password)
{
    return StringHash(password.toUpper());
}

} // namespace mendora
