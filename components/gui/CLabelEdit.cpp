#include "components/gui/CLabelEdit.h"

#include "platform/win/UiThread.h"

BOOL CLabelEdit::Open(CWnd* window, const RECT& rect, const CString& text)
{
    if (IsWindow() || !window)
        return FALSE;
    m_done = false;
    if (!CreateEdit(kStyle, rect, window, kControlId))
        return FALSE;
    SetWindowText(std::string(text.GetString(), size_t(text.GetLength())));
    SetFocus();
    SelectAll();
    return TRUE;
}

void CLabelEdit::OnEditEnded(bool tab, bool click)
{
    if (m_done)
        return;
    m_done = true;
    const CString text(GetWindowText().c_str());
    // The box is still there while it ends; the parent hears once it has gone.
    PostToUiThread([alive = m_alive, parent = m_parent, text, tab, click] {
        if (*alive && parent)
            parent->OnLabelEditDone(text, tab, click);
    });
}
