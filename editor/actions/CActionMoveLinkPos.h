#pragma once
// A link to another place in its input's list (positions from 0, -1 the last): the order
// the input combines its values in. Undo moves it back from where it landed.
#include "editor/CAction.h"

class CActionMoveLinkPos final : public CAction {
public:
    CActionMoveLinkPos(CSchematicModifier* modifier, const CInstHandle& handle, int input, int from, int to);

    const char* GetName() const override { return "CActionMoveLinkPos"; }
    void Do() override;
    void Undo() override;
    // Always set, whatever was stored.
    bool GetFlag() const override { return true; }
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override;
    bool AffectsStreams() const override;

private:
    CInstHandle m_handle;
    int m_inIndex;
    int m_fromPos, m_toPos;
    // Where Do put the link; -1 while it is not moved.
    int m_landed = -1;
};
