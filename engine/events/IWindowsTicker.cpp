#include "engine/events/IWindowsTicker.h"

#include "engine/synth/CSynth.h"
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

template <int N>
void IWindowsTicker<N>::CentralTicker::OnTimer(TimerEntry*)
{
    if (m_tickers.empty() || m_ticking)
        return;
    CSynth* synth = m_tickers.front()->GetTickerSynth();
    if (synth)
        synth->m_guiMutex.Lock();
    m_ticking = true;
    // A ticker that throws neither stops the others nor leaves the GUI mutex held.
    for (m_next = 0; m_next < m_tickers.size();) {
        IWindowsTicker* ticker = m_tickers[m_next++];
        CallGuarded("A component's tick", [ticker] { ticker->Tick(); });
    }
    m_ticking = false;
    if (synth)
        synth->m_guiMutex.Unlock();
}

template class IWindowsTicker<10>;
template class IWindowsTicker<25>;
template class IWindowsTicker<40>;
