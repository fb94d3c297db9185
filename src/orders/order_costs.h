#pragma once

#include "data/money.h"

#include <QtGlobal>

namespace mendora {

class Connection;
class OrdersModule;

// The money of a repair cycle follows from its works and fitted parts:
//   costworks      = the sum of costworks of its works rows,
//   costspareparts = the sum of costtotal of its fitted parts,
//   costrepair     = costworks + costspareparts.
// Every sum is exact (decimal on the server, kopecks here); a missing sum counts as 0.

// The sums of the works and of the fitted parts of the current cycle, as the server has
// them.
struct CycleCosts
{
    Money works;
    Money parts;
    Money repair() const { return works + parts; }
};
CycleCosts ReadCycleCosts(OrdersModule& orders);

// Puts the sums of the works and of the fitted parts of the current cycle into its
// costworks and costspareparts (the cycle must be in edit); a missing sum counts as 0.
void RollUpCycleCosts(OrdersModule& orders);
void RollUpCycleCosts(OrdersModule& orders, const CycleCosts& costs);

// The guarantee days a works row can be given, as its menu offers them.
inline constexpr int GuaranteeDayChoices[] = {0, 14, 30, 90};
// Sets guarantytherm of the current works row and posts it. Does nothing (and returns false)
// while there is no saved works row (one without an id).
bool SetGuaranteeDays(OrdersModule& orders, int days);

} // namespace mendora
