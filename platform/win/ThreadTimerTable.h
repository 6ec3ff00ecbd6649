#pragma once
// The thread timers of the UI thread, keyed by owner (a window, a component, or none) and
// id. Plain data: the UI thread guards it with its own mutex and calls the callbacks
// outside that mutex, so a callback may set or kill any timer, its own included.
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

using TimerCallback = std::function<void(UINT_PTR id)>;

// The platform's bounds on a timer's period; shorter or longer requests are clamped.
constexpr UINT kUserTimerMinimumMs = 10;
constexpr UINT kUserTimerMaximumMs = 0x7FFFFFFF;

class ThreadTimerTable {
public:
    struct Timer {
        Timer(const void* timerOwner, UINT_PTR timerId, uint64_t elapse, uint64_t due, uint64_t seq,
              TimerCallback cb)
            : owner(timerOwner), id(timerId), elapseUs(elapse), dueUs(due), order(seq),
              callback(std::move(cb))
        {
        }
        const void* const owner;
        const UINT_PTR id;
        const uint64_t elapseUs;
        uint64_t dueUs;
        const uint64_t order; // ties between equal due times go to the older setting
        uint64_t lastRound = 0;
        const TimerCallback callback;
    };

    // Arms a timer due elapse after nowUs; an existing (owner, id) is replaced, which
    // re-arms it with the new period and callback. With no owner, an id that names no
    // timer of no owner is ignored and a fresh one chosen. Answers the timer's id, or 0
    // (and arms nothing) without a callback.
    UINT_PTR Set(const void* owner, UINT_PTR id, UINT elapseMs, TimerCallback callback, uint64_t nowUs);
    // Answers whether there was such a timer.
    bool Kill(const void* owner, UINT_PTR id);

    // The timer due at nowUs that fires first and has not fired in this round yet, with
    // its next due time moved to nowUs plus its period (no bursts after a long pause);
    // null when none is due. Round numbers start at 1.
    std::shared_ptr<const Timer> TakeDue(uint64_t nowUs, uint64_t round);
    std::optional<uint64_t> NextDueUs() const;
    bool Empty() const { return m_timers.empty(); }

private:
    using Key = std::pair<const void*, UINT_PTR>;

    UINT_PTR FreshAnonymousId();

    std::map<Key, std::shared_ptr<Timer>> m_timers;
    uint64_t m_nextOrder = 0;
    UINT_PTR m_nextAnonymousId = 1;
};
