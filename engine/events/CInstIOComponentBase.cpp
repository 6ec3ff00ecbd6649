/*
 * Keeps the activation-list entry and the device registration in step with the component's place
 * in a module; construction enters the list but does not call Register, whereas re-insertion does
 * both.
 */
#include "engine/events/CInstIOComponentBase.h"

CInstIOComponentBase::CInstIOComponentBase(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                           int16_t y)
    : CSyncInst(typeId, synth, parent, x, y)
{
    RegisterForActivation();
}

CInstIOComponentBase::~CInstIOComponentBase() { UnregisterForActivation(); }

void CInstIOComponentBase::OnRemove()
{
    CInst::OnRemove();
    Unregister();
    UnregisterForActivation();
}

void CInstIOComponentBase::OnReinsert()
{
    CInst::OnReinsert();
    Register();
    RegisterForActivation();
}
