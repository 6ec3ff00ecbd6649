#pragma once
// A module output inside a properties module: a trigger reaching it tells the component
// that owns the module (through its properties relink) that a property was edited;
// nothing leaves the module. All else is a module output's.
#include "engine/modules/CInstAllOut.h"

class CPropertiesRelink;

class CInstAllOutProp : public CInstAllOut {
public:
    CInstAllOutProp(int creationId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y,
                    CPropertiesRelink* relink);

    bool IsPropertyVariant() override { return true; }
    // Once let go (the record gave the module away), triggers end here.
    void SetRelink(CPropertiesRelink* relink) { m_relink = relink; }
    CPropertiesRelink* GetRelink() const { return m_relink; }
    CInst* GetPropertyOwner() override;

    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    CPropertiesRelink* m_relink;
};
