#pragma once
// What a test build of the plug-in library reports about its process-wide state through
// its one extra export, CorvaneTestHook.
#include "platform/vst3/FUnknown.h"

#include <cstdint>

struct CorvanePluginTestReport {
    int32_t runMode = -1;
    int32_t typeIndex = -1;
    int32_t version = -1;
    char name[128] = {};
    char vendor[128] = {};
    // In: an embedded library's entry name and a symbol; out: its address, or null.
    const char* libraryName = nullptr;
    const char* symbol = nullptr;
    void* function = nullptr;
};

extern "C" using CorvaneTestHookFunction = void(CorvanePluginTestReport*);

// The test build's clock, for a host that plays timed input. After CorvaneTestHoldClock
// the library's time (its timers, its engines' schedulers) moves only through
// CorvaneTestAdvanceClock, in 10 ms steps, each firing what falls due; until a host calls
// one of them nothing changes. Advance holds the clock first when it is not held, and
// answers the milliseconds moved (fewer when the library's UI thread stopped answering).
extern "C" using CorvaneTestHoldClockFunction = bool();
extern "C" using CorvaneTestAdvanceClockFunction = uint64_t(uint64_t ms);
// Moves the held clock in steps until the timer of that id of our window (an X window
// of the host's display) has fired ticks more times. Answers 0 then, 1 when the window
// is not ours or has no such timer (set before or between steps), 2 when the timer did
// not fire so often within maxMs, 3 when the UI thread stopped answering.
extern "C" using CorvaneTestWaitTimerFunction = int(unsigned long window, uint64_t id, uint64_t ticks,
                                                    uint64_t maxMs);
// Answers once the library's UI thread has taken in the input the X server held for it
// when called (a host calls it after its own synthetic input has reached the server),
// has run the work its windows' engines left for their window tick and painted what that
// asked: 0 then, 1 when input still waited after maxSteps looks, 2 when the UI thread
// stopped answering, 3 when the UI thread waits for another program's answer (a paste
// asking the clipboard's owner, which may be the host: it serves its clipboard and calls
// again), 4 when edits or restarts wait for the host's own thread (its run loop takes
// them: it serves it and calls again). It does not hold the clock.
extern "C" using CorvaneTestSettleInputFunction = int(uint64_t maxSteps);
// Whether our window (an X window of the host's display, the view's first) is shown on
// the server and selects its input there, so that input the host sends from now on
// reaches it: 0 then, 1 when it is not ours or not yet shown, 2 when the UI thread
// stopped answering.
extern "C" using CorvaneTestViewListeningFunction = int(unsigned long window);
// Inputs fed by threads of their own (media decoded in real time) wait before each block
// until they hold its frames, at most maxMs a wait (0: they wait no more), so that a host
// rendering as fast as it can plays as fast as they deliver and never races them.
extern "C" using CorvaneTestPaceInputsFunction = void(uint64_t maxMs);
// Whether the main audio output of the plug-in instance a host holds (any of its
// interfaces) runs its code four consecutive samples a pass: 1 then, 0 when it runs one
// sample a pass, -1 when the instance is not this library's or its output is not compiled.
extern "C" using CorvaneTestFourSamplePassesFunction = int(vst3::FUnknown* instance);
