#pragma once
// Lane packing: CInstStreamPack and CInstStreamPackDouble gather lane 0 of four mono
// inputs into the four lanes of one Mono4 stream; CInstStreamUnpack and
// CInstStreamUnpackDouble spread the four lanes over lane 0 of four outputs, whose other
// lanes are never written and so read 0.
#include "stream/base/CInstStreamPrimitive.h"

class CInstStreamPack : public CInstStreamPrimitive {
public:
    CInstStreamPack(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};

class CInstStreamPackDouble : public CInstStreamPrimitive {
public:
    CInstStreamPackDouble(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};

class CInstStreamUnpack : public CInstStreamPrimitive {
public:
    CInstStreamUnpack(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};

class CInstStreamUnpackDouble : public CInstStreamPrimitive {
public:
    CInstStreamUnpackDouble(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};
