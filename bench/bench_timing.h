#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace mendora::bench {

// The wall time one run of `work` takes, in milliseconds.
template <typename Work> double millisecondsOf(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The middle value of a few runs (the upper middle for an even count).
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace mendora::bench
