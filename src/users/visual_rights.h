#pragma once

#include <cstdint>
#include <QString>

namespace mendora {

// The short text of the users grid's "Права доступу" column: "*" when a password is set,
// then the reception and repair letters (lower case for personal scope, "а" after either for
// the area administrator) and "А" for administration, joined by single spaces.
QString VisualRights(std::uint64_t userRole, const QString& hashPassword);

} // namespace mendora
