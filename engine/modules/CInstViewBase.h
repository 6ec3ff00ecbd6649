#pragma once
// The base of the view primitives of front panels: input 0 is the View input (toward the
// panel), output 0 the View output (toward further primitives). Every view call passes
// straight through; a primitive overrides only the calls it acts on.
#include "engine/protocol/ViewChainForwarding.h"

class CInstViewBase : public ViewChainForwarding<CInst> {
public:
    CInstViewBase(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
};
