#pragma once

#include "users/access_matrix.h"

namespace mendora {

class Dataset;

// The boxes the current row of `workers` shows; none when the list is empty.
TAccessTicks LoadAccessTicks(const Dataset& workers);

// Writes the role mask of the ticks into the current row of `workers` as decimal text and
// posts it at once, so a role change never waits for another edit.
void StoreAccessTicks(Dataset& workers, const TAccessTicks& ticks);

} // namespace mendora
