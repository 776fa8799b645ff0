#pragma once

#include <algorithm>
#include <vector>

// The middle of a benchmark's timings (the upper of the two middle ones for
// an even count), so that one run slowed by the machine does not move it.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
