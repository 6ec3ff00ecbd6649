#pragma once
// CInstStreamSelect and CInstStreamSelectDouble: per lane, input 1 where the condition
// (input 2) reads as a number other than 0.0 (a true mask is a NaN, so it counts), else
// input 0.
#include "stream/base/CInstStreamPrimitive.h"

class CInstStreamSelect : public CInstStreamPrimitive {
public:
    CInstStreamSelect(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};

class CInstStreamSelectDouble : public CInstStreamPrimitive {
public:
    CInstStreamSelectDouble(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};
