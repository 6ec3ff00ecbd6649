#include "tools/hostcommon/ProductClock.h"

#include "tools/hostcommon/HostError.h"

#include <dlfcn.h>

namespace {

constexpr const char* kUnanswered = "the plug-in's UI thread did not answer the move of its clock";

template <class Function> Function* Symbol(void* library, const char* name)
{
    return reinterpret_cast<Function*>(dlsym(library, name));
}

} // namespace

std::unique_ptr<ProductClock> ProductClock::Find(const std::string& libraryPath)
{
    // The host's own load of the library: this takes no second reference that outlives it.
    void* library = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return nullptr;
    auto* hold = Symbol<HoldFunction>(library, "CorvaneTestHoldClock");
    auto* advance = Symbol<AdvanceFunction>(library, "CorvaneTestAdvanceClock");
    auto* wait = Symbol<WaitFunction>(library, "CorvaneTestWaitTimer");
    dlclose(library);
    if (!hold || !advance || !wait)
        return nullptr;
    return std::unique_ptr<ProductClock>(new ProductClock(hold, advance, wait));
}

void ProductClock::Hold()
{
    if (!m_hold())
        throw HostError(kUnanswered);
}

void ProductClock::Advance(uint64_t ms)
{
    if (m_advance(ms) < ms)
        throw HostError(kUnanswered);
}

void ProductClock::WaitTimer(unsigned long window, uint64_t id, uint64_t ticks, uint64_t maxMs)
{
    const std::string timer = "the plug-in window's timer " + std::to_string(id);
    switch (m_wait(window, id, ticks, maxMs)) {
    case 0:
        return;
    case 1:
        throw HostError(timer + " is not running");
    case 2:
        throw HostError(timer + " did not fire within " + std::to_string(maxMs) + " ms");
    default:
        throw HostError(kUnanswered);
    }
}
