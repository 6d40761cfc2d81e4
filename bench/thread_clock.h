#pragma once

#include <time.h>

// The calling thread's own processor time, in seconds: a benchmark whose compared loops run on
// one thread reads this, since on a shared machine the wall clock also counts the time other
// programs hold the processor.
inline double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
