/*
 * Keeps the run mode in one relaxed atomic: readers get a whole value, but no ordering of other
 * data.
 */
#include "base/RunMode.h"

#include <atomic>

namespace {

std::atomic<int32_t> g_runMode{kRunModeEditor};

}  // namespace

void SetRunMode(int32_t mode)
{
    g_runMode.store(mode, std::memory_order_relaxed);
}

int32_t GetRunMode()
{
    return g_runMode.load(std::memory_order_relaxed);
}

bool IsFLStudioRunMode()
{
    int32_t mode = GetRunMode();
    return mode == kRunModeFLStudio || mode == kRunModeFLStudioAlt;
}
