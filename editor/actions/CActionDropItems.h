#pragma once
// Components dropped into a module: the window inserts them while the drag goes on, the
// action takes them out at once and puts them back, moved by the drop's offset (window
// pixels), when it runs. Undone, they leave the module again and the action holds them;
// it deletes what it holds when it goes, and leaves what stands in the schematic.
#include "editor/CAction.h"

#include <vector>

class CActionDropItems final : public CAction {
public:
    // Takes the handles over; the caller's vector is left empty.
    CActionDropItems(CSchematicModifier* modifier, int dx, int dy, std::vector<CInstHandle>& handles);
    ~CActionDropItems() override;

    const char* GetName() const override { return "CActionDropItems"; }
    // Puts the components back, moves them by the offset (the first time only) and
    // refreshes the properties of the module they went into.
    void Do() override;
    void Undo() override;
    // Puts them back where Do left them.
    void Redo() override;
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override;
    // Modules bring code of their own; plain components compile nothing new.
    bool AffectsStreams() const override;
    void NotifyComponents(bool afterDo, bool afterRedo, bool afterUndo) override;
    bool UpdateWireless(bool afterDo, bool afterRedo, bool afterUndo) override;

    const std::vector<CInstHandle>& GetHandles() const { return m_handles; }

private:
    int32_t m_dx, m_dy;
    std::vector<CInstHandle> m_handles;
    // The components are out of the schematic and belong to the action.
    bool m_heldOut = false;
    bool m_moved = false;
};
