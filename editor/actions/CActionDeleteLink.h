#pragma once
// The link from an output of the source (combined index) into an input of the target
// taken away; Undo puts the very same link back in its places. While it is out only this
// action holds it. Nothing happens where there is no such link.
#include "editor/CAction.h"

class CLink;

class CActionDeleteLink final : public CAction {
public:
    CActionDeleteLink(CSchematicModifier* modifier, const CInstHandle& source, int output, const CInstHandle& target,
                      int input);
    ~CActionDeleteLink() override;

    const char* GetName() const override { return "CActionDeleteLink"; }
    void Do() override;
    void Undo() override;
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override;
    bool AffectsStreams() const override;
    void NotifyComponents(bool afterDo, bool afterRedo, bool afterUndo) override;
    bool UpdateWireless(bool afterDo, bool afterRedo, bool afterUndo) override;

    const CInstHandle& GetSource() const { return m_source; }
    const CInstHandle& GetTarget() const { return m_target; }
    int GetOutIndex() const { return m_outIndex; }
    int GetInIndex() const { return m_inIndex; }

private:
    void ReadTypes(int& inType, int& outType) const;

    CInstHandle m_source, m_target;
    int m_outIndex;
    int m_inIndex;
    // While m_detached, Do took the link out and only this action holds it.
    CLink* m_link = nullptr;
    bool m_detached = false;
    int m_oldInType = 0, m_newInType = 0, m_oldOutType = 0, m_newOutType = 0;
};
