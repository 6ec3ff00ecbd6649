#pragma once
// CInstStreamToDouble and CInstStreamDoubleToStream: widen a float stream to doubles
// (exact) and narrow a double stream to floats (rounded to nearest by the x87 unit).
#include "stream/base/CInstStreamPrimitive.h"

class CInstStreamToDouble : public CInstStreamPrimitive {
public:
    CInstStreamToDouble(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};

class CInstStreamDoubleToStream : public CInstStreamPrimitive {
public:
    CInstStreamDoubleToStream(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};
