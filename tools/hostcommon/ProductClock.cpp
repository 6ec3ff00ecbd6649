#include "tools/hostcommon/ProductClock.h"

#include "tools/hostcommon/HostError.h"

#include <chrono>
#include <dlfcn.h>
#include <thread>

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
    auto* settle = Symbol<SettleFunction>(library, "CorvaneTestSettleInput");
    dlclose(library);
    if (!hold || !advance || !wait || !settle)
        return nullptr;
    return std::unique_ptr<ProductClock>(new ProductClock(hold, advance, wait, settle));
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

void ProductClock::SettleInput(const std::function<void()>& serve)
{
    // Each look is one round trip to the UI thread; input that keeps coming for this many
    // looks is a plug-in that does not settle.
    constexpr uint64_t kMaxLooks = 1000;
    // Only a bound for a plug-in that never stops waiting: a wait that ends returns at once.
    constexpr std::chrono::seconds kAnswerLimit{20};
    const auto end = std::chrono::steady_clock::now() + kAnswerLimit;
    for (;;) {
        switch (m_settle(kMaxLooks)) {
        case 0:
            return;
        case 1:
            throw HostError("the plug-in's UI thread kept receiving input and did not settle");
        case 3:
            // The plug-in waits for another program, perhaps for us: answer, then look again.
            if (std::chrono::steady_clock::now() >= end)
                throw HostError("the plug-in kept waiting for another program's answer");
            if (serve)
                serve();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            break;
        default:
            throw HostError("the plug-in's UI thread did not answer");
        }
    }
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
