/*
 * Turns a trigger arriving from inside the module into a NotifyOwner call on the relink, and drops
 * it without passing it on when no relink is set.
 */
#include "components/shared/properties/CInstAllOutProp.h"

#include "components/shared/properties/CPropertiesRelink.h"

CInstAllOutProp::CInstAllOutProp(int creationId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y,
                                 CPropertiesRelink* relink)
    : CInstAllOut(creationId, synth, parent, x, y), m_relink(relink)
{
}

void CInstAllOutProp::L2R_TriggerId(CallId id, int16_t)
{
    if (m_relink)
        m_relink->NotifyOwner(id);
}

CInst* CInstAllOutProp::GetPropertyOwner()
{
    return m_relink ? m_relink->GetOwner() : nullptr;
}
