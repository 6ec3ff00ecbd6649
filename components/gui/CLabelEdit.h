#pragma once
// The in-place edit with which a component or a connector is renamed on the schematic:
// an edit box over the name whose end (Enter, Tab, a click outside, the loss of the focus)
// goes once per edit to its parent, after the box has gone, so that the parent may open
// it again at once for the next name. UI thread only.
#include "platform/mfc/CString.h"
#include "platform/window/CInPlaceEdit.h"

#include <memory>

// What the window that opens the box hears of its end: the text, and whether it ended
// with Tab or with a click outside it.
class ILabelEditParent {
public:
    virtual void OnLabelEditDone(const CString& text, bool tab, bool click) = 0;

protected:
    ~ILabelEditParent() = default;
};

class CLabelEdit : public CInPlaceEdit, private IInPlaceEditListener {
public:
    static constexpr UINT kControlId = 2;
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;

    explicit CLabelEdit(ILabelEditParent* parent) : CInPlaceEdit(this), m_parent(parent) {}
    ~CLabelEdit() override { *m_alive = false; }

    // Opens the box over rect of the window with the text, all of it selected and with
    // the focus; a new edit, whose end is told again.
    BOOL Open(CWnd* window, const RECT& rect, const CString& text);
    bool IsDone() const { return m_done; }

private:
    void OnEditTextChanged() override {}
    void OnEditEnded(bool tab, bool click) override;

    ILabelEditParent* m_parent;
    bool m_done = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
