#pragma once
// The search bar across the top of the toolbox: the search text and the button that
// clears it, shown while there is text. A click on the field opens an edit control over
// it; every change of its text is reported as the new search text, and a click on the
// clear button reports an empty one.
#include "components/gui/draw/CGraphicsObj.h"
#include "platform/mfc/CString.h"
#include "platform/window/CInPlaceEdit.h"
#include "toolbox/window/CPaddedWnd.h"

#include <functional>

class CToolboxSearchBar : public CPaddedWnd, private IInPlaceEditListener {
public:
    static constexpr int kHeight = 39;

    CToolboxSearchBar();
    ~CToolboxSearchBar() override;
    const MessageMap* GetMessageMap() const override;
    void SetTextChanged(std::function<void(const CString&)> changed) { m_textChanged = std::move(changed); }
    // Opens the edit control over the field with the search text, and gives it the focus.
    bool OpenEdit();
    bool IsEditing() const { return m_edit.IsWindow(); }
    CInPlaceEdit& GetEdit() { return m_edit; }
    void SetSearchText(const CString& text);
    const CString& GetSearchText() const { return m_text; }
    bool IsFieldShown() const { return m_fieldShown; }
    const CGraphicsObj& GetClearButton() const { return m_clearButton; }
    // Empties the text, hides the field and the clear button, ends the edit and redraws
    // at once. Reports nothing.
    void ClearSearch();

protected:
    void Paint(Gdiplus::Graphics* graphics) override;
    void OnResized() override;

private:
    LRESULT OnLButtonDown(WPARAM, LPARAM point);
    void OnEditTextChanged() override;
    void OnEditEnded(bool, bool) override {}
    Gdiplus::RectF FieldRect() const;

    CInPlaceEdit m_edit{this};
    std::function<void(const CString&)> m_textChanged;
    CString m_text;
    bool m_clearing = false;
    bool m_fieldShown = false;
    CGraphicsObj m_clearButton;
};
