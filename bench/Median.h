// The median of a benchmark's repeated timings: a burst of other load slows some repetitions and
// a spell of a faster host speeds some up, and either would tip a figure taken from the fastest
// or the slowest.
#pragma once

#include <algorithm>
#include <vector>

namespace bench {

inline double Median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace bench
