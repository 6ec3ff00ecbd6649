#pragma once
// The in-panel edit control that RubyEdit#createEdit places on a front panel: it reports
// every text change to its component and the end of editing once. The edit-control window
// itself comes through IInPanelEditWindow (the front panel's edit controls provide it).
// UI thread only.
#include "platform/mfc/CString.h"

#include <memory>

class CInstRubyEdit;

class IInPanelEditWindow {
public:
    virtual ~IInPanelEditWindow() = default;
    virtual bool Create() = 0;
    virtual CString GetText() = 0;
    // Notifies the parent and destroys the window.
    virtual void EndEdit() = 0;
};

class CLMGuiEditRuby {
public:
    CLMGuiEditRuby(CInstRubyEdit* owner, std::unique_ptr<IInPanelEditWindow> window);

    // The window's creation; a created control is not finished.
    bool Create();
    // The control's text changed: reported while the control is active.
    void OnTextChanged();
    // Editing ends: the text is reported once (while active), then the window ends.
    void OnEndEdit();
    void SetActive(bool active) { m_active = active; }
    bool IsFinished() const { return m_finished; }

private:
    CInstRubyEdit* m_owner;
    std::unique_ptr<IInPanelEditWindow> m_window;
    bool m_finished = false;
    bool m_active = true;
};
