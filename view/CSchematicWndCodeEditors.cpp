// The schematic window's side of the components' code editors: the editing window opened
// over a component's code area, the edit-finished notification made one undoable change,
// the window closed once the editor's own handling has returned.
#include "engine/protocol/CInst.h"
#include "engine/protocol/CMultiLineStateData.h"
#include "engine/protocol/EditNotifyRecord.h"
#include "view/CCodeEditorSession.h"
#include "view/CSchematicWnd.h"

bool CSchematicWnd::OpenCodeEditor(CInst* component, const CodeEditorRequest& request)
{
    auto* owner = dynamic_cast<IEmbeddedEditor*>(component);
    if (!owner || !IsWindow())
        return false;
    CloseCodeEditor();
    auto session = std::make_unique<CCodeEditorSession>(*component, *owner,
                                                        [this] { PostMessage(kCloseCodeEditorMessage); });
    if (!session->Open(*this, request))
        return false;
    m_codeEditor = std::move(session);
    return true;
}

CWnd* CSchematicWnd::GetCodeEditorWindow() const
{
    return m_codeEditor ? m_codeEditor->GetWindow() : nullptr;
}

void CSchematicWnd::CloseCodeEditor()
{
    if (!m_codeEditor)
        return;
    m_codeEditor.reset();
    // What the editing window covered is painted again (no backend reports it).
    if (IsWindow())
        Redraw();
}

void CSchematicWnd::ForgetCodeEditorComponent(CInst* component)
{
    if (m_codeEditor && m_codeEditor->GetComponent() == component) {
        m_codeEditor->ForgetComponent();
        CloseCodeEditor();
    }
}

LRESULT CSchematicWnd::OnCloseCodeEditor(WPARAM, LPARAM)
{
    if (m_codeEditor && m_codeEditor->HasEnded())
        CloseCodeEditor();
    return 0;
}

void CSchematicWnd::OnCodeCommit(const CodeNotifyRecord& record)
{
    if (record.component && record.oldState && record.newState)
        RecordCodeChange(record.component, *record.oldState, *record.newState);
    Redraw();
}
