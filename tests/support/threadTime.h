#pragma once

#include <QtGlobal>

#include <time.h>

// Processor time of the calling thread in ms: other work on a loaded machine, or the process being paused,
// stretches the wall clock, never this.
inline qint64 threadProcessorMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}
