#include "engine/protocol/TriggerLimit.h"

#include <atomic>

namespace {

// Set on the UI thread, read by every thread that runs a chain.
std::atomic<int> g_limit{2};
std::atomic<int> g_margin{1};

} // namespace

TriggerLimits GetTriggerLimits()
{
    return {g_limit.load(std::memory_order_relaxed), g_margin.load(std::memory_order_relaxed)};
}

void SetTriggerLimits(int limit, int margin)
{
    g_limit.store(limit, std::memory_order_relaxed);
    g_margin.store(margin, std::memory_order_relaxed);
}
