#include "shell/plugin/HostRequestQueue.h"

#include <atomic>

namespace {

std::atomic<std::ptrdiff_t>& Waiting()
{
    // Never destroyed: an instance released during exit() still counts down.
    static auto* waiting = new std::atomic<std::ptrdiff_t>(0);
    return *waiting;
}

} // namespace

void host_requests::Count(std::ptrdiff_t change) { Waiting().fetch_add(change, std::memory_order_acq_rel); }

size_t WaitingHostRequests()
{
    const std::ptrdiff_t waiting = Waiting().load(std::memory_order_acquire);
    return waiting > 0 ? size_t(waiting) : 0;
}
