#pragma once
// The stored part of a property control: the properties flag and, when the control keeps
// one, its relink record. The properties panel itself is built elsewhere; this part only
// keeps what a schematic stores so that it comes back unchanged.
#include "components/shared/properties/CPropertiesRelink.h"
#include "engine/protocol/CInst.h"

#include <memory>

class CInstProperty : public CInst {
public:
    using CInst::CInst;
    ~CInstProperty() override;

    // The flag, the has-relink byte, then the relink record read with the file version. A
    // short record fails with the archive's error and keeps no half-read relink.
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    // Always the current form; a relink holding a module captures its layout first.
    void SaveBin(CArchive& ar) override;

    bool IsPropertiesOn() const { return m_propertiesOn; }
    CPropertiesRelink* GetRelink() const { return m_relink.get(); }

protected:
    struct StoredProperties {
        bool on = false;
        std::unique_ptr<CPropertiesRelink> relink;
    };
    // The stored part read without touching the control, so a record that goes on past it
    // can fail and keep nothing.
    StoredProperties ReadProperties(CArchive& ar, int16_t fileVersion);
    // A relink of this control with no module yet.
    std::unique_ptr<CPropertiesRelink> MakeRelink();
    // The flag and relink read; a relink whose record was read is registered for
    // activation.
    void AdoptProperties(StoredProperties stored, bool registerRelink);

private:
    bool m_propertiesOn = false;
    std::unique_ptr<CPropertiesRelink> m_relink;
};
