/*
 * Replaces an edit component's text by handing it a state record built from the old or the new
 * text. Both texts are fixed when the action is made, so Undo discards whatever the component
 * shows by then. Without a component nothing happens.
 */
#include "editor/actions/CActionChangeEdit.h"

#include "components/gui/controls/CEditBaseStateData.h"
#include "engine/protocol/CInst.h"

CActionChangeEdit::CActionChangeEdit(CSchematicModifier* modifier, const CInstHandle& handle, const CString& oldText,
                                     const CString& newText)
    : CAction(modifier, false), m_handle(handle), m_oldText(oldText), m_newText(newText)
{
}

void CActionChangeEdit::Apply(const CString& text) const
{
    if (CInst* component = m_handle.Get()) {
        CEditBaseStateData record(text);
        component->SetData(&record);
    }
}

void CActionChangeEdit::Do()
{
    Apply(m_newText);
}

void CActionChangeEdit::Undo()
{
    Apply(m_oldText);
}

std::unique_ptr<CAction> CActionChangeEdit::CloneForContext(const CInstHandle& from, const CInstHandle& to) const
{
    return std::make_unique<CActionChangeEdit>(m_pModifier, m_handle.MapToModule(from, to), m_oldText, m_newText);
}
