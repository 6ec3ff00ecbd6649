// The graphics-object button: its setters, and the background that grows with its states.
#include "components/gui/draw/CGOButton.h"
#include "tests/components/gui/draw/ButtonPictures.h"

using namespace Gdiplus;

namespace {

class ButtonTest : public GdiplusTest {};

// Counts its layouts, to show that the background switch lays the button out again.
class LayoutCountingButton : public CGOButton {
public:
    using CGOButton::CGOButton;
    void SetRect(const RectF& rect) override
    {
        CGOButton::SetRect(rect);
        ++layouts;
    }
    int layouts = 0;
};

TEST_F(ButtonTest, SettersAnswerOnlyChangesAndTheBackgroundSwitchLaysOutAgain)
{
    LayoutCountingButton button(RectF(1, 2, 30, 20), true);
    using Setter = bool (CGOButton::*)(bool);
    using Getter = bool (CGOButton::*)() const;
    const std::pair<Setter, Getter> flags[] = {
        {&CGOButton::SetHover, &CGOButton::IsHover},
        {&CGOButton::SetChecked, &CGOButton::IsChecked},
        {&CGOButton::SetPressed, &CGOButton::IsPressed},
        {&CGOButton::SetDisabled, &CGOButton::IsDisabled},
    };
    for (auto [set, get] : flags) {
        EXPECT_FALSE((button.*get)());
        EXPECT_FALSE((button.*set)(false));
        EXPECT_TRUE((button.*set)(true));
        EXPECT_TRUE((button.*get)());
        EXPECT_FALSE((button.*set)(true));
    }
    EXPECT_TRUE(button.IsShowBackground());
    EXPECT_FALSE(button.SetShowBackground(true));
    EXPECT_EQ(button.layouts, 0);
    EXPECT_TRUE(button.SetShowBackground(false));
    EXPECT_EQ(button.layouts, 1);
    EXPECT_EQ(button.GetRect().Width, 30);
    EXPECT_EQ(button.GetAltColour(), 0x80808080u);
}

TEST_F(ButtonTest, BackgroundFillAlphaFollowsTheStates)
{
    struct Case {
        bool hover, checked, pressed;
        int fillAlpha; // 0: nothing drawn at all
    } const cases[] = {
        {false, false, false, 0}, {true, false, false, 40},  {false, true, false, 100}, {true, true, false, 140},
        {false, false, true, 20}, {false, true, true, 120},  {true, true, true, 160},    {true, false, true, 60},
    };
    for (const Case& c : cases) {
        OffscreenPicture picture(40, 30);
        CGOButton button(RectF(2, 2, 15, 10), true);
        button.SetHover(c.hover);
        button.SetChecked(c.checked);
        button.SetPressed(c.pressed);
        button.Draw(picture.Graphics(), 2, PointF(0, 0));
        const ARGB expected = c.fillAlpha == 0 ? 0 : (ARGB(c.fillAlpha) << 24) | 0xFFFFFF;
        SCOPED_TRACE(testing::Message() << c.hover << c.checked << c.pressed);
        EXPECT_TRUE(SameColour(picture.At(19, 14), expected)) << "the middle of (4, 4, 30, 20) pixels";
        EXPECT_EQ(picture.At(36, 14), 0u) << "nothing right of the scaled rectangle";
        if (c.fillAlpha == 0)
            EXPECT_EQ(picture.At(4, 4), 0u) << "no outline either";
        else
            EXPECT_NE(picture.At(4, 14), picture.At(19, 14)) << "the black outline on the left edge";
    }
}

} // namespace
