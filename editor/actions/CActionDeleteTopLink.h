#pragma once
// The last link into an input taken away; Undo puts the same link back where it was.
// While it is out only this action holds it. Nothing happens for an input without links.
#include "editor/CAction.h"

class CLink;

class CActionDeleteTopLink final : public CAction {
public:
    CActionDeleteTopLink(CSchematicModifier* modifier, const CInstHandle& target, int input);
    ~CActionDeleteTopLink() override;

    const char* GetName() const override { return "CActionDeleteTopLink"; }
    void Do() override;
    void Undo() override;
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override;
    bool AffectsStreams() const override;
    void NotifyComponents(bool afterDo, bool afterRedo, bool afterUndo) override;
    bool UpdateWireless(bool afterDo, bool afterRedo, bool afterUndo) override;

private:
    CInstHandle m_handle;
    int m_inIndex;
    CLink* m_link = nullptr;
    bool m_detached = false;
    int m_oldInType = 0, m_newInType = 0, m_oldOutType = 0, m_newOutType = 0;
};
