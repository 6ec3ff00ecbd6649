/*
 * Hands the constructor arguments to the forwarding base and adds nothing.
 */
#include "engine/modules/CInstViewBase.h"

CInstViewBase::CInstViewBase(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : ViewChainForwarding(typeId, synth, parent, x, y)
{
}
