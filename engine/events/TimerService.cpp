/*
 * Connects thread timers to registered entries by timer id. AddTimer starts a timer and lists its
 * entry, TimerProc looks up the firing id and calls the entry's receiver, and RemoveTimer undoes
 * both.
 */
#include "engine/events/TimerService.h"

#include "engine/protocol/services/ProcessState.h"
#include "platform/win/Clock.h"
#include "platform/win/UiThread.h"

#include <algorithm>
#include <list>

namespace {

constexpr UINT kTimerMessage = 0x0113;

// Never destroyed: ticks may still be dispatched while the process unloads.
std::list<TimerEntry*>& TimerList()
{
    static auto* const list = new std::list<TimerEntry*>;
    return *list;
}

} // namespace

TimerEntry* AddTimer(TimerEntry* entry, int32_t elapseMs, IWindowsTimer* ticker)
{
    if (!entry)
        return nullptr;
    entry->ticker = ticker;
    entry->elapse = elapseMs;
    // The returned id is the key TimerProc searches by. A negative period starts the timer with 0,
    // while the entry keeps the number given.
    entry->timerId = SetTimer(nullptr, 0, UINT(std::max(elapseMs, 0)),
                              [](UINT_PTR id) { TimerProc(nullptr, kTimerMessage, id, timeGetTime()); });
    TimerList().push_back(entry);
    return entry;
}

void RemoveTimer(TimerEntry* entry)
{
    if (!entry)
        return;
    TimerList().remove(entry);
    KillTimer(nullptr, entry->timerId);
}

void TimerProc(void*, UINT, UINT_PTR timerId, DWORD)
{
    if (IsProcessBusy())
        return;
    std::list<TimerEntry*>& list = TimerList();
    auto it = std::find_if(list.begin(), list.end(),
                           [timerId](const TimerEntry* entry) { return entry->timerId == timerId; });
    // An entry added twice holds just the newer id, so the older timer finds no entry and is
    // stopped here.
    if (it == list.end()) {
        KillTimer(nullptr, timerId);
        return;
    }
    TimerEntry* entry = *it;
    // Nothing touches the entry or the iterator after this call, so a receiver may remove its
    // entry during its own tick.
    if (entry->ticker)
        entry->ticker->OnTimer(entry);
}
