#include "engine/events/IWindowsTicker.h"

#include "engine/protocol/services/EngineServices.h"
#include "platform/mfc/CMutex.h"
#include "platform/win/GuardedCall.h"

template <int N>
typename IWindowsTicker<N>::CentralTicker& IWindowsTicker<N>::CentralTicker::Get()
{
    // Never destroyed: the UI thread may still dispatch a tick while the process unloads.
    static CentralTicker* const ticker = new CentralTicker;
    return *ticker;
}

template <int N>
void IWindowsTicker<N>::CentralTicker::Add(IWindowsTicker* ticker)
{
    if (!m_entry) {
        m_entry = new TimerEntry;
        AddTimer(m_entry, N, this);
    }
    m_tickers.push_back(ticker);
}

template <int N>
void IWindowsTicker<N>::CentralTicker::Remove(IWindowsTicker* ticker)
{
    for (size_t i = m_tickers.size(); i-- > 0;) {
        if (m_tickers[i] != ticker)
            continue;
        m_tickers.erase(m_tickers.begin() + std::ptrdiff_t(i));
        if (m_ticking && i < m_next)
            --m_next;
    }
    if (m_tickers.empty() && m_entry) {
        RemoveTimer(m_entry);
        delete m_entry;
        m_entry = nullptr;
    }
}

namespace {

bool g_tickersPaused = false; // the process-wide timer pause; UI thread

} // namespace

bool SetCentralTickersPaused(bool paused)
{
    const bool before = g_tickersPaused;
    g_tickersPaused = paused;
    return before;
}

bool AreCentralTickersPaused() { return g_tickersPaused; }

template <int N>
void IWindowsTicker<N>::CentralTicker::OnTimer(TimerEntry*)
{
    if (m_tickers.empty() || m_ticking || g_tickersPaused)
        return;
    m_ticking = true;
    // Each ticker runs under the GUI mutex of its own engine, so that a tick never
    // overlaps painting or input routing of the engine it belongs to. A ticker that throws
    // neither stops the others nor leaves a GUI mutex held.
    for (m_next = 0; m_next < m_tickers.size();) {
        IWindowsTicker* ticker = m_tickers[m_next++];
        IEngineServices* engine = EngineServicesOf(ticker->GetTickerSynth());
        if (engine)
            engine->GetGuiMutex().Lock();
        CallGuarded("A component's tick", [ticker] { ticker->Tick(); });
        if (engine)
            engine->GetGuiMutex().Unlock();
    }
    m_ticking = false;
}

template class IWindowsTicker<10>;
template class IWindowsTicker<25>;
template class IWindowsTicker<40>;
