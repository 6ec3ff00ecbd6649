#include "tools/hostcommon/ProductClock.h"

#include "tools/hostcommon/HostError.h"

#include <chrono>
#include <dlfcn.h>
#include <thread>

namespace {

constexpr const char* kUnanswered = "the plug-in's UI thread did not answer the move of its clock";
// Only a bound for a plug-in that never answers: an answer that comes returns at once.
constexpr std::chrono::seconds kAnswerLimit{20};
// The step the held clock moves by while the plug-in waits for another program.
constexpr uint64_t kClockStepMs = 10;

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
    auto* listening = Symbol<ListeningFunction>(library, "CorvaneTestViewListening");
    dlclose(library);
    if (!hold || !advance || !wait || !settle || !listening)
        return nullptr;
    return std::unique_ptr<ProductClock>(new ProductClock(hold, advance, wait, settle, listening));
}

bool ProductClock::PaceInputs(const std::string& libraryPath, uint64_t maxMs)
{
    void* library = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return false;
    auto* pace = Symbol<void(uint64_t)>(library, "CorvaneTestPaceInputs");
    if (pace)
        pace(maxMs);
    dlclose(library);
    return pace != nullptr;
}

void ProductClock::Hold()
{
    if (!m_hold())
        throw HostError(kUnanswered);
    m_held = true;
}

void ProductClock::Advance(uint64_t ms)
{
    if (m_advance(ms) < ms)
        throw HostError(kUnanswered);
}

void ProductClock::SettleInput(const std::function<bool()>& serve)
{
    // Each look is one round trip to the UI thread; input that keeps coming for this many
    // looks is a plug-in that does not settle.
    constexpr uint64_t kMaxLooks = 1000;
    // A wait for another program may see one look more after the host answered it (the
    // answer is on its way to the plug-in's thread); the clock moves only after that.
    constexpr int kIdleLooksBeforeAStep = 2;
    const auto end = std::chrono::steady_clock::now() + kAnswerLimit;
    int idleLooks = 0;
    for (;;) {
        const int answer = m_settle(kMaxLooks);
        if (answer == 0)
            return;
        if (answer == 1)
            throw HostError("the plug-in's UI thread kept receiving input and did not settle");
        if (answer != 3 && answer != 4)
            throw HostError("the plug-in's UI thread did not answer");
        if (std::chrono::steady_clock::now() >= end)
            throw HostError(answer == 3 ? "the plug-in kept waiting for another program's answer"
                                        : "the plug-in kept edits for the host that its run loop did not take");
        // The plug-in waits for another program, perhaps for us, or for our run loop:
        // answer, then look again.
        const bool served = serve && serve();
        if (answer == 4)
            continue;
        idleLooks = served ? 0 : idleLooks + 1;
        if (m_held && idleLooks >= kIdleLooksBeforeAStep)
            Advance(kClockStepMs);
        else
            std::this_thread::yield();
    }
}

void ProductClock::WaitViewListening(const std::function<unsigned long()>& window, const std::function<void()>& serve)
{
    const auto end = std::chrono::steady_clock::now() + kAnswerLimit;
    for (;;) {
        const int answer = m_listening(window());
        if (answer == 0)
            return;
        if (answer != 1)
            throw HostError("the plug-in's UI thread did not answer");
        if (std::chrono::steady_clock::now() >= end)
            throw HostError("the plug-in's view did not show its window or take input within " +
                            std::to_string(kAnswerLimit.count()) + " s");
        if (serve)
            serve();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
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
