#pragma once
// A connector's name from the one it showed when the action was made to a new one.
#include "editor/CAction.h"
#include "platform/mfc/CString.h"

class CActionRenameConnector final : public CAction {
public:
    // index: a combined connector index.
    CActionRenameConnector(CSchematicModifier* modifier, const CInstHandle& handle, int index, const CString& name);

    const char* GetName() const override { return "CActionRenameConnector"; }
    void Do() override;
    void Undo() override;
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override;

private:
    CInstHandle m_handle;
    int m_index;
    CString m_newName;
    CString m_oldName;
};
