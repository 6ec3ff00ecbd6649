#pragma once
// A property control: with its properties flag on, the control is shown on its module's
// properties panel by a properties module built from a built-in body of its class while
// that panel shows. The flag, the relink record and the module are kept by
// CStoredProperties, which controls on other bases hold too.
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

    bool IsPropertyControl() override { return true; }
    bool IsInPropertyMode() override { return IsPropertiesOn(); }
    CPropertiesRelink* GetPropertyPrefab() override { return GetRelink(); }
    // The properties module from the class's body, with the flag on and none built yet.
    void CreatePropertyPrefab() override;
    void KeepPropertyModule() override;
    void ResendPropertyValue() override;
    void DestroyPropertyPrefab() override;
    // After an edit of the value was applied: the panel shows it.
    void SetData(CStateData* state) override;
    // Leaving and rejoining the module: the "Properties" outputs around it search again.
    void OnRemove() override;
    void OnReinsert() override;
    void Register() override;
    void Unregister() override;
    // The body, then the properties tab while the flag is on.
    void Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags) override;

protected:
    // The built-in module body the class is shown with.
    virtual uint16_t GetPropertiesResourceId() const = 0;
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
