#include "engine/sound/BufferedInputPacing.h"

#include <atomic>
#include <cstdint>

namespace {

// Process-wide like the host's own clock it stands for; read once a block by the inputs.
std::atomic<int64_t> g_limitMs{0};

} // namespace

void BufferedInputPacing::Enable(std::chrono::milliseconds limit)
{
    g_limitMs.store(limit.count() > 0 ? int64_t(limit.count()) : 0, std::memory_order_relaxed);
}

std::optional<std::chrono::milliseconds> BufferedInputPacing::Limit()
{
    const int64_t ms = g_limitMs.load(std::memory_order_relaxed);
    if (ms <= 0)
        return std::nullopt;
    return std::chrono::milliseconds(ms);
}
