/*
 * Carries one code edit from the opened window to the reported result. Open loads the owner's
 * state into a new editor and keeps a snapshot to compare with; the end then comes from the editor
 * through OnEditFinished or from outside through Finish. Both check and set m_ended, so whichever
 * comes first is the one the owner hears.
 */
#include "view/CCodeEditorSession.h"

#include "platform/window/CWnd.h"

#include <algorithm>

CCodeEditorSession::CCodeEditorSession(CInst& component, IEmbeddedEditor& owner, std::function<void()> ended)
    : m_component(&component), m_owner(owner), m_onEnded(std::move(ended))
{
}

CCodeEditorSession::~CCodeEditorSession()
{
    Finish();
    m_ended = true; // the window's going takes the focus: no second end
    m_editor.reset();
}

void CCodeEditorSession::Finish()
{
    if (m_ended || !m_editor)
        return;
    // Set before the owner is called, so an end reported during that call is ignored.
    m_ended = true;
    CMultiLineStateData now;
    m_editor->SaveState(now);
    m_owner.OnEditFinished(&m_opened, &now);
}

void CCodeEditorSession::ForgetComponent()
{
    m_ended = true;
    m_component = nullptr;
}

bool CCodeEditorSession::Open(CWnd& parent, const CodeEditorRequest& request)
{
    m_editor = CreateMultiLineEditor(this);
    if (!m_editor)
        return false;
    if (const CMultiLineStateData* state = m_owner.GetEditedState())
        m_editor->RestoreState(*state);
    // Read back from the editor, so there is a starting state even when the owner has none to
    // restore.
    m_editor->SaveState(m_opened);
    const Gdiplus::Rect& p = request.pixels;
    // At least one pixel each way: a width of 0 at X 40 gives a right edge of 41.
    const RECT rect{p.X, p.Y, p.X + std::max(1, p.Width), p.Y + std::max(1, p.Height)};
    m_window = m_editor->CreateEditingWindow(parent, rect, kControlId);
    if (!m_window) {
        // Without an editor, a later Finish returns at once and reports nothing.
        m_editor.reset();
        return false;
    }
    m_editor->Recolour();
    // A negative line leaves the view alone. Otherwise the whole state makes a round trip with
    // only its first visible line changed.
    if (request.firstLine >= 0) {
        CMultiLineStateData shown;
        m_editor->SaveState(shown);
        shown.firstVisibleLine = request.firstLine;
        m_editor->RestoreState(shown);
    }
    if (request.caretLine >= 0)
        m_editor->PutCaretOnLine(request.caretLine);
    m_window->SetFocus();
    if (request.hasClick) {
        const LPARAM at = MAKELPARAM(request.click.X, request.click.Y);
        m_window->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        m_window->SendMessage(WM_LBUTTONUP, 0, at);
    }
    return true;
}

void CCodeEditorSession::OnEditFinished(CMultiLineStateData* before, CMultiLineStateData* after)
{
    if (m_ended)
        return;
    m_ended = true;
    m_owner.OnEditFinished(before, after);
    if (m_onEnded)
        m_onEnded();
}
