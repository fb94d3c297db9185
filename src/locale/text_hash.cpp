/*
 * Both hashes are order-dependent rotate-and-xor folds that start from 0, so an empty input hashes
 * to 0.
 */
#include "locale/text_hash.h"

namespace mendora {

namespace {

std::uint32_t rotateLeft2(std::uint32_t value)
{
    return (value << 2) | (value >> 30);
}

} // namespace

std::uint32_t TextHash(QStringView text)
{
    std::uint32_t hash = 0;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        // High byte first: for U+0410 the byte 0x04 goes in, then 0x10.
        hash = rotateLeft2(hash) ^ (unit >> 8);
        hash = rotateLeft2(hash) ^ (unit & 0xFFu);
    }
    return hash;
}

std::uint32_t KeyHash(QByteArrayView key)
{
    std::uint32_t hash = 0;
    for (const char byte : key)
        hash = rotateLeft2(hash) ^ static_cast<unsigned char>(byte);
    return hash;
}

} // namespace mendora
