#pragma once
// Multimedia timers: callbacks on one timer thread of their own, not under the UI lock,
// at a period measured on the replaceable clock. The thread starts with the first
// timeSetEvent (never call it during static initialisation), and with the next one after a
// Stop; an exit handler stops it, and its state is never destroyed.
#include "platform/win/WinTypes.h"

using MMRESULT = UINT;
// Runs on the timer thread: the timer's id, a message (always 0), the user value and two
// values that are always 0.
using LPTIMECALLBACK = void (*)(UINT id, UINT msg, DWORD_PTR user, DWORD_PTR dw1, DWORD_PTR dw2);

constexpr UINT TIME_ONESHOT = 0;
constexpr UINT TIME_PERIODIC = 1;
constexpr MMRESULT TIMERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;

// Starts a timer whose callback first runs delayMs from now, then (periodic) every delayMs.
// The resolution is accepted and ignored. Answers the timer's id, or 0 for a zero delay,
// no callback or flags other than TIME_ONESHOT / TIME_PERIODIC.
UINT timeSetEvent(UINT delayMs, UINT resolutionMs, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags);
// Stops a timer. Once it returns the callback does not run (again): it waits for a
// callback under way, except on the timer thread itself (from inside a callback), where
// waiting could never end. Answers MMSYSERR_INVALPARAM for an unknown (or finished
// one-shot) id.
MMRESULT timeKillEvent(UINT id);

class MultimediaTimerThread {
public:
    // Starts the timer thread unless it runs (timeSetEvent does this).
    static void Start();
    // Stops the timer thread and waits for it (not on the thread itself), so the caller
    // must hold no lock a callback takes. Timers stay set and run again once the thread is
    // started.
    static void Stop();
    static bool IsTimerThread();

    // For a program that moves the clock itself: held, the thread is stopped (waited for
    // as Stop does) and stays so, whatever timeSetEvent or Start asks, until released.
    static void Hold(bool held);
    // On the calling thread, not under the timers' mutex: every timer due now by the
    // clock, earliest first, each at most once.
    static void RunDue();
};
