#pragma once
// The record that ties a component to the module that edits its settings (its properties
// module): the module while it exists (owned), the owner, and a capture of the module's
// panel layout and of the order of its "Properties" wireless inputs, which survives the
// module and is stored with the owner.
//
// This holds the record, its construction without a module and its stored form; binding
// a module's boundaries, capturing and restoring the layout come with the first owner
// that creates a module.
#include "platform/mfc/CArchive.h"

#include <cstdint>
#include <vector>

class CInst;
class CInstCustom;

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
    // No module: construction ends with the fields. A module is bound by the operations
    // that come with the first owner creating one.
    CPropertiesRelink(CInst* owner, CInstCustom* module, uint8_t ownerIndex);
    CPropertiesRelink(const CPropertiesRelink&) = delete;
    CPropertiesRelink& operator=(const CPropertiesRelink&) = delete;
    // Deletes a module it still holds.
    ~CPropertiesRelink();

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
