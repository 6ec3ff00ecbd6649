#pragma once
// The base of components that act periodically on the UI thread (clock outputs, device
// polling, redraws): it joins the central ticker of period N while the component is part
// of a schematic with an engine, and leaves it when the component is removed, when the
// schematic is about to close and when it is destroyed. The default tick fires output
// connector 0 with a fresh call id; components that poll or redraw override Tick.
#include "engine/protocol/CInst.h"
#include "engine/protocol/services/IAboutToCloseListener.h"
#include "engine/events/IWindowsTicker.h"

template <int N>
class CInstTickerBase : public CInst, public IWindowsTicker<N>, public IAboutToCloseListener {
public:
    using Central = typename IWindowsTicker<N>::CentralTicker;

    CInstTickerBase(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstTickerBase() override;

    void OnRemove() override;
    void OnReinsert() override;
    // Leaves the central ticker (every entry of this component).
    void Unregister() override;
    // Joins the central ticker when the component has an engine.
    void Register() override;

    void Tick() override;
    // The schematic is about to close: no further tick.
    void OnAboutToClose() override;
};

extern template class CInstTickerBase<10>;
extern template class CInstTickerBase<25>;
extern template class CInstTickerBase<40>;
