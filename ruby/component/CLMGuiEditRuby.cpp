/*
 * Passes the text of an in-panel edit window to the owning component, on each change and once more
 * when editing ends, with flags that hold back reports from an inactive or already finished
 * control.
 */
#include "ruby/component/CLMGuiEditRuby.h"

#include "ruby/component/CInstRubyEdit.h"

CLMGuiEditRuby::CLMGuiEditRuby(CInstRubyEdit* owner, std::unique_ptr<IInPanelEditWindow> window)
    : m_owner(owner), m_window(std::move(window))
{
}

bool CLMGuiEditRuby::Create()
{
    m_created = m_window && m_window->Create();
    if (!m_created)
        return false;
    m_finished = false;
    return true;
}

void CLMGuiEditRuby::OnTextChanged()
{
    if (m_active && m_window && m_owner)
        m_owner->OnInPanelEditChanged(m_window->GetText());
}

void CLMGuiEditRuby::OnEndEdit(bool tab, bool clickThrough)
{
    if (!m_window)
        return;
    const CString text = m_window->GetText();
    if (!m_finished && m_active) {
        // Set before the owner is told, so a nested end cannot report again.
        m_finished = true;
        if (m_owner)
            m_owner->OnInPanelEditFinished(text);
    }
    m_window->EndEdit(tab, clickThrough);
}
