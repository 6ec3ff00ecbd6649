#pragma once
// The plug-in library's own clock as a test host moves it: the test build of the library
// exports entries that hold its time and move it in 10 ms steps (firing its timers as
// they fall due); the deliverable has none, and a host then cannot play timed lines.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class ProductClock {
public:
    // The clock of the library loaded from that path; null when it is not loaded or is
    // not a test build.
    static std::unique_ptr<ProductClock> Find(const std::string& libraryPath);
    // The library's inputs fed by threads of their own (media decoded in real time) wait
    // before each block until they hold its frames, each wait at most maxMs: the host
    // then plays no faster than they deliver. False when the library is no test build.
    static bool PaceInputs(const std::string& libraryPath, uint64_t maxMs);

    // From here on the library's time moves only by Advance and WaitTimer. Throws
    // HostError when its UI thread does not answer.
    void Hold();
    // Throws HostError when the library moved less than asked.
    void Advance(uint64_t ms);
    // Moves the clock until the timer of that id of the library's window (an X window)
    // has fired ticks more times, at most maxMs; throws HostError naming the timer when
    // it is not running or does not fire so often.
    void WaitTimer(unsigned long window, uint64_t id, uint64_t ticks, uint64_t maxMs);
    // Returns once the library's UI thread has taken in the input the server holds for it
    // (the host's own input must have reached the server), has painted what that asked,
    // waits for no other program and has left nothing for the host's thread. While it
    // waits for another program (a paste asking the clipboard's owner), serve runs between
    // looks, so a host that owns the clipboard answers; serve answers whether it answered
    // anything, and while it does not, a held clock moves a step a look, so the library's
    // own bound of such a wait runs out on it. While requests wait for the host's thread,
    // serve runs until its run loop has taken them. Throws HostError when it does not
    // settle. Needs no hold.
    void SettleInput(const std::function<bool()>& serve = {});
    // Returns once the library's window (the view's, an X window of the host's display)
    // is shown and selects its input, so that the host's first input reaches it; serve
    // runs between looks. Throws HostError when it is not within a bound only a hang reaches.
    void WaitViewListening(const std::function<unsigned long()>& window, const std::function<void()>& serve);

private:
    using HoldFunction = bool();
    using AdvanceFunction = uint64_t(uint64_t);
    using WaitFunction = int(unsigned long, uint64_t, uint64_t, uint64_t);
    using SettleFunction = int(uint64_t);
    using ListeningFunction = int(unsigned long);

    ProductClock(HoldFunction* hold, AdvanceFunction* advance, WaitFunction* wait, SettleFunction* settle,
                 ListeningFunction* listening)
        : m_hold(hold), m_advance(advance), m_wait(wait), m_settle(settle), m_listening(listening)
    {
    }

    HoldFunction* m_hold;
    AdvanceFunction* m_advance;
    WaitFunction* m_wait;
    SettleFunction* m_settle;
    ListeningFunction* m_listening;
    bool m_held = false;
};
