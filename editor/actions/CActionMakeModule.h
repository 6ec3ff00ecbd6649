#pragma once
// The selection replaced by a new module that holds copies of it, with a module input or
// output for every link that crossed the selection's border. Undone, the selection comes
// back and the module leaves; redone (or done again after an undo), the same module
// returns. The action deletes whichever side it holds out of the schematic when it goes.
#include "editor/CAction.h"

#include <vector>

class CActionMakeModule final : public CAction {
public:
    // Over the modifier's selection.
    explicit CActionMakeModule(CSchematicModifier* modifier);
    CActionMakeModule(CSchematicModifier* modifier, std::vector<CInstHandle> handles);
    ~CActionMakeModule() override;

    const char* GetName() const override { return "CActionMakeModule"; }
    void Do() override;
    void Undo() override;
    void Redo() override;
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override;
    bool AffectsStreams() const override { return true; }
    void NotifyComponents(bool afterDo, bool afterRedo, bool afterUndo) override;
    bool UpdateWireless(bool afterDo, bool afterRedo, bool afterUndo) override;

    const std::vector<CInstHandle>& GetCreated() const { return m_created; }

private:
    // Which side stands in the schematic; the other belongs to the action.
    enum class Stands { Selection, Module };

    std::vector<CInstHandle> m_handles;
    std::vector<CInstHandle> m_created;
    Stands m_stands = Stands::Selection;
};
