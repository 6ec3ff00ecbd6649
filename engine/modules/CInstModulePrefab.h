#pragma once
// The two prebuilt chains a module can switch on instead of placing and wiring panels:
//   front panel: Wireless In (View, empty name) -> front panel (1191) -> Wireless Out
//                (View, empty name), so that nested front panels show inside the panel
//                of the nearest enclosing module whose front-panel prefab is on;
//   properties:  properties panel (1192) -> Wireless Out (View, "Properties").
// The components stand outside the module's contents: they are not listed, drawn or
// stored as component records, and their links are kept out of the module's link list.
// The record owns its components and links. Switching off removes the components (their
// links detached) without unregistering them; a user-placed panel of the same kind makes
// the prefab give way until that panel goes again.
#include "engine/protocol/ComponentPaths.h"
#include "platform/mfc/CArchive.h"

class CInstCustom;
class CInstModuleGui;
class CInstWirelessIn;
class CInstWirelessOut;
class CLink;

class ModuleGuiPrefab {
public:
    ModuleGuiPrefab() = default;
    ModuleGuiPrefab(const ModuleGuiPrefab&) = delete;
    ModuleGuiPrefab& operator=(const ModuleGuiPrefab&) = delete;
    // Links detached without notification, then the components and the links deleted.
    ~ModuleGuiPrefab();

    // Creates the components and links in the module (once).
    void Build(CInstCustom* module, bool on);
    void SetOn(bool on);
    // A user-placed front panel takes over: off, remembered as given way.
    void Drop();
    // The block of the module body: the panel's body, from version 61 the input's order
    // key, from version 101 the output's body.
    void Load(CArchive& ar, int16_t fileVersion);
    void Save(CArchive& ar);

    bool IsOn() const { return m_on; }
    bool HasGivenWay() const { return m_givenWay; }
    CInstModuleGui* GetGui() const { return m_gui; }
    CInstWirelessIn* GetWirelessIn() const { return m_wirelessIn; }
    CInstWirelessOut* GetWirelessOut() const { return m_wirelessOut; }

private:
    void Remove();

    bool m_on = false;
    bool m_givenWay = false;
    CInstModuleGui* m_gui = nullptr;
    CInstWirelessIn* m_wirelessIn = nullptr;
    CInstWirelessOut* m_wirelessOut = nullptr;
    CLink* m_inputLink = nullptr;
    CLink* m_outputLink = nullptr;
    CInstCustom* m_module = nullptr;
};

class PropertiesPrefab {
public:
    PropertiesPrefab() = default;
    PropertiesPrefab(const PropertiesPrefab&) = delete;
    PropertiesPrefab& operator=(const PropertiesPrefab&) = delete;
    ~PropertiesPrefab();

    void Build(CInstCustom* module, bool on);
    void SetOn(bool on);
    void Drop();
    // The panel's body, from version 101 the output's body.
    void Load(CArchive& ar, int16_t fileVersion);
    void Save(CArchive& ar);

    bool IsOn() const { return m_on; }
    bool HasGivenWay() const { return m_givenWay; }
    CInstModuleGui* GetGui() const { return m_gui; }
    CInstWirelessOut* GetWirelessOut() const { return m_wirelessOut; }

private:
    void Remove();

    bool m_on = false;
    bool m_givenWay = false;
    CInstModuleGui* m_gui = nullptr;
    CInstWirelessOut* m_wirelessOut = nullptr;
    CLink* m_link = nullptr;
    CInstCustom* m_module = nullptr;
};
