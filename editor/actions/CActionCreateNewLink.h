#pragma once
// A new link from an output of the source to an input of the target. Undo takes away the
// very link Do made, or nothing where Do made none, and gives an edit component fed by it
// back the state it had; a Do after an Undo deletes that detached link and makes a new
// one, so the provisional road (Do, Undo, then the push's Do) leaves one link, owned by
// the schematic. Components of different modules, or no longer in the schematic, get no
// link.
#include "editor/CAction.h"

#include <memory>

class CLink;
class CStateData;

class CActionCreateNewLink final : public CAction {
public:
    // output: a combined connector index, or with outputIsNumber the number of the output
    // among the source's outputs.
    CActionCreateNewLink(CSchematicModifier* modifier, const CInstHandle& source, int output,
                         const CInstHandle& target, int input, bool flag, bool outputIsNumber);
    ~CActionCreateNewLink() override;

    const char* GetName() const override { return "CActionCreateNewLink"; }
    void Do() override;
    void Undo() override;
    void Redo() override;
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override;
    bool AffectsStreams() const override;
    void NotifyComponents(bool afterDo, bool afterRedo, bool afterUndo) override;
    bool UpdateWireless(bool afterDo, bool afterRedo, bool afterUndo) override;

private:
    int CombinedOutput() const;
    void DeleteDetached();

    CInstHandle m_source, m_target;
    int m_outIndex;
    int m_inIndex;
    bool m_outIsNumber;
    int m_oldInType = 0, m_newInType = 0, m_oldOutType = 0, m_newOutType = 0;
    // The link Do made; while m_detached, an Undo took it out and only this action holds it.
    CLink* m_link = nullptr;
    bool m_detached = false;
    std::unique_ptr<CStateData> m_savedState;
};
