#include "engine/events/CInstIOComponentBase.h"

CInstIOComponentBase::CInstIOComponentBase(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                           int16_t y)
    : CSyncInst(typeId, synth, parent, x, y)
{
    RegisterForActivation();
}

CInstIOComponentBase::~CInstIOComponentBase() { UnregisterForActivation(); }
