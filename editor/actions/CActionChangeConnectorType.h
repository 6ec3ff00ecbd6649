#pragma once
// A connector's type from the one it had when the action was made to a new one, through
// the component's own type setters; a wireless component finds its partners again with
// the type it had before each step. An edit component's state, which a new type may rewrite
// (a String "abc" becomes a Float 0 showing "0"), is kept at Do and given back at Undo.
#include "editor/CAction.h"

#include <memory>

class CStateData;

class CActionChangeConnectorType final : public CAction {
public:
    // index: a combined connector index.
    CActionChangeConnectorType(CSchematicModifier* modifier, const CInstHandle& handle, int index, int type);
    ~CActionChangeConnectorType() override;

    const char* GetName() const override { return "CActionChangeConnectorType"; }
    void Do() override;
    void Undo() override;
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override;
    bool AffectsStreams() const override;
    void NotifyComponents(bool afterDo, bool afterRedo, bool afterUndo) override;
    bool UpdateWireless(bool afterDo, bool afterRedo, bool afterUndo) override;

private:
    CInstHandle m_handle;
    int m_index;
    int m_oldType;
    int m_newType;
    // The component's state before the last Do changed the type; none when it changed none.
    std::unique_ptr<CStateData> m_savedState;
};
