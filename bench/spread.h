#pragma once

// Repetitions reported as their min, median and max, for goals read off a busy machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

template <typename B> B* withSpread(B* bench, int repetitions = 9)
{
    return bench->Repetitions(repetitions)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}
