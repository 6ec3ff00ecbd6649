/*
 * Translates the Ruby code's wishes for an edit control into the request a window builds it from.
 */
#include "ruby/component/RubyInPanelEdit.h"

#include "ruby/classes/RubyFontClass.h"

InPanelEditRequest MakeInPanelEditRequest(const Gdiplus::RectF& pixels, float pixelsPerUnit,
                                          const RubyInPanelEditAsk& ask)
{
    InPanelEditRequest request;
    // The casts drop the fraction, so the control sits one pixel inside the rounded area: X 10 and
    // width 50 give 11 to 59.
    request.rect = RECT{LONG(pixels.X + 1.5f), LONG(pixels.Y + 1.5f), LONG(pixels.X + pixels.Width - 0.5f),
                        LONG(pixels.Y + pixels.Height - 0.5f)};
    if (ask.password)
        request.style |= ES_PASSWORD | ES_AUTOHSCROLL;
    else if (ask.multiline)
        request.style |= ES_MULTILINE | ES_AUTOVSCROLL;
    else
        request.style |= ES_AUTOHSCROLL;
    if (ask.font) {
        request.fontFamily = FamilyNameOf(*ask.font);
        request.fontStyle = ask.font->GetStyle();
        // Size 2 at 8 pixels a unit gives 2.25 x 8 = 18 pixels.
        request.fontHeight = (ask.font->GetSize() + 0.25f) * pixelsPerUnit;
    } else {
        request.fontFamily = "Arial";
    }
    request.textColour = ColourRefOf(ask.textColour);
    request.backColour = ColourRefOf(ask.backColour);
    request.text = ask.text;
    return request;
}

COLORREF ColourRefOf(Gdiplus::ARGB argb)
{
    // Swaps red and blue: 0xFF112233 becomes 0x332211.
    return COLORREF(((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16));
}
