// The cursor table: every cursor id the schematic window uses has one shape of the
// server's cursor font, and a window shows it; an unknown id shows the arrow. The busy
// cursor lasts as long as its guard.
#include "platform/window/CWaitCursor.h"
#include "platform/window/CursorTable.h"
#include "tests/platform/window/WindowTestSupport.h"

#include <X11/cursorfont.h>
#include <gtest/gtest.h>

#include <set>

namespace {

TEST(CursorTable, EveryIdInUseHasOneCursorFontShape)
{
    std::set<unsigned> ids;
    for (const CursorRow* row = CursorRowsBegin(); row != CursorRowsEnd(); ++row) {
        SCOPED_TRACE(row->role);
        EXPECT_TRUE(ids.insert(row->id).second) << row->id << " twice";
        // Cursor-font glyphs come in pairs: the even index is the image, the odd its mask.
        EXPECT_EQ(row->shape % 2, 0u) << row->id;
        EXPECT_LT(row->shape, unsigned(XC_num_glyphs)) << row->id;
    }
    for (unsigned id = 5000; id <= 5025; ++id)
        EXPECT_TRUE(ids.count(id)) << id;
    for (unsigned id : {kCursorArrow, kCursorIBeam, kCursorWait, kCursorSizeNwse, kCursorSizeNesw})
        EXPECT_TRUE(ids.count(id)) << id;
    EXPECT_FALSE(CursorShapeFor(4999));
    EXPECT_FALSE(CursorShapeFor(5026));
}

TEST_F(HeadlessWindowTest, AWindowShowsTheCursorOfItsIdAndTheArrowForAnUnknownOne)
{
    RecordingWnd wnd;
    Open(wnd, {10, 10, 110, 110});
    EXPECT_TRUE(wnd.SetCursor(5005));
    EXPECT_EQ(backend->CursorShape(), unsigned(XC_fleur));
    EXPECT_TRUE(wnd.SetCursor(kCursorSizeNwse));
    EXPECT_EQ(backend->CursorShape(), unsigned(XC_bottom_right_corner));
    EXPECT_FALSE(wnd.SetCursor(4242));
    EXPECT_EQ(backend->CursorShape(), unsigned(XC_left_ptr));
}

TEST_F(HeadlessWindowTest, TheBusyCursorShowsWhileItsGuardLivesAndTheArrowAfter)
{
    RecordingWnd wnd;
    Open(wnd, {10, 10, 110, 110});
    wnd.SetCursor(5005);
    {
        const CWaitCursor busy(&wnd);
        EXPECT_EQ(backend->CursorShape(), unsigned(XC_watch));
    }
    EXPECT_EQ(backend->CursorShape(), unsigned(XC_left_ptr));
    const CWaitCursor nowhere(nullptr); // no window: nothing to show it on
}

} // namespace
