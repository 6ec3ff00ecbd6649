#pragma once
// The oscillators: CInstStreamOscSaw and CInstStreamOscTriangle read the band-limited wave
// tables (the wave chosen from the frequency, two neighbouring entries interpolated),
// CInstStreamOscSine reads the sine table without interpolation; each has a Double
// variant of the same steps. Inputs: frequency (1.0 is half the sample rate), phase
// offset in cycles, sync (a lane restarts its phase on the sample its sync becomes true).
// The running phase of each lane is state of the data block, so a recompile restarts it.
#include "stream/base/CInstStreamPrimitive.h"

class CInstStreamOscSaw : public CInstStreamPrimitive {
public:
    CInstStreamOscSaw(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};

class CInstStreamOscSawDouble : public CInstStreamPrimitive {
public:
    CInstStreamOscSawDouble(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};

class CInstStreamOscTriangle : public CInstStreamPrimitive {
public:
    CInstStreamOscTriangle(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};

class CInstStreamOscTriangleDouble : public CInstStreamPrimitive {
public:
    CInstStreamOscTriangleDouble(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                 int16_t y);
    static const PrimitiveFamily& Family();
};

class CInstStreamOscSine : public CInstStreamPrimitive {
public:
    CInstStreamOscSine(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};

class CInstStreamOscSineDouble : public CInstStreamPrimitive {
public:
    CInstStreamOscSineDouble(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};
