// The connector editor's buttons: where each lays out its icon, the icons' colours by
// state, and the connector icon's cached rendering.
#include "catalogue/types/CInOutSymbol.h"
#include "components/gui/draw/CGOIOModifierButtons.h"
#include "tests/components/gui/draw/ButtonPictures.h"

#include <functional>
#include <memory>

using namespace Gdiplus;

namespace {

class ConnectorButtonsTest : public GdiplusTest {};

using ButtonMaker = std::function<std::unique_ptr<CGOIOModifierIconBtn>(const RectF&)>;

template <class Button> ButtonMaker Make()
{
    return [](const RectF& rect) { return std::make_unique<Button>(rect, true); };
}

TEST_F(ConnectorButtonsTest, IconsAreCentredBoxesOfTheirAspect)
{
    struct Case {
        const char* name;
        ButtonMaker make;
        bool background;
        RectF icon; // relative to the button at (100, 50), 30 x 20
    } const cases[] = {
        {"add", Make<CGOIOModifierAddBtn>(), true, RectF(10, 5, 10, 10)},
        {"add, no background", Make<CGOIOModifierAddBtn>(), false, RectF(5, 0, 20, 20)},
        {"remove", Make<CGOIOModifierRemoveBtn>(), true, RectF(11, 6, 8, 8)},
        {"rename, no background", Make<CGOIOModifierRenameBtn>(), false, RectF(8, 0, 15, 20)},
        {"rename, half a pixel rounds away", Make<CGOIOModifierRenameBtn>(), true, RectF(12, 5, 7, 9)},
        {"move up", Make<CGOIOModifierMoveUpBtn>(), true, RectF(11, 5, 9, 10)},
        {"move down, no background", Make<CGOIOModifierMoveDownBtn>(), false, RectF(6, 0, 18, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CGOIOModifierIconBtn> button = c.make(RectF(100, 50, 30, 20));
        button->SetShowBackground(c.background);
        const RectF icon = button->GetIcon().GetRect();
        EXPECT_EQ(icon.X - 100, c.icon.X);
        EXPECT_EQ(icon.Y - 50, c.icon.Y);
        EXPECT_EQ(icon.Width, c.icon.Width);
        EXPECT_EQ(icon.Height, c.icon.Height);
    }
}

TEST_F(ConnectorButtonsTest, TypeIdsFollowTheButtonKinds)
{
    const RectF rect(0, 0, 30, 20);
    EXPECT_EQ(CGOIOModifierConnectorBtn(3, rect, true).GetTypeId(), 51);
    EXPECT_EQ(CGOIOModifierAddBtn(rect, true).GetTypeId(), 52);
    EXPECT_EQ(CGOIOModifierRemoveBtn(rect, true).GetTypeId(), 53);
    EXPECT_EQ(CGOIOModifierRenameBtn(rect, true).GetTypeId(), 54);
    EXPECT_EQ(CGOIOModifierMoveUpBtn(rect, true).GetTypeId(), 55);
    EXPECT_EQ(CGOIOModifierMoveDownBtn(rect, true).GetTypeId(), 56);
    EXPECT_EQ(CGOIOModifierMoveDownBtn(rect, true).GetIcon().GetTypeId(), 57);
}

// The move-down triangle of a 60 x 40 button without background is (12, 0, 36, 40),
// drawn 5 pixels down: its base runs along y = 5 with half of the 2.5-pixel pen above.
TEST_F(ConnectorButtonsTest, MoveDownTriangleColoursByState)
{
    struct Case {
        const char* name;
        bool disabled, pressed;
        ARGB outline, fill;
    } const cases[] = {
        {"idle", false, false, 0xFF969696, 0xFFE1E1E1},
        {"pressed", false, true, 0xFF6E6E6E, 0xFFE1E1E1},
        {"disabled", true, false, 0x96969696, 0x96E1E1E1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OffscreenPicture picture(70, 50);
        CGOIOModifierMoveDownBtn button(RectF(0, 0, 60, 40), true);
        button.SetShowBackground(false);
        button.SetDisabled(c.disabled);
        button.SetPressed(c.pressed);
        button.Draw(picture.Graphics(), 1, PointF(0, 5));
        EXPECT_TRUE(SameColour(picture.At(30, 4), c.outline)) << "the base, above the fill";
        EXPECT_TRUE(SameColour(picture.At(30, 15), c.fill)) << "inside, near the base";
        EXPECT_TRUE(SameColour(picture.At(30, 33), c.fill)) << "inside, towards the tip at the bottom";
        EXPECT_EQ(picture.At(16, 38), 0u) << "beside the tip: the triangle points down";
    }
}

TEST_F(ConnectorButtonsTest, PlusCrossAndLetterNFillTheirBoxes)
{
    OffscreenPicture picture(200, 40);
    CGOIOModifierAddBtn add(RectF(0, 0, 30, 20), true);
    CGOIOModifierRemoveBtn remove(RectF(40, 0, 30, 20), true);
    CGOIOModifierRenameBtn rename(RectF(80, 0, 30, 20), true);
    for (CGOButton* button : std::initializer_list<CGOButton*>{&add, &remove, &rename}) {
        button->SetShowBackground(false);
        button->Draw(picture.Graphics(), 1, PointF(0, 0));
    }
    // add: (5, 0, 20, 20); the plus crosses at (15, 10) and leaves the corners empty.
    EXPECT_TRUE(SameColour(picture.At(15, 2), 0xFF969696));
    EXPECT_TRUE(SameColour(picture.At(6, 10), 0xFF969696));
    EXPECT_EQ(picture.At(7, 2), 0u);
    // remove: (45, 0, 20, 20); the cross passes the centre and the corners, not the edges' middles.
    EXPECT_NE(picture.At(55, 10), 0u);
    EXPECT_NE(picture.At(46, 1), 0u);
    EXPECT_EQ(picture.At(55, 1), 0u);
    // rename: (88, 0, 15, 20); the N's left and right strokes, its diagonal through the middle.
    EXPECT_NE(picture.At(88, 17), 0u);
    EXPECT_NE(picture.At(103, 3), 0u);
    EXPECT_NE(picture.At(95, 10), 0u);
    EXPECT_EQ(picture.At(95, 2), 0u);
}

int g_glyphDraws = 0;

void CountingGlyphDrawer(const CInOutSymbol&, Graphics* graphics, float, float, float, bool)
{
    ++g_glyphDraws;
    SolidBrush red{Color(0xFFFF0000)};
    graphics->FillRectangle(&red, 0, 0, 1000, 1000);
}

class ConnectorIconTest : public ConnectorButtonsTest {
protected:
    void SetUp() override
    {
        g_glyphDraws = 0;
        m_previous = SetConnectorGlyphDrawer(&CountingGlyphDrawer);
    }
    void TearDown() override { SetConnectorGlyphDrawer(m_previous); }

private:
    ConnectorGlyphDrawer m_previous = nullptr;
};

TEST_F(ConnectorIconTest, SixteenPixelIconRendersItsGlyphsOnceWhileTheSizeStays)
{
    OffscreenPicture picture(40, 40);
    CGOConnectorIcon icon(3, RectF(2, 2, 8, 8), true);
    icon.Draw(picture.Graphics(), 2, PointF(0, 0));
    const Bitmap* first = icon.GetBitmap();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetWidth(), 16u);
    EXPECT_EQ(first->GetHeight(), 16u);
    icon.Draw(picture.Graphics(), 2, PointF(1, 1));
    icon.Draw(picture.Graphics(), 2, PointF(0, 0));
    EXPECT_EQ(icon.GetBitmap(), first);
    EXPECT_EQ(g_glyphDraws, 1);
    EXPECT_TRUE(SameColour(picture.At(5, 5), 0xFFFF0000)) << "the glyph drawn at the box";
    icon.Draw(picture.Graphics(), 2.5f, PointF(0, 0));
    EXPECT_EQ(icon.GetBitmap()->GetWidth(), 20u);
    EXPECT_EQ(g_glyphDraws, 2);
}

TEST_F(ConnectorIconTest, TypeWithoutCatalogueEntryDrawsNothing)
{
    OffscreenPicture picture(40, 40);
    CGOConnectorIcon icon(52, RectF(2, 2, 8, 8), true);
    icon.Draw(picture.Graphics(), 2, PointF(0, 0));
    EXPECT_EQ(icon.GetBitmap(), nullptr);
    EXPECT_EQ(g_glyphDraws, 0);
    EXPECT_EQ(picture.At(10, 10), 0u);
}

TEST_F(ConnectorIconTest, ConnectorButtonFadesItsIconByState)
{
    struct Case {
        bool disabled, checked, pressed, hover;
        float opacity, grey;
    } const cases[] = {
        {true, true, false, true, 0.3f, 0.33f},   {false, false, false, false, 0.7f, 0.33f},
        {false, false, false, true, 0.75f, 0.0f}, {false, true, false, false, 0.9f, 0.0f},
        {false, false, true, true, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        OffscreenPicture picture(40, 40);
        CGOIOModifierConnectorBtn button(3, RectF(0, 0, 20, 20), true);
        button.SetShowBackground(false);
        button.SetDisabled(c.disabled);
        button.SetChecked(c.checked);
        button.SetPressed(c.pressed);
        button.SetHover(c.hover);
        button.Draw(picture.Graphics(), 1, PointF(0, 0));
        EXPECT_EQ(button.GetConnectorType(), 3);
        EXPECT_FLOAT_EQ(button.GetIcon().GetOpacity(), c.opacity);
        EXPECT_FLOAT_EQ(button.GetIcon().GetGrey(), c.grey);
        EXPECT_NEAR(int(picture.At(10, 10) >> 24), int(255 * c.opacity), 2) << "the red glyph at that opacity";
    }
    CGOIOModifierConnectorBtn button(3, RectF(4, 6, 20, 20), true);
    const RectF icon = button.GetIcon().GetRect();
    EXPECT_EQ(icon.X, 5);
    EXPECT_EQ(icon.Y, 7);
    EXPECT_EQ(icon.Width, 18);
    EXPECT_EQ(icon.Height, 18);
}

} // namespace
