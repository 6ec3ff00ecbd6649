/*
 * Draws and measures text through a few shared routines: the drawing functions all end in
 * DrawAligned, and the measuring ones in MeasureTextF. The variants that take a family name build
 * a temporary font first and go on only if it is usable. Sizes are in pixels, whatever the unit of
 * the graphics object.
 */
#include "components/gui/draw/DrawText.h"

#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/StringFormat.h"

using namespace Gdiplus;

namespace {

// The alignment codes are cast straight to StringAlignment, whose values 0, 1 and 2 are near,
// centre and far, so callers must keep to these three.
void DrawAligned(Graphics* graphics, const RectF& layout, const CString& text, const Font* font,
                 ARGB colour, int hAlign, int vAlign, INT flags)
{
    StringFormat format(flags);
    format.SetAlignment(StringAlignment(hAlign));
    format.SetLineAlignment(StringAlignment(vAlign));
    SolidBrush brush{Color(colour)};
    graphics->DrawString(text, font, layout, &format, &brush);
}

}  // namespace

void DrawTextAtPoint(Graphics* graphics, const PointF& point, const CString& text, const Font* font,
                     ARGB colour, int hAlign, int vAlign)
{
    // A layout of zero width and height sets no bounds in GDI+: the text is neither wrapped nor
    // clipped, and the alignment is taken relative to the point itself.
    DrawAligned(graphics, RectF(point.X, point.Y, 0, 0), text, font, colour, hAlign, vAlign, 0);
}

void DrawTextWithFontFamily(Graphics* graphics, const PointF& point, const CString& text,
                            const CString& familyName, float size, int style, ARGB colour,
                            int hAlign, int vAlign)
{
    FontFamily family(familyName);
    Font font(&family, size, style, UnitPixel);
    // A font built on a missing family is not available, and the text is then skipped without any
    // report to the caller.
    if (font.IsAvailable())
        DrawTextAtPoint(graphics, point, text, &font, colour, hAlign, vAlign);
}

void DrawTextInRectNoWrap(Graphics* graphics, const RectF& rect, const CString& text,
                          const Font* font, ARGB colour, int hAlign, int vAlign, bool wrap)
{
    // Flag 0 is the default format, which breaks lines at the width of the rectangle.
    DrawAligned(graphics, rect, text, font, colour, hAlign, vAlign,
                wrap ? 0 : StringFormatFlagsNoWrap);
}

void DrawTextInRectWithFamily(Graphics* graphics, const RectF& rect, const CString& text,
                              const WCHAR* familyName, float size, int style, ARGB colour,
                              int hAlign, int vAlign, bool wrap)
{
    FontFamily family(familyName);
    Font font(&family, size, style, UnitPixel);
    if (font.IsAvailable())
        DrawTextInRectNoWrap(graphics, rect, text, &font, colour, hAlign, vAlign, wrap);
}

RectF MeasureTextF(const Graphics* graphics, const CString& text, const Font* font, float maxWidth)
{
    RectF box;
    // The null format means default layout, so text wider than maxWidth wraps and the box grows in
    // height instead of width. Pass a large maxWidth to get the length of a single line.
    graphics->MeasureString(text, font, RectF(0, 0, maxWidth, 1000.0f), nullptr, &box);
    return box;
}

RectF MeasureTextWithFamily(const Graphics* graphics, const CString& text,
                            const FontFamily* family, float size, int style, float maxWidth)
{
    Font font(family, size, style, UnitPixel);
    // An unusable font yields a box of zeros, which callers can't tell from a text without extent.
    return font.IsAvailable() ? MeasureTextF(graphics, text, &font, maxWidth) : RectF();
}

RectF MeasureTextWithFamilyName(const Graphics* graphics, const CString& text,
                                const WCHAR* familyName, float size, int style, float maxWidth)
{
    FontFamily family(familyName);
    return MeasureTextWithFamily(graphics, text, &family, size, style, maxWidth);
}
