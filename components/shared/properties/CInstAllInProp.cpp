/*
 * Passes each value request on to the bound relink, which asks the owner, and answers false, 0,
 * null or an empty string while no relink is set.
 */
#include "components/shared/properties/CInstAllInProp.h"

#include "components/shared/properties/CPropertiesRelink.h"

namespace {

enum LabelIndex { kValueText = 0, kOwnerName = 1, kEmpty = 2 };

} // namespace

CInstAllInProp::CInstAllInProp(int creationId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y,
                               CPropertiesRelink* relink)
    : CInstAllIn(creationId, synth, parent, x, y), m_relink(relink)
{
}

bool CInstAllInProp::R2L_GetBoolean(CallId id, int16_t)
{
    return m_relink && m_relink->ReadOwnerBoolean(id);
}

int CInstAllInProp::R2L_GetInt(CallId id, int16_t)
{
    return m_relink ? m_relink->ReadOwnerInt(id) : 0;
}

float CInstAllInProp::R2L_GetFloat(CallId id, int16_t)
{
    return m_relink ? m_relink->ReadOwnerFloat(id) : 0.0f;
}

Gdiplus::ARGB* CInstAllInProp::R2L_GetColor(CallId id, int16_t)
{
    return m_relink ? m_relink->ReadOwnerColour(id) : nullptr;
}

CString CInstAllInProp::R2L_GetString(CallId id, int16_t)
{
    if (!m_relink)
        return CString();
    // The input's own index picks the string, not the output argument, so one owner can feed
    // several text inputs.
    switch (GetInIndex()) {
    case kValueText:
        return m_relink->ReadOwnerString(id, 0);
    case kOwnerName:
        return m_relink->GetOwnerName();
    case kEmpty:
        return CString();
    default:
        // Input 5 asks for owner property 5. A negative index is stopped here, because
        // ReadOwnerString would hand any nonzero number to the owner.
        return GetInIndex() < 0 ? CString() : m_relink->ReadOwnerString(id, GetInIndex());
    }
}

CInst* CInstAllInProp::GetPropertyOwner()
{
    return m_relink ? m_relink->GetOwner() : nullptr;
}
