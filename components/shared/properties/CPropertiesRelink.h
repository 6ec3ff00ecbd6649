#pragma once
// The record that ties a component to the module that edits its settings (its properties
// module): the module while it exists (owned), the owner, and a capture of the module's
// panel layout and of the order of its "Properties" wireless inputs, which survives the
// module and is stored with the owner.
//
// While it holds a module, the module's boundary components are property proxies bound
// to this record: its inputs answer the owner's value and name, its outputs tell the
// owner of an edit.
#include "engine/protocol/ProtocolTypes.h"
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CString.h"

#include <cstdint>
#include <vector>

class CInst;
class CInstCustom;
class CInstModuleGui;
class CInstWirelessIn;

// What the user can change about one panel of the properties module.
struct PanelLayoutEntry {
    float x = 0;
    float y = 0;
    int32_t width = 0;
    int32_t height = 0;
    // Files before version 55 keep no area size, before 157 no edge flags: a restore
    // then leaves those settings of the panel as the module has them.
    bool hasAreaSize = true;
    float areaWidth = 0;
    float areaHeight = 0;
    bool hasEdgeFlags = true;
    uint8_t edges[4] = {}; // edge flags 1, 2, 4 and 8, one byte each
    bool hasExplicitArea = false;
    float area[4] = {}; // x, y, width, height
};

class CPropertiesRelink {
public:
    // No module: construction ends with the fields. With one it goes on as SetModule.
    CPropertiesRelink(CInst* owner, CInstCustom* module, uint8_t ownerIndex);
    CPropertiesRelink(const CPropertiesRelink&) = delete;
    CPropertiesRelink& operator=(const CPropertiesRelink&) = delete;
    // Deletes a module it still holds.
    ~CPropertiesRelink();

    // A module: held from now on, its boundaries bound, then the capture restored onto it
    // (or, without one, taken from it). A module held before is captured and deleted
    // first. Null: the held module is captured, its proxies are let go and it is
    // forgotten; the caller deletes it.
    void SetModule(CInstCustom* module);
    // Replaces every boundary component of the module by a property proxy bound to this
    // record, keeping its links, connector type and index, and rebuilds the module's
    // connectors. The capture is not touched.
    void BindBoundaries();
    // The panels hanging from the module's "Properties" wireless inputs, in wireless order.
    std::vector<CInstModuleGui*> CollectGuiItems() const;
    // Replaces the capture with the module's panel layout and "Properties" target order.
    void SaveLayoutAndRelink();
    // Applies the capture to the module; the capture stays. Nothing without a module.
    void RelinkAndRestoreLayout();

    // A property output of the module fired: the owner's PropertyChanged.
    void NotifyOwner(CallId id);
    // A trigger into the module at that input; nothing without a module.
    void TriggerModule(CallId id, int16_t input);
    // The module's output 0; the neutral value without a module.
    bool ReadModuleBoolean(CallId id);
    Gdiplus::ARGB* ReadModuleColour(CallId id);
    float ReadModuleFloat(CallId id);
    int ReadModuleInt(CallId id);
    CString ReadModuleString(CallId id);
    // The owner's output at the owner output index; the neutral value without it.
    bool ReadOwnerBoolean(CallId id);
    Gdiplus::ARGB* ReadOwnerColour(CallId id);
    float ReadOwnerFloat(CallId id);
    int ReadOwnerInt(CallId id);
    // Property 0 is that output's value as text; the owner answers the others itself.
    CString ReadOwnerString(CallId id, int propertyIndex);
    CString GetOwnerName() const;

    // The record as stored from `fileVersion`; counts are checked against the bytes left
    // before anything is allocated. A failed read leaves the capture as it was.
    void Load(CArchive& ar, int16_t fileVersion);
    // Always the current form.
    void Save(CArchive& ar) const;

    CInst* GetOwner() const { return m_owner; }
    CInstCustom* GetModule() const { return m_module; }
    uint8_t GetOwnerIndex() const { return m_ownerIndex; }
    int16_t GetOwnerOutIndex() const { return m_ownerOutIndex; }
    const std::vector<PanelLayoutEntry>& GetLayout() const { return m_layoutEntries; }
    const std::vector<int16_t>& GetTargetOrder() const { return m_targetOrder; }
    int GetLayoutCount() const { return int(m_layoutEntries.size()); }
    int GetTargetOrderCount() const { return int(m_targetOrder.size()); }
    bool HoldsCapture() const { return !m_layoutEntries.empty() || !m_targetOrder.empty(); }
    bool GetKeepModule() const { return m_keepModule; }
    void SetKeepModule(bool keep) { m_keepModule = keep; }

private:
    // The temporary "Properties" View output and the module's wireless inputs it reaches.
    std::vector<CInstWirelessIn*> PropertiesTargets() const;
    // The held module's proxies stop answering for this record.
    void ReleaseBoundaries();
    // The owner has an output at the owner output index.
    bool HasOwnerOutput() const;
    // Files of versions 54 to 60 imply the counts: one panel for type 17, else two.
    int ImpliedCount() const;

    CInstCustom* m_module;
    CInst* m_owner;
    uint8_t m_ownerIndex;
    int16_t m_ownerOutIndex = 0;
    std::vector<PanelLayoutEntry> m_layoutEntries;
    std::vector<int16_t> m_targetOrder;
    bool m_keepModule = false;
};
