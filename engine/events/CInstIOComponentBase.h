#pragma once
// The bases of hardware I/O components: CInstIOComponentBase for components whose device
// threads post their values (a CSyncInst), CInstIOComponentTickerBase for components that
// poll their device every 10 ms on the UI thread. Both follow their module's removal and
// re-insertion through its activation list.
#include "engine/events/CInstTickerBase.h"
#include "engine/events/CSyncInst.h"

class CInstIOComponentBase : public CSyncInst {
public:
    CInstIOComponentBase(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    // Leaves the activation list, which must not keep a destroyed component.
    ~CInstIOComponentBase() override;

    // Taken out of its module (editor delete): the links are detached, the device is
    // released through Unregister and the module's activation list forgets the component.
    void OnRemove() override;
    // Put back (undo): the reverse, in the reverse order of concerns.
    void OnReinsert() override;
};

class CInstIOComponentTickerBase : public CInstTickerBase<10> {
public:
    // The ticker base enters the activation list already; once is enough, since every
    // entry there is registered again when the module is put back. A removed component
    // leaves the central ticker in Unregister, so nothing ticks a component that stands
    // in no module.
    using CInstTickerBase<10>::CInstTickerBase;
};
