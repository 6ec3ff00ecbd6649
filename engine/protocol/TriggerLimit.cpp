/*
 * Holds the process's limit and margin in one atomic word, which the setter replaces whole in a
 * single store.
 */
#include "engine/protocol/TriggerLimit.h"

namespace trigger_limit_detail {

std::atomic<uint64_t> g_limits{Pack(2, 1)};

} // namespace trigger_limit_detail

void SetTriggerLimits(int limit, int margin)
{
    trigger_limit_detail::g_limits.store(trigger_limit_detail::Pack(limit, margin),
                                         std::memory_order_relaxed);
}
