#pragma once

namespace mendora {

class TDM;

// Puts the sums of the works and of the fitted parts of the current cycle into its
// costworks and costspareparts (the cycle must be in edit); a missing sum counts as 0.
void RollUpCycleCosts(TDM& dm);

// Empties the deadline (dateterm, timeterm) of the current order and of its latest cycle,
// each posted; the cycles are opened for it when closed and closed again after.
void ClearDeadline(TDM& dm);

} // namespace mendora
