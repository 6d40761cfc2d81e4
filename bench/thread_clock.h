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

// The processor time of every thread of the process, in seconds: for work that a benchmark's
// thread hands to others (a server's, a window's render thread).
inline double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
