#pragma once

namespace mendora {

class OrdersModule;

// The sums of the works and of the fitted parts of the current cycle, as the server has
// them; a missing sum counts as 0.
struct CycleCosts
{
    double works = 0;
    double parts = 0;
};
CycleCosts ReadCycleCosts(OrdersModule& orders);

// Puts the sums of the works and of the fitted parts of the current cycle into its
// costworks and costspareparts (the cycle must be in edit); a missing sum counts as 0.
void RollUpCycleCosts(OrdersModule& orders);
void RollUpCycleCosts(OrdersModule& orders, const CycleCosts& costs);

// Empties the deadline (dateterm, timeterm) of the current order and of its latest cycle,
// each posted; the cycles are opened for it when closed and closed again after.
void ClearDeadline(OrdersModule& orders);

} // namespace mendora
