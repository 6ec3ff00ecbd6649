#pragma once
// The periodic table functions of a phase in cycles: CInstStreamSin1, CInstStreamCos1 and
// CInstStreamTan1 (sine over cosine in the x87 unit), each with a Double variant. The
// phase is rounded to one of 65536 entries a cycle and wraps through the mask, so -0.25
// reads the entry of 0.75. Stateless.
#include "stream/base/CInstStreamPrimitive.h"

class CInstStreamSin1 : public CInstStreamPrimitive {
public:
    CInstStreamSin1(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};

class CInstStreamSin1Double : public CInstStreamPrimitive {
public:
    CInstStreamSin1Double(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};

class CInstStreamCos1 : public CInstStreamPrimitive {
public:
    CInstStreamCos1(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};

class CInstStreamCos1Double : public CInstStreamPrimitive {
public:
    CInstStreamCos1Double(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};

class CInstStreamTan1 : public CInstStreamPrimitive {
public:
    CInstStreamTan1(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};

class CInstStreamTan1Double : public CInstStreamPrimitive {
public:
    CInstStreamTan1Double(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};
