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
};

class CInstIOComponentTickerBase : public CInstTickerBase<10> {
public:
    // The ticker base enters the activation list already; once is enough, since every
    // entry there is registered again when the module is put back.
    using CInstTickerBase<10>::CInstTickerBase;
};
