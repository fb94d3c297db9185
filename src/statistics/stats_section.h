#pragma once

namespace mendora {

// The sections of the statistics window; All runs every one of them.
enum class StatsSection
{
    All = 0,
    Issued = 1,
    Completed = 2,
    Repair = 3,
};

} // namespace mendora
