// The selection panel's items: the progress text's values and bar, the two ids.
#include "components/gui/draw/CGOPanelItems.h"
#include "tests/components/gui/draw/ButtonPictures.h"

using namespace Gdiplus;

namespace {

class PanelItemsTest : public GdiplusTest {};

TEST_F(PanelItemsTest, ProgressClampsShowsDashesForNegativesAndAnswersOnlyChanges)
{
    struct Step {
        float value;
        bool changed;
        const char* text;
        float fraction;
        bool valid;
    } const steps[] = {
        {1.5f, true, "100.0%", 1.0f, true},  {1.5f, false, "100.0%", 1.0f, true},
        {-1.0f, true, "---", 0.0f, false},   {-1.0f, false, "---", 0.0f, false},
        {0.25f, true, "25.0%", 0.25f, true}, {-0.5f, true, "---", 0.0f, false},
        {0.0f, true, "0.0%", 0.0f, true},    {0.1234f, true, "12.3%", 0.1234f, true},
    };
    CGOProgressText progress(RectF(0, 0, 100, 20));
    for (const Step& s : steps) {
        SCOPED_TRACE(s.value);
        EXPECT_EQ(progress.SetProgress(s.value), s.changed);
        EXPECT_STREQ(progress.GetText().GetString(), s.text);
        EXPECT_FLOAT_EQ(progress.GetFraction(), s.fraction);
        EXPECT_EQ(progress.IsValid(), s.valid);
    }
}

TEST_F(PanelItemsTest, ProgressTextStartsWithoutAValueSoAnyFirstOneCounts)
{
    CGOProgressText progress(RectF(0, 0, 100, 20));
    EXPECT_STREQ(progress.GetText().GetString(), "---");
    EXPECT_TRUE(progress.SetProgress(-1));
}

TEST_F(PanelItemsTest, HalfProgressDrawsAHalfWidthBarAlongTheBottom)
{
    OffscreenPicture picture(120, 30);
    CGOProgressText progress(RectF(10, 5, 100, 20));
    progress.SetProgress(0.5f);
    progress.Draw(picture.Graphics(), 1, PointF(0, 0));
    EXPECT_TRUE(SameColour(picture.At(11, 23), 0xFF6E96E6));
    EXPECT_TRUE(SameColour(picture.At(59, 24), 0xFF6E96E6));
    EXPECT_EQ(picture.At(61, 24), 0u) << "the bar ends at half the width";
    EXPECT_EQ(picture.At(30, 21), 0u) << "the bar is 3 pixels high";

    OffscreenPicture none(120, 30);
    progress.SetProgress(-1);
    progress.Draw(none.Graphics(), 1, PointF(0, 0));
    EXPECT_EQ(none.At(11, 23), 0u) << "no bar without a value";
}

TEST_F(PanelItemsTest, PanelItemKeepsBothIds)
{
    CGOPanelItem item(RectF(0, 0, 10, 10));
    item.SetIds(-7, 1 << 30);
    EXPECT_EQ(item.GetFirstId(), -7);
    EXPECT_EQ(item.GetSecondId(), 1 << 30);
}

} // namespace
