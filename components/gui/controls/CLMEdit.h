#pragma once
// The typing window an edit component opens over its box: every change of the text goes
// to the component at once, and the end (Enter, Tab, Esc, focus lost, a click outside)
// hands the component the text the window opened with and the text it ended with, once.
#include "engine/modules/InPanelEdit.h"

#include <memory>

class CInstEditBase;

class CLMEdit : public IInPanelEditEvents {
public:
    // savedText: the text the window opens with, which Esc restores.
    CLMEdit(CInstEditBase* owner, const CString& savedText);
    ~CLMEdit() override;
    CLMEdit(const CLMEdit&) = delete;
    CLMEdit& operator=(const CLMEdit&) = delete;

    // Takes the window the schematic window made and creates it; false when there is
    // none or it could not be made, and the edit is then ended.
    bool Open(std::unique_ptr<IInPanelEditWindow> window);
    bool IsOpen() const { return m_window && !m_ended; }
    CString GetText() const;
    // Ends the window without handing anything to the component: the component is going.
    void Abandon();

    void OnTextChanged() override;
    void OnEndEdit(bool tab, bool clickThrough) override;

private:
    CInstEditBase* m_owner;
    CString m_savedText;
    std::unique_ptr<IInPanelEditWindow> m_window;
    bool m_ended = false;
};
