#pragma once
// The timer service: a process-wide list of periodic registrations, each served by one
// thread timer of the UI thread. Components that need a periodic call without a window
// of their own (the central tickers, the custom timer, the float slide) register an entry
// and get their ticks through IWindowsTimer::OnTimer. Everything here runs on the UI
// thread (or under the UI lock), so the list has no lock of its own.
#include "platform/win/WinTypes.h"

#include <cstdint>

class IWindowsTimer;

// One registration, owned by the registering object, which removes it before freeing it.
struct TimerEntry {
    IWindowsTimer* ticker = nullptr;
    UINT_PTR timerId = 0;
    int32_t elapse = 0; // milliseconds
};

// The receiver of a registration's ticks.
class IWindowsTimer {
public:
    virtual ~IWindowsTimer() = default;
    virtual void OnTimer(TimerEntry* entry) = 0;
};

// Fills the entry, starts its thread timer and lists it; answers the entry.
TimerEntry* AddTimer(TimerEntry* entry, int32_t elapseMs, IWindowsTimer* ticker);
// Forgets every list node of the entry and stops its timer.
void RemoveTimer(TimerEntry* entry);
// The timer procedure: a tick is ignored while the process is busy (a schematic is read,
// an export runs) and lost, not queued; a tick whose timer no entry holds stops that
// timer.
void TimerProc(void* window, UINT message, UINT_PTR timerId, DWORD time);
