#pragma once

#include <algorithm>
#include <vector>

// The middle of a benchmark's timings, so that one run slowed by the machine
// does not move it; for an even count, the mean of the two middle ones.
// Every benchmark takes its medians from here, so that their ratios compare
// like with like. `values` holds at least one timing.
inline double median(std::vector<double> values)
{
    const size_t n = values.size();
    const auto upper = values.begin() + n / 2;
    std::nth_element(values.begin(), upper, values.end());
    if (n % 2)
        return *upper;
    // The lower middle is the largest of the values before the upper one.
    return (*std::max_element(values.begin(), upper) + *upper) / 2;
}
