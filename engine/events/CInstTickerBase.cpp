/*
 * Ties a component's periodic ticks to its life in a schematic. Three registrations run side by
 * side: the central ticker, the close listener and the activation list. Construction and
 * re-insertion take them up, the ticker only when there is an engine, and removal and destruction
 * give all three back. A closing schematic ends the ticker entry alone.
 */
#include "engine/events/CInstTickerBase.h"

#include "engine/protocol/CConnectorOut.h"

template <int N>
CInstTickerBase<N>::CInstTickerBase(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y), IAboutToCloseListener(synth)
{
    RegisterForActivation();
    IAboutToCloseListener::Register();
    // A component made outside any engine never ticks until it is registered.
    Register();
}

template <int N>
CInstTickerBase<N>::~CInstTickerBase()
{
    Central::Get().Remove(this);
    IAboutToCloseListener::Unregister();
    UnregisterForActivation();
}

template <int N>
void CInstTickerBase<N>::OnRemove()
{
    Unregister();
    IAboutToCloseListener::Unregister();
    UnregisterForActivation();
    CInst::OnRemove();
}

template <int N>
void CInstTickerBase<N>::OnReinsert()
{
    CInst::OnReinsert();
    Register();
    IAboutToCloseListener::Register();
    RegisterForActivation();
}

template <int N>
void CInstTickerBase<N>::Unregister()
{
    Central::Get().Remove(this);
}

template <int N>
void CInstTickerBase<N>::Register()
{
    if (CSynth* synth = GetSynth()) {
        // The engine is set first, so the entry already has it when the central ticker receives
        // it.
        this->SetTickerSynth(synth);
        Central::Get().Add(this);
    }
}

template <int N>
void CInstTickerBase<N>::Tick()
{
    if (CConnectorOut* output = GetOutputConnector(0))
        output->L2R_TriggerId(NextTriggerId());
}

template <int N>
void CInstTickerBase<N>::OnAboutToClose()
{
    Central::Get().Remove(this);
}

// The member bodies stand in this file, so a new period needs its own line here or its users fail
// to link.
template class CInstTickerBase<10>;
template class CInstTickerBase<25>;
template class CInstTickerBase<40>;
