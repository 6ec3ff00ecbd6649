#pragma once
// CInstStreamGlide: output 0 moves in a straight line toward the target at input 0 over
// the number of samples at input 1. Every 128th sample a changed target restarts the
// count at input 1 (otherwise the count falls by 128, not below 1) and the slope is taken
// from the remaining distance and count; a count of 1 sets the output to the target. The
// first update after a recompile therefore jumps to the target.
#include "stream/base/CInstStreamPrimitive.h"

class CInstStreamGlide : public CInstStreamPrimitive {
public:
    CInstStreamGlide(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};
