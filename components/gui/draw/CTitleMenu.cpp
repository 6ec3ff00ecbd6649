/*
 * Adds a title line to a popup menu and draws it and the separators itself. AddMenuTitle stores
 * the text and appends an item with non-null data; MeasureItem uses that data to tell the title
 * from a separator. DrawItem instead tells them apart by height, so the sizes given out by
 * MeasureItem and the threshold in DrawItem depend on each other. The title font is made once, in
 * the constructor.
 */
#include "components/gui/draw/CTitleMenu.h"

#include "components/gui/draw/DrawText.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Color.h"
#include "platform/gdiplus/FontFamily.h"
#include "platform/win/SystemColours.h"

#include <cmath>

namespace {

// Marks the title item: any value but null does.
constexpr const char kTitleMark[] = "T";

Gdiplus::ARGB FromColorRef(COLORREF colour)
{
    Gdiplus::Color c;
    c.SetFromCOLORREF(colour);
    return c.GetValue() | 0xFF000000u;
}

// Empty rectangles are skipped. The colour is looked up at each call, so a changed system colour
// shows at the next drawing.
void Fill(Gdiplus::Graphics& g, const RECT& r, int systemColour)
{
    if (r.IsEmpty())
        return;
    Gdiplus::SolidBrush brush{Gdiplus::Color(FromColorRef(GetSysColor(systemColour)))};
    g.FillRectangle(&brush, Gdiplus::REAL(r.left), Gdiplus::REAL(r.top), Gdiplus::REAL(r.Width()),
                    Gdiplus::REAL(r.Height()));
}

// Tahoma bold whose cell (ascent and descent) is the height, as the system's fonts take it.
std::unique_ptr<Gdiplus::Font> TitleFont()
{
    using namespace Gdiplus;
    const FontFamily tahoma(u"Tahoma"), arial(u"Arial");
    const FontFamily& family = tahoma.IsAvailable() ? tahoma : arial;
    const float em = family.GetEmHeight(FontStyleBold);
    const float cell = float(family.GetCellAscent(FontStyleBold) + family.GetCellDescent(FontStyleBold));
    const float height = float(CTitleMenu::kTitleCellHeight);
    // Scales the cell height to an em size: with an em of 2048 and a cell of 2472 design units, 13
    // gives about 10.8 pixels. Without usable metrics the height itself serves as the size.
    return std::make_unique<Font>(&family, em > 0 && cell > 0 ? height * em / cell : height, FontStyleBold, UnitPixel);
}

} // namespace

CTitleMenu::CTitleMenu() : m_titleFont(TitleFont()) {}

CTitleMenu::~CTitleMenu() = default;

void CTitleMenu::AddMenuTitle(const char* title)
{
    m_title = title ? title : "";
    // Command 0 and MF_DISABLED keep the title from being chosen. The item data is only a marker;
    // the text is read from m_title when measuring and drawing.
    AppendMenu(MF_OWNERDRAW | MF_DISABLED, 0, kTitleMark);
}

void CTitleMenu::MeasureItem(MEASUREITEMSTRUCT* measure) const
{
    if (!measure)
        return;
    if (measure->itemData == 0) {
        measure->itemWidth = kSeparatorWidth;
        measure->itemHeight = kSeparatorHeight;
        return;
    }
    Gdiplus::RectF box;
    // The very wide layout width keeps the title on one line. Without a Graphics or a usable font
    // the box stays empty, giving width 0 and height kTitleRoom.
    if (measure->graphics && m_titleFont && m_titleFont->IsAvailable())
        box = MeasureTextF(measure->graphics, m_title, m_titleFont.get(), 32767.0f);
    measure->itemWidth = UINT(std::ceil(box.Width));
    measure->itemHeight = UINT(std::ceil(box.Height)) + kTitleRoom;
}

void CTitleMenu::DrawItem(DRAWITEMSTRUCT* draw) const
{
    if (!draw || !draw->graphics)
        return;
    Gdiplus::Graphics& g = *draw->graphics;
    RECT rc = draw->rcItem;
    rc.bottom -= kUnfilled;
    Fill(g, rc, COLOR_BTNFACE);
    // A separator is 12 high, less the 4 unfilled rows 8, so it falls below 13. A title whose text
    // measures 13 is 25 high, less 4 is 21, and goes on to the text. Changing kSeparatorHeight,
    // kTitleRoom or kUnfilled can upset this test.
    if (rc.bottom - rc.top < 13) { // an item without data: a separator
        rc.top += 5;
        rc.bottom = rc.top + 2;
        // Two rows are filled with the highlight, then the upper one is painted over, so the order
        // matters: from a top of 0, row 5 ends up in the light colour and row 6 in the highlight.
        Fill(g, rc, COLOR_BTNHIGHLIGHT);
        rc.bottom = rc.top + 1;
        Fill(g, rc, COLOR_3DLIGHT);
        return;
    }
    if (!m_titleFont || !m_titleFont->IsAvailable())
        return;
    rc.left += kTextIndent;
    DrawTextInRectNoWrap(&g, Gdiplus::RectF(Gdiplus::REAL(rc.left), Gdiplus::REAL(rc.top), Gdiplus::REAL(rc.Width()),
                                            Gdiplus::REAL(rc.Height())),
                         m_title, m_titleFont.get(), FromColorRef(m_textColour), 0, 1, false);
}
