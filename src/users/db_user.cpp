/*
 * Holds one user row: Clear empties it, Assign copies another user or clears on null, and
 * LoadFromRow fills it from display text, with the bit set columns parsed by BitSetFromText.
 */
#include "users/db_user.h"

#include <algorithm>

namespace mendora {

void TDBUser::Clear()
{
    Rights = 0;
    UserRole = 0;
    Id.clear();
    Login.clear();
    Name.clear();
}

void TDBUser::Assign(const TDBUser* other)
{
    if (!other) {
        Clear();
        return;
    }
    Rights = other->Rights;
    UserRole = other->UserRole;
    Id = other->Id;
    Login = other->Login;
    Name = other->Name;
}

void TDBUser::LoadFromRow(const TRow& row)
{
    Clear();
    Id = row.id;
    Login = row.login;
    Name = row.name;
    Rights = BitSetFromText(row.rights);
    UserRole = BitSetFromText(row.userrole);
}

bool TDBUser::HasAnyRole(std::initializer_list<std::uint64_t> masks) const
{
    // An empty list gives false; otherwise true at the first mask whose bits are all set.
    return std::any_of(masks.begin(), masks.end(),
                       [this](std::uint64_t mask) { return HasRole(mask); });
}

std::uint64_t BitSetFromText(const QString& text)
{
    bool ok = false;
    const std::int32_t value = text.trimmed().toInt(&ok);
    // Widening through a signed 64-bit value keeps the sign, so "-1" becomes a mask with all 64
    // bits set.
    return ok ? static_cast<std::uint64_t>(static_cast<std::int64_t>(value)) : 0;
}

} // namespace mendora
