#pragma once
// The selected components leave the schematic; Undo puts the very same components back
// at their places. While they are out only this action holds them, and deletes them when
// it goes.
#include "editor/CAction.h"

#include <vector>

class CActionDeleteSelected final : public CAction {
public:
    explicit CActionDeleteSelected(CSchematicModifier* modifier);
    ~CActionDeleteSelected() override;

    const char* GetName() const override { return "CActionDeleteSelected"; }
    void Do() override;
    void Undo() override;
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override;
    bool AffectsStreams() const override { return true; }
    void NotifyComponents(bool afterDo, bool afterRedo, bool afterUndo) override;
    bool UpdateWireless(bool afterDo, bool afterRedo, bool afterUndo) override;

    const std::vector<CInstHandle>& GetHandles() const { return m_handles; }

private:
    CActionDeleteSelected(CSchematicModifier* modifier, std::vector<CInstHandle> handles);

    std::vector<CInstHandle> m_handles;
    // What the action holds follows what it did, not the stack's applied flag: a Do never
    // pushed (or an Undo after the push) must neither leak nor free components in use.
    bool m_removed = false;
};
