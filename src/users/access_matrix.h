#pragma once

#include <array>
#include <cstdint>

namespace mendora {

// The seven check boxes of the users window's "Доступ" tab, by index 0..6 (boxes 1..7 as the
// window lays them out: reception and repair rows, then the full administrator).
inline constexpr int AccessBoxCount = 7;
inline constexpr std::array<std::uint64_t, AccessBoxCount> AccessBoxMasks = {
    0x10001, // "Прийом" × "Персональний"
    0x10002, // "Ремонт" × "Персональний"
    0x20001, // "Прийом" × "Весь"
    0x20002, // "Ремонт" × "Весь"
    0x40001, // "Прийом" × "Адміністратор"
    0x40002, // "Ремонт" × "Адміністратор"
    0x4F000, // "Адміністратор" × "Адміністратор"
};
inline constexpr int FullAdministratorBox = 6;

using TAccessTicks = std::array<bool, AccessBoxCount>;

// The ticks after the user clicked box `box` so that it now shows `ticked`: the full
// administrator excludes every other box, and in one area a user is either personal or
// sees all orders.
TAccessTicks ApplyAccessClick(TAccessTicks ticks, int box, bool ticked);

// The role mask stored for the ticks: the union of the ticked boxes' masks (0 when none).
std::uint64_t RoleFromTicks(const TAccessTicks& ticks);

// The boxes a stored role mask shows: each box whose bits are all set.
TAccessTicks TicksFromRole(std::uint64_t userRole);

} // namespace mendora
