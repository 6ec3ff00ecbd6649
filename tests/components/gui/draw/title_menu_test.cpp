// The title menu's own items: the title line measured from its text in the title font
// and drawn on the button face with its bottom rows left to the menu and its text 8
// pixels in, the separator lines, and the title as the menu window lays it out.
#include "components/gui/draw/CTitleMenu.h"
#include "components/gui/draw/DrawText.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Image.h"
#include "platform/win/SystemColours.h"
#include "platform/window/CPopupMenuWnd.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr Gdiplus::ARGB kMarker = 0xFF00FF00; // what the menu had there before
constexpr Gdiplus::ARGB kFace = 0xFFD4D0C8, kHighlight = 0xFFFFFFFF, kLight = 0xFFD4D0C8;

class TitleMenuTest : public GdiplusTest {
protected:
    // The item drawn into a bitmap of the marker colour; answers its pixels, row after row.
    std::vector<Gdiplus::ARGB> Draw(uintptr_t data, int width, int height)
    {
        Gdiplus::Bitmap bitmap(width, height, Gdiplus::PixelFormat32bppARGB);
        {
            Gdiplus::Graphics g(&bitmap);
            Gdiplus::SolidBrush marker{Gdiplus::Color(kMarker)};
            g.FillRectangle(&marker, 0.0f, 0.0f, float(width), float(height));
            DRAWITEMSTRUCT draw;
            draw.graphics = &g;
            draw.rcItem = RECT{0, 0, width, height};
            draw.itemData = data;
            menu.DrawItem(&draw);
        }
        return ReadPixels(bitmap, Gdiplus::PixelFormat32bppARGB);
    }
    uintptr_t TitleData() const { return menu.Items().at(0).data; }

    CTitleMenu menu;
};

TEST_F(TitleMenuTest, TheTitleIsAGreyedOwnerDrawnItemTwelvePixelsTallerThanItsText)
{
    menu.CreatePopupMenu();
    menu.AddMenuTitle("Add Code Snippets");
    ASSERT_EQ(menu.GetMenuItemCount(), 1);
    const CMenu::Item& title = menu.Items()[0];
    EXPECT_EQ(title.flags, MF_OWNERDRAW | MF_DISABLED);
    EXPECT_EQ(title.id, 0u);
    EXPECT_NE(title.data, 0u);
    EXPECT_EQ(menu.Title(), CString("Add Code Snippets"));

    Gdiplus::Bitmap screen(1, 1, Gdiplus::PixelFormat32bppARGB);
    Gdiplus::Graphics g(&screen);
    MEASUREITEMSTRUCT measure;
    measure.itemData = title.data;
    measure.graphics = &g;
    menu.MeasureItem(&measure);
    // The text's extent in bold Tahoma of a 13 pixel cell.
    Gdiplus::FontFamily tahoma(u"Tahoma");
    const float em = tahoma.GetEmHeight(Gdiplus::FontStyleBold);
    const float cell = float(tahoma.GetCellAscent(Gdiplus::FontStyleBold) + tahoma.GetCellDescent(Gdiplus::FontStyleBold));
    Gdiplus::Font font(&tahoma, 13.0f * em / cell, Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
    ASSERT_TRUE(font.IsAvailable());
    const Gdiplus::RectF text = MeasureTextF(&g, "Add Code Snippets", &font, 32767.0f);
    EXPECT_EQ(measure.itemWidth, UINT(std::ceil(text.Width)));
    EXPECT_EQ(measure.itemHeight, UINT(std::ceil(text.Height)) + 12);

    MEASUREITEMSTRUCT line;
    menu.MeasureItem(&line);
    EXPECT_EQ(line.itemWidth, 30u);
    EXPECT_EQ(line.itemHeight, 12u);

    // The menu window lays the title out at that size and never chooses it.
    EXPECT_EQ(CPopupMenuWnd::LayoutOf(menu).ItemRect(0).Height(), LONG(measure.itemHeight));
    EXPECT_FALSE(menu.IsChoosable(0));
}

TEST_F(TitleMenuTest, TheTitleFillsTheFaceLeavesFourRowsAndStartsItsTextEightPixelsIn)
{
    menu.CreatePopupMenu();
    menu.AddMenuTitle("Snippets");
    constexpr int w = 120, h = 30;
    const std::vector<Gdiplus::ARGB> pixels = Draw(TitleData(), w, h);
    ASSERT_EQ(pixels.size(), size_t(w * h));
    const auto at = [&](int x, int y) { return pixels[size_t(y * w + x)]; };
    int firstInkX = w, ink = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Gdiplus::ARGB p = at(x, y);
            if (y >= h - 4) {
                ASSERT_EQ(p, kMarker) << "the bottom four rows stay the menu's: " << x << "," << y;
            } else if (p != kFace) {
                ++ink;
                firstInkX = std::min(firstInkX, x);
            }
        }
    EXPECT_GT(ink, 20) << "the title's text";
    EXPECT_GE(firstInkX, 8);
    EXPECT_LE(firstInkX, 12);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(at(x, h / 2), kFace);
}

TEST_F(TitleMenuTest, AnItemWithoutDataIsASeparatorLine)
{
    constexpr int w = 30, h = 12;
    const std::vector<Gdiplus::ARGB> pixels = Draw(0, w, h);
    // Rows: face 0 to 4, the light line at 5, the highlight at 6, face at 7, then the
    // four rows left to the menu.
    const Gdiplus::ARGB rows[h] = {kFace,  kFace,      kFace, kFace,   kFace,   kLight,
                                   kHighlight, kFace, kMarker, kMarker, kMarker, kMarker};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(pixels[size_t(y * w + x)], rows[y]) << x << "," << y;
}

} // namespace
