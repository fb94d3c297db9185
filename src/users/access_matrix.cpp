/*
 * Turns clicks on the access check boxes into consistent tick sets, and converts ticks to and from
 * the stored role bit mask, with AccessBoxMasks as the shared table.
 */
#include "users/access_matrix.h"

namespace mendora {

namespace {

// Personal and "all orders" of the same area exclude each other: box 1 with 3, box 2 with 4.
int ScopePartner(int box)
{
    switch (box) {
    case 0:
        return 2;
    case 2:
        return 0;
    case 1:
        return 3;
    case 3:
        return 1;
    default:
        return -1;
    }
}

} // namespace

TAccessTicks ApplyAccessClick(TAccessTicks ticks, int box, bool ticked)
{
    // An index outside 0..AccessBoxCount-1 leaves the ticks unchanged.
    if (box < 0 || box >= AccessBoxCount)
        return ticks;
    ticks[box] = ticked;
    if (!ticked)
        return ticks;
    // Unticking never clears other boxes; ticking box 6 clears all six before it, ticking any
    // other clears box 6 and its scope partner.
    if (box == FullAdministratorBox) {
        for (int other = 0; other < FullAdministratorBox; ++other)
            ticks[other] = false;
        return ticks;
    }
    ticks[FullAdministratorBox] = false;
    if (const int partner = ScopePartner(box); partner >= 0)
        ticks[partner] = false;
    return ticks;
}

std::uint64_t RoleFromTicks(const TAccessTicks& ticks)
{
    std::uint64_t role = 0;
    for (int box = 0; box < AccessBoxCount; ++box)
        if (ticks[box])
            role |= AccessBoxMasks[box];
    return role;
}

TAccessTicks TicksFromRole(std::uint64_t userRole)
{
    TAccessTicks ticks{};
    for (int box = 0; box < AccessBoxCount; ++box)
        ticks[box] = (userRole & AccessBoxMasks[box]) == AccessBoxMasks[box];
    return ticks;
}

} // namespace mendora
