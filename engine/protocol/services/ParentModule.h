#pragma once
// IParentModule: what the engine's lower floors (components, connectors, links, events,
// sound processes, wireless components) ask of the module that holds a component. The
// module (engine/modules/CInstCustom.h) implements it; these files reach it through
// ParentModuleOf and never include the module's own header.
#include "engine/protocol/ComponentPaths.h"
#include "engine/protocol/ProtocolTypes.h"

#include <vector>

class CInstWirelessIn;
class CInstWirelessOut;

class IParentModule {
public:
    // The module as a component of the module that holds it.
    virtual CInst* AsComponent() = 0;
    // The engine the module belongs to; null for none.
    virtual CSynth* GetSynth() = 0;

    // ---- The contents: components and links inside ----------------------------------
    virtual const std::vector<CInst*>& GetContainedComponents() const = 0;
    virtual const std::vector<CLink*>& GetContainedLinks() const = 0;
    // Appends a component made for the module.
    virtual void AddContainedComponent(CInst* component) = 0;
    virtual bool ContainsComponent(const CInst* component) const = 0;
    // A component the module removed (for undo) is being deleted by whoever kept it.
    virtual void ForgetRemovedComponent(const CInst* component) = 0;
    // A link inside starts or stops being one of the module's links.
    virtual void AddContainedLink(CLink* link) = 0;
    virtual void RemoveContainedLink(CLink* link) = 0;
    // A link that was removed comes back at its place among the others.
    virtual void RestoreContainedLink(CLink* link) = 0;

    // ---- Activation list, marks, version --------------------------------------------
    virtual void AddToActivationList(CInst* component) = 0;
    virtual void RemoveFromActivationList(CInst* component) = 0;
    virtual bool IsErrorMarked() const = 0;
    virtual void SetErrorMark(bool marked) = 0;
    // The file version the module was read at.
    virtual int16_t GetFormatVersion() const = 0;

    // ---- The prefab members the wireless search and the component paths walk ------------------------------
    virtual bool IsGuiPrefabOn() const = 0;
    virtual bool IsPropertiesPrefabOn() const = 0;
    virtual CInstWirelessIn* GetGuiPrefabWirelessIn() const = 0;
    virtual CInstWirelessOut* GetGuiPrefabWirelessOut() const = 0;
    virtual CInstWirelessOut* GetPropertiesPrefabWirelessOut() const = 0;
    // The part's component while its prefab is on; else null. Component paths number them.
    virtual CInst* GetPrefabPart(ModulePrefabPart part) const = 0;
    // Left out of an exported product (the module and everything in it).
    virtual bool IsExcludedFromExport() const = 0;

protected:
    IParentModule() = default;
    // Nobody deletes a module through this side.
    ~IParentModule() = default;
};

// The module's side for the lower floors; null for null.
IParentModule* ParentModuleOf(CInstCustom* module);
// The component's module side when the component is a module; else null.
IParentModule* AsParentModule(CInst* component);
