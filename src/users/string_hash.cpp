/*
 * Reproduces the old password hash from a sum and a rotate-xor fold of the text's Windows-1251
 * bytes.
 */
#include "users/string_hash.h"

#include "locale/windows1251.h"

#include <bit>
#include <cstdint>

namespace mendora {

QString StringHash(const QString& text)
{
    const QByteArray bytes = ToWindows1251(text);
    std::uint8_t sum = 0;
    std::uint64_t hash = 0;
    for (const char byte : bytes) {
        const auto code = static_cast<std::uint8_t>(byte);
        sum = static_cast<std::uint8_t>(sum + code);
        hash = std::rotl(hash, 2) ^ code;
    }
    // Example: "a" upper-cases to byte 65. The fold gives 65, then rotl gives 260, and 260 xor
    // (255-65=190) gives "442".
    hash = std::rotl(hash, 2) ^ static_cast<std::uint8_t>(255 - sum);
    return QString::number(static_cast<std::int64_t>(hash));
}

QString PasswordHash(const QString& password)
{
    return StringHash(password.toUpper());
}

} // namespace mendora
