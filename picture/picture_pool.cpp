/*
 * Takes the count from the process's affinity mask, or from hardware_concurrency() when that call
 * fails.
 */
#include "picture/picture_pool.h"

#include <algorithm>
#include <sched.h>

unsigned usableProcessors()
{
    cpu_set_t usable;
    CPU_ZERO(&usable);
    const int count = sched_getaffinity(0, sizeof usable, &usable) == 0 ? CPU_COUNT(&usable)
                                                                      : static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency() may return 0, hence the floor of 1.
    return std::clamp(static_cast<unsigned>(count), 1u, MostJobs);
}
