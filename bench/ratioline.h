#pragma once

#include <cstdio>

// One line of a benchmark's summary: a figure against its baseline measured in
// the same run (both in ms), their ratio, whether a target was met (when
// `targetMs` > 0), and the CPU times beside them when known (> 0): on a busy
// machine real time includes waiting for the processor.
inline void printRatioLine(const char* what, double ms, const char* baselineWhat, double baseMs, double targetMs = 0,
                           double cpuMs = -1, double cpuBaseMs = -1)
{
    std::printf("%-36s %9.4f ms / %s %9.4f ms = %7.3fx", what, ms, baselineWhat, baseMs, ms / baseMs);
    if (targetMs > 0)
        std::printf("  (target <= %g ms: %s)", targetMs, ms <= targetMs ? "met" : "NOT MET");
    if (cpuMs > 0 && cpuBaseMs > 0)
        std::printf("  [CPU %.4f / %.4f ms = %.3fx]", cpuMs, cpuBaseMs, cpuMs / cpuBaseMs);
    std::printf("\n");
}
