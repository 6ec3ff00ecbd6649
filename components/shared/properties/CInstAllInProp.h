#pragma once
// A module input inside a properties module: instead of asking outside the module, it
// answers the values of the component that owns the module, through that component's
// properties relink. Every value answers the owner's value; a string answers by the
// input's index: 0 the value as text, 1 the owner's name (the label), 2 nothing, 3 and
// above the owner's property string of that index. All else is a module input's.
#include "engine/modules/CInstAllIn.h"

class CPropertiesRelink;

class CInstAllInProp : public CInstAllIn {
public:
    CInstAllInProp(int creationId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y,
                   CPropertiesRelink* relink);

    bool IsPropertyVariant() override { return true; }
    // Once let go (the record gave the module away), the proxy answers neutral values.
    void SetRelink(CPropertiesRelink* relink) { m_relink = relink; }
    CPropertiesRelink* GetRelink() const { return m_relink; }
    CInst* GetPropertyOwner() override;

    bool R2L_GetBoolean(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    Gdiplus::ARGB* R2L_GetColor(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;

private:
    CPropertiesRelink* m_relink;
};
