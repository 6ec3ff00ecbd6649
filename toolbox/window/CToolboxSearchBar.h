#pragma once
// The search bar across the top of the toolbox: the search text and the button that
// clears it, shown while there is text.
#include "components/gui/draw/CGraphicsObj.h"
#include "platform/mfc/CString.h"
#include "toolbox/window/CPaddedWnd.h"

class CToolboxSearchBar : public CPaddedWnd {
public:
    static constexpr int kHeight = 39;

    CToolboxSearchBar();
    void SetSearchText(const CString& text);
    const CString& GetSearchText() const { return m_text; }
    bool IsFieldShown() const { return m_fieldShown; }
    const CGraphicsObj& GetClearButton() const { return m_clearButton; }
    // Empties the text, hides the field and the clear button and redraws at once.
    void ClearSearch();

protected:
    void Paint(Gdiplus::Graphics* graphics) override;
    void OnResized() override;

private:
    CString m_text;
    bool m_fieldShown = false;
    CGraphicsObj m_clearButton;
};
