/*
 * Puts an in-place edit control over a parent window as a component's request describes it. The
 * constructor only stores the request; Create makes the control, and the control's reports then go
 * to the events object, if there is one.
 */
#include "view/CInPanelEditWnd.h"

CInPanelEditWnd::CInPanelEditWnd(CWnd& parent, const InPanelEditRequest& request, IInPanelEditEvents* events)
    : m_parent(parent), m_request(request), m_events(events)
{
}

// The control is destroyed after this body has run, so it is detached first and can't report to an
// object already going.
CInPanelEditWnd::~CInPanelEditWnd() { m_edit.DetachListener(); }

bool CInPanelEditWnd::Create()
{
    if (m_edit.IsWindow() || !m_parent.IsWindow())
        return false;
    // WS_VISIBLE is held back so that font, colours and text are in place before the control
    // shows.
    if (!m_edit.CreateEdit(m_request.style & ~WS_VISIBLE, m_request.rect, &m_parent, UINT(m_request.controlId)))
        return false;
    m_edit.SetFontSpec(m_request.fontFamily.GetString(), m_request.fontStyle, m_request.fontHeight);
    m_edit.SetColours(m_request.textColour, m_request.backColour);
    m_edit.SetWindowText(m_request.text.GetString());
    // Shown first: the server gives its focus only to a window on the screen.
    m_edit.ShowWindow(SW_SHOW);
    m_edit.SetFocus();
    m_edit.SelectAll();
    // False if the window went while it was being shown and focused.
    return m_edit.IsWindow();
}

CString CInPanelEditWnd::GetText() { return CString(m_edit.GetWindowText().c_str()); }

void CInPanelEditWnd::EndEdit(bool tab, bool clickThrough) { m_edit.EndEdit(tab, clickThrough); }

void CInPanelEditWnd::OnEditTextChanged()
{
    if (m_events)
        m_events->OnTextChanged();
}

void CInPanelEditWnd::OnEditEnded(bool tab, bool clickThrough)
{
    if (m_events)
        m_events->OnEndEdit(tab, clickThrough);
}
