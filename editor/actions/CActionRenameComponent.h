#pragma once
// A component takes a new name (a module input's or output's text is its name and label
// joined by a backslash and n); undone, the text it had. A wireless component finds its
// partners again under its new name, and the Wireless Ins that listened to a renamed
// Wireless Out under its previous name each send a trigger: their source has gone.
#include "editor/CAction.h"

class CActionRenameComponent final : public CAction {
public:
    CActionRenameComponent(CSchematicModifier* modifier, const CInstHandle& handle, const CString& newName);

    const char* GetName() const override { return "CActionRenameComponent"; }
    void Do() override;
    void Undo() override;
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override;
    void NotifyComponents(bool afterDo, bool afterRedo, bool afterUndo) override;
    bool UpdateWireless(bool afterDo, bool afterRedo, bool afterUndo) override;

private:
    CInstHandle m_handle;
    CString m_newName;
    CString m_oldName;
};
