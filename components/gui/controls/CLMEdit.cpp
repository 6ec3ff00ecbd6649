#include "components/gui/controls/CLMEdit.h"

#include "components/gui/controls/CInstEditBase.h"

CLMEdit::CLMEdit(CInstEditBase* owner, const CString& savedText) : m_owner(owner), m_savedText(savedText) {}

CLMEdit::~CLMEdit() = default;

bool CLMEdit::Open(std::unique_ptr<IInPanelEditWindow> window)
{
    m_window = std::move(window);
    m_ended = !m_window || !m_window->Create();
    return !m_ended;
}

CString CLMEdit::GetText() const
{
    return m_window ? m_window->GetText() : CString();
}

void CLMEdit::Abandon()
{
    if (!IsOpen())
        return;
    m_ended = true;
    m_owner = nullptr;
    m_window->EndEdit(false, false);
}

void CLMEdit::OnTextChanged()
{
    if (IsOpen() && m_owner)
        m_owner->OnEditChange();
}

void CLMEdit::OnEndEdit(bool tab, bool clickThrough)
{
    // The window's own destruction may report a second end (its focus going): only the
    // first one commits.
    if (!IsOpen())
        return;
    const CString text = m_window->GetText();
    m_ended = true;
    if (m_owner)
        m_owner->SendCommit(m_savedText, text, tab, clickThrough);
    m_window->EndEdit(tab, clickThrough);
}
