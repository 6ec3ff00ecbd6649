#pragma once
// CInstStreamRamp: a phasor. Output 0 is the phase before each sample's advance by half
// the frequency at input 0; the phase drops by 1 once it reaches 1 (once a sample, so a
// frequency above 2.0 lets it climb past 1) and restarts at 0 on the sample input 1
// becomes true. A negative phase is not wrapped. The phase is state of the data block.
#include "stream/base/CInstStreamPrimitive.h"

class CInstStreamRamp : public CInstStreamPrimitive {
public:
    CInstStreamRamp(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};
