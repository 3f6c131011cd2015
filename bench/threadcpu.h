#pragma once

#include <ctime>

// CPU time the calling thread has used so far, in ms: beside a wall time, it
// tells work from waiting (for the disk, or for a processor the machine's
// other jobs hold).
inline double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}
