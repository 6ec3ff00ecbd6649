/*
 * Keeps timers in a map and finds the next one by scanning it whole. Entries are shared pointers,
 * so a timer handed out by TakeDue stays alive while its callback kills or replaces it.
 */
#include "platform/win/ThreadTimerTable.h"

#include <algorithm>

UINT_PTR ThreadTimerTable::Set(const void* owner, UINT_PTR id, UINT elapseMs, TimerCallback callback,
                               uint64_t nowUs)
{
    if (!callback)
        return 0;
    // Without an owner, id 7 is kept only if an anonymous timer 7 exists and is being re-armed;
    // otherwise the caller gets a new id.
    if (!owner && (id == 0 || !m_timers.count({nullptr, id})))
        id = FreshAnonymousId();
    const uint64_t elapseUs =
        uint64_t(std::clamp(elapseMs, kUserTimerMinimumMs, kUserTimerMaximumMs)) * 1000u;
    m_timers[{owner, id}] =
        std::make_shared<Timer>(owner, id, elapseUs, nowUs + elapseUs, ++m_nextOrder, std::move(callback));
    // An owned timer with id 0 is still a timer; the caller only needs a non-zero answer.
    return id != 0 ? id : 1;
}

bool ThreadTimerTable::Kill(const void* owner, UINT_PTR id) { return m_timers.erase({owner, id}) != 0; }

UINT_PTR ThreadTimerTable::FreshAnonymousId()
{
    // Skips 0, which Set answers for failure, and ids still in use should the counter wrap.
    while (m_nextAnonymousId == 0 || m_timers.count({nullptr, m_nextAnonymousId}))
        ++m_nextAnonymousId;
    return m_nextAnonymousId++;
}

std::shared_ptr<const ThreadTimerTable::Timer> ThreadTimerTable::TakeDue(uint64_t nowUs, uint64_t round)
{
    auto taken = m_timers.end();
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        const Timer& timer = *it->second;
        if (timer.dueUs > nowUs || timer.lastRound == round)
            continue;
        if (taken == m_timers.end() || timer.dueUs < taken->second->dueUs ||
            (timer.dueUs == taken->second->dueUs && timer.order < taken->second->order))
            taken = it;
    }
    if (taken == m_timers.end())
        return nullptr;
    Timer& timer = *taken->second;
    timer.lastRound = round;
    // Counted from now, not from the missed time: a 10 ms timer due at 100 ms but taken at 135 is
    // next due at 145.
    timer.dueUs = nowUs + timer.elapseUs;
    return taken->second;
}

std::optional<uint64_t> ThreadTimerTable::NextDueUs() const
{
    std::optional<uint64_t> next;
    for (const auto& [key, timer] : m_timers)
        if (!next || timer->dueUs < *next)
            next = timer->dueUs;
    return next;
}
