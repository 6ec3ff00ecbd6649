#pragma once
// An edit component's text from the old to the new one, handed to the component as its
// state; the component takes it as the user's typing ending would.
#include "editor/CAction.h"
#include "platform/mfc/CString.h"

class CActionChangeEdit final : public CAction {
public:
    CActionChangeEdit(CSchematicModifier* modifier, const CInstHandle& handle, const CString& oldText,
                      const CString& newText);

    const char* GetName() const override { return "CActionChangeEdit"; }
    void Do() override;
    void Undo() override;
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override;

private:
    void Apply(const CString& text) const;

    CInstHandle m_handle;
    CString m_oldText;
    CString m_newText;
};
