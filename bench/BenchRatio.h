#pragma once

#include <cstdio>

// Besides its own figures, every benchmark prints each ratio once more in
// one fixed form that bench/run-all.sh collects into a table:
//   RATIO<TAB>what is measured<TAB>ratio<TAB>goal
// The goal is free text such as "<= 2" or "none" for a figure only tracked.
inline void printRatio(const char *measure, double ratio, const char *goal)
{
    std::printf("RATIO\t%s\t%.3f\t%s\n", measure, ratio, goal);
    std::fflush(stdout);
}
