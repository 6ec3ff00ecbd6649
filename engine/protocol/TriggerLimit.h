#pragma once
// The process-wide trigger limit that every link checks its nesting against: a chain
// passes a link while its nesting is below limit + margin, and marks the link and its
// module from the limit on. The engine registry sets the pair from the trigger-limit
// mode; before any mode is applied it is (2, 1).
#include <atomic>
#include <cstdint>

struct TriggerLimits {
    int limit;
    int margin;
};

namespace trigger_limit_detail {

// Both numbers in one word, so a chain never reads the limit of one mode with the margin
// of another. Set on the UI thread, read by every thread that runs a chain.
constexpr uint64_t Pack(int limit, int margin)
{
    return (uint64_t(uint32_t(limit)) << 32) | uint32_t(margin);
}
extern std::atomic<uint64_t> g_limits;

} // namespace trigger_limit_detail

// Read on every pass through a link, so inline.
inline TriggerLimits GetTriggerLimits()
{
    const uint64_t packed = trigger_limit_detail::g_limits.load(std::memory_order_relaxed);
    return {int(int32_t(uint32_t(packed >> 32))), int(int32_t(uint32_t(packed)))};
}
void SetTriggerLimits(int limit, int margin);
