#pragma once

#include "ratioline.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

// Shows the runs as usual and keeps each benchmark's real and CPU time (ms per
// iteration), so that the ratios a benchmark prints come from numbers measured
// in the same run.
class RecordingReporter final : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            Times& times = m_times[run.run_name.function_name];
            times.real.push_back(toMilliseconds(run.GetAdjustedRealTime(), run.time_unit));
            times.cpu.push_back(toMilliseconds(run.GetAdjustedCPUTime(), run.time_unit));
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median over repetitions (one value without --benchmark_repetitions); < 0 when not run.
    double realMs(const std::string& name) const { return median(name, &Times::real); }
    double cpuMs(const std::string& name) const { return median(name, &Times::cpu); }

    // One line of the summary: `name` against `baseline` (both benchmark
    // function names) as real time and ratio, with the CPU times beside them
    // (on a busy machine real time includes waiting for the processor). With a
    // target, says whether the real time met it. Nothing when either did not run.
    void printRatio(const char* what, const char* name, const char* baseline, const char* baselineWhat = "plain loop",
                    double targetMs = 0) const
    {
        const double ms = realMs(name);
        const double base = realMs(baseline);
        if (ms < 0 || base <= 0)
            return;
        printRatioLine(what, ms, baselineWhat, base, targetMs, cpuMs(name), cpuMs(baseline));
    }

private:
    struct Times {
        std::vector<double> real;
        std::vector<double> cpu;
    };

    double median(const std::string& name, std::vector<double> Times::*which) const
    {
        const auto found = m_times.find(name);
        if (found == m_times.end() || (found->second.*which).empty())
            return -1;
        std::vector<double> values = found->second.*which;
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }

    static double toMilliseconds(double value, benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond:
            return value / 1e6;
        case benchmark::kMicrosecond:
            return value / 1e3;
        case benchmark::kMillisecond:
            return value;
        case benchmark::kSecond:
            return value * 1e3;
        }
        return value;
    }

    std::map<std::string, Times> m_times;
};
