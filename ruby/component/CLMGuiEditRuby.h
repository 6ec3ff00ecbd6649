#pragma once
// The in-panel edit control that RubyEdit#createEdit places on a front panel: it reports
// every text change to its component and the end of editing once. The edit-control window
// itself comes from the window that shows the panel (ISchematicControlParent). UI thread
// only.
#include "engine/modules/InPanelEdit.h"
#include "platform/mfc/CString.h"

#include <memory>

class CInstRubyEdit;

class CLMGuiEditRuby : public IInPanelEditEvents {
public:
    CLMGuiEditRuby(CInstRubyEdit* owner, std::unique_ptr<IInPanelEditWindow> window);

    // The window's creation; a created control is not finished.
    bool Create();
    // The control's text changed: reported while the control is active.
    void OnTextChanged() override;
    // Editing ends: the text is reported once (while active), then the window ends.
    void OnEndEdit(bool tab, bool clickThrough) override;
    void SetActive(bool active) { m_active = active; }
    bool IsFinished() const { return m_finished; }
    // The window of the next edit; the control is kept from one edit to the next.
    void SetWindow(std::unique_ptr<IInPanelEditWindow> window) { m_window = std::move(window); }
    // Created and not yet finished.
    bool IsOpen() const { return m_window && m_created && !m_finished; }

private:
    CInstRubyEdit* m_owner;
    std::unique_ptr<IInPanelEditWindow> m_window;
    bool m_created = false;
    bool m_finished = false;
    bool m_active = true;
};
