#pragma once
// One line of text in a UI font (CreateUiFont style code), its size a height in grid
// units, aligned in the object's rectangle.
#include "components/gui/draw/CGraphicsObj.h"

#include "platform/mfc/CString.h"

class CGOSingleLineText : public CGraphicsObj {
public:
    CGOSingleLineText(const Gdiplus::RectF& rect, const CString& text, int styleCode, float size,
                      Gdiplus::ARGB colour);
    int GetTypeId() const override { return 14; }
    // Measured at the reference zoom 8 and given in grid units, whatever zoom the text is
    // later drawn at.
    Gdiplus::SizeF GetExtent(const Gdiplus::Graphics* graphics) const override;
    void Draw(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;

    const CString& GetText() const { return m_text; }
    float GetSize() const { return m_size; }
    void SetAlignment(int horizontal, int vertical)
    {
        m_hAlign = horizontal;
        m_vAlign = vertical;
    }

private:
    CString m_text;
    int m_styleCode;
    float m_size;
    int m_hAlign = 0;
    int m_vAlign = 1;
};
