#pragma once
// The part of a control shown on its module's properties panel: the properties flag and,
// when the control keeps one, its relink record, read, kept and written here; and the
// properties module the relink holds while the panel shows, made, fed and deleted here.
// Every such control holds one, whatever its base class.
//
// Making, binding, capturing and deleting the module happen under the engine lock: a host
// automation point may change the owner on the audio thread while the UI thread switches
// panels, and its trigger must never reach a module half built or being deleted.
#include "components/shared/properties/CPropertiesRelink.h"

#include <memory>

class CInst;
class CInstCustom;

class CStoredProperties {
public:
    struct Record {
        bool on = false;
        std::unique_ptr<CPropertiesRelink> relink;
    };

    explicit CStoredProperties(CInst* owner) : m_owner(owner) {}
    CStoredProperties(const CStoredProperties&) = delete;
    CStoredProperties& operator=(const CStoredProperties&) = delete;
    ~CStoredProperties();

    // The flag, the has-relink byte, then the relink record read with the file version,
    // without touching what is held: a short record fails with the archive's error and
    // keeps nothing half read.
    Record Read(CArchive& ar, int16_t fileVersion) const;
    // A relink of the owner with no module yet.
    std::unique_ptr<CPropertiesRelink> MakeRelink() const;
    // The flag and relink held from now on; a relink whose record was read registers the
    // owner for activation.
    void Adopt(Record record, bool registerRelink);
    // Always the current form; a relink holding a module captures its layout first.
    void Save(CArchive& ar);

    bool IsOn() const { return m_on; }
    CPropertiesRelink* GetRelink() const { return m_relink.get(); }
    // The module the relink holds; null without one.
    CInstCustom* GetModule() const;

    // With the flag on and no module yet: the relink made when there is none, a module
    // filled from the built-in resource with the id and handed to the relink, then the
    // "Properties" outputs around the owner relinked to reach it. A resource that does not
    // load leaves the owner without a module and its capture untouched.
    void CreateModule(uint16_t resourceId);
    // Unless the relink keeps its module: the layout captured and the module deleted.
    void DeleteModule();
    // A trigger with a fresh call id into input 0 of the module; nothing without one.
    void SendValue();
    // Editor paths into the module keep it across panel switches from now on.
    void KeepModule();
    // With an engine, a module and a parent module: the parent's "Properties" outputs of
    // type View search their targets again (run when the owner joins or leaves its module).
    void RelinkPropertiesOuts();
    // The owner left its module (for undo) or came back: the outputs above search again,
    // and an owner with a module leaves or rejoins the activation list.
    void OwnerRemoved();
    void OwnerReinserted();

private:
    CInst* m_owner;
    bool m_on = false;
    std::unique_ptr<CPropertiesRelink> m_relink;
};
