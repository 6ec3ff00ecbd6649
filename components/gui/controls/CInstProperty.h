#pragma once
// The stored part of a property control: the properties flag and, when the control keeps
// one, its relink record (CStoredProperties, which controls on other bases hold too). The
// properties panel itself is built elsewhere; this part only keeps what a schematic stores
// so that it comes back unchanged.
#include "components/shared/properties/CStoredProperties.h"
#include "engine/protocol/CInst.h"

#include <memory>

class CInstProperty : public CInst {
public:
    CInstProperty(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
        : CInst(typeId, synth, parent, x, y), m_properties(this)
    {
    }
    ~CInstProperty() override;

    // The flag, the has-relink byte, then the relink record read with the file version. A
    // short record fails with the archive's error and keeps no half-read relink.
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    // Always the current form; a relink holding a module captures its layout first.
    void SaveBin(CArchive& ar) override;

    bool IsPropertiesOn() const { return m_properties.IsOn(); }
    CPropertiesRelink* GetRelink() const { return m_properties.GetRelink(); }

protected:
    using StoredProperties = CStoredProperties::Record;
    // The stored part read without touching the control, so a record that goes on past it
    // can fail and keep nothing.
    StoredProperties ReadProperties(CArchive& ar, int16_t fileVersion);
    // A relink of this control with no module yet.
    std::unique_ptr<CPropertiesRelink> MakeRelink();
    // The flag and relink read; a relink whose record was read is registered for
    // activation.
    void AdoptProperties(StoredProperties stored, bool registerRelink);

private:
    CStoredProperties m_properties;
};
