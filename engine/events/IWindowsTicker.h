#pragma once
// Periodic calls on the UI thread for components without timers of their own. A
// component implements IWindowsTicker<N> and joins the central ticker of its period
// (10, 25 or 40 ms). A central ticker holds one timer of the timer service exactly while
// its list is not empty, and on each tick calls every listed ticker in list order, each
// holding the GUI mutex of the engine that it stored (never the engine lock), so a tick
// never overlaps painting or input routing of its engine. Registration, removal
// and ticks run on the UI thread; the lists have no lock.
#include "engine/events/TimerService.h"

#include <cstddef>
#include <vector>

class CSynth;

// The process-wide timer pause: while it is set the central tickers skip their ticks (the
// editor's export commands hold it from their dialog to the end of their builds). UI
// thread. Answers the previous value.
bool SetCentralTickersPaused(bool paused);
bool AreCentralTickersPaused();

// Holds the pause for its lifetime and then puts the previous value back.
class CentralTickerPause {
public:
    CentralTickerPause() : m_before(SetCentralTickersPaused(true)) {}
    ~CentralTickerPause() { SetCentralTickersPaused(m_before); }
    CentralTickerPause(const CentralTickerPause&) = delete;
    CentralTickerPause& operator=(const CentralTickerPause&) = delete;

private:
    bool m_before;
};

template <int N>
class IWindowsTicker {
public:
    class CentralTicker;

    IWindowsTicker() = default;
    IWindowsTicker(const IWindowsTicker&) = delete;
    IWindowsTicker& operator=(const IWindowsTicker&) = delete;
    virtual ~IWindowsTicker() = default;
    virtual void Tick() = 0;

    // The engine whose GUI mutex this ticker's tick holds.
    CSynth* GetTickerSynth() const { return m_tickerSynth; }

protected:
    void SetTickerSynth(CSynth* synth) { m_tickerSynth = synth; }

private:
    CSynth* m_tickerSynth = nullptr;
};

template <int N>
class IWindowsTicker<N>::CentralTicker final : public IWindowsTimer {
public:
    // The one central ticker of period N; it lives until the process ends.
    static CentralTicker& Get();

    // Appends the ticker (again, when it is listed already); the first one starts the
    // period's timer.
    void Add(IWindowsTicker* ticker);
    // Takes out every occurrence of the ticker; the last one stops the timer.
    void Remove(IWindowsTicker* ticker);

    // The tick.
    void OnTimer(TimerEntry* entry) override;

    const std::vector<IWindowsTicker*>& Tickers() const { return m_tickers; }
    const TimerEntry* GetTimerEntry() const { return m_entry; }

private:
    CentralTicker() = default;
    ~CentralTicker() override = default;

    std::vector<IWindowsTicker*> m_tickers;
    TimerEntry* m_entry = nullptr;
    // While a tick walks the list: the index of the next ticker to call, moved back when
    // a ticker before it leaves, so that the walk neither skips one nor calls one that left.
    size_t m_next = 0;
    bool m_ticking = false;
};

extern template class IWindowsTicker<10>;
extern template class IWindowsTicker<25>;
extern template class IWindowsTicker<40>;
