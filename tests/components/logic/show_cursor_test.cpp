// Hiding and showing the pointer on the headless window layer: the pointer's show count
// stays balanced whatever the order of the triggers, and a hide that keeps the position
// puts the pointer back at the next show.
#include "components/logic/CInstShowCursor.h"
#include "platform/window/PointerServices.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

namespace {

enum : int {
    kShowCursor = 329,
    kBoolSource = 9001,
};

class ShowCursor : public HeadlessWindowTest {
protected:
    ShowCursor()
    {
        bench.Catalogue().Define(kShowCursor, {ctBoolean, ctBoolean}, {});
        bench.Catalogue().Define(kBoolSource, {}, {ctBoolean});
        cursor = bench.Make<CInstShowCursor>(kShowCursor);
        show = Feed(0);
        restore = Feed(1);
    }
    ~ShowCursor() override
    {
        // Leave the pointer shown for the next test, however this one ended.
        if (!CInstShowCursor::IsCursorShown()) {
            show->boolValue = true;
            Trigger();
        }
    }
    CValueInst* Feed(int input)
    {
        auto* source = bench.Make<CValueInst>(kBoolSource);
        Link(source, 0, cursor, input);
        return source;
    }
    void Trigger(int input = 0) { cursor->L2R_TriggerId(cursor->NextTriggerId(), int16_t(input)); }
    void Set(bool visible)
    {
        show->boolValue = visible;
        Trigger();
    }

    EngineBench bench;
    CInst* cursor = nullptr;
    CValueInst* show = nullptr;
    CValueInst* restore = nullptr;
};

TEST_F(ShowCursor, HidingTwiceAndShowingOnceLeavesItShownAndTheCountBalanced)
{
    Set(false);
    EXPECT_TRUE(backend->PointerHidden());
    Set(false);
    Set(true);
    EXPECT_FALSE(backend->PointerHidden());
    EXPECT_TRUE(CInstShowCursor::IsCursorShown());
    // Balanced: one more hide step of the count hides the pointer, one show undoes it.
    EXPECT_EQ(ShowPointer(false), -1);
    EXPECT_EQ(ShowPointer(true), 0);
    Set(true);
    EXPECT_EQ(ShowPointer(true), 1);
    EXPECT_EQ(ShowPointer(false), 0);
}

TEST_F(ShowCursor, AComponentBuiltWhileHiddenStillLetsTheHideBeUndone)
{
    Set(false);
    CInst* second = bench.Make<CInstShowCursor>(kShowCursor);
    Link(show, 0, second, 0);
    show->boolValue = true;
    second->L2R_TriggerId(second->NextTriggerId(), 0);
    EXPECT_FALSE(backend->PointerHidden());
    EXPECT_EQ(ShowPointer(true), 1);
    EXPECT_EQ(ShowPointer(false), 0);
}

TEST_F(ShowCursor, AHideThatKeepsThePositionPutsThePointerBack)
{
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        SetPointerPos(POINT{120, 45});
        restore->boolValue = keep;
        Set(false);
        SetPointerPos(POINT{300, 200});
        Set(true);
        const POINT at = GetPointerPos();
        EXPECT_EQ(at, keep ? (POINT{120, 45}) : (POINT{300, 200}));
    }
}

TEST_F(ShowCursor, OnlyTheShowInputActs)
{
    show->boolValue = false;
    Trigger(1);
    EXPECT_FALSE(backend->PointerHidden());
    EXPECT_TRUE(CInstShowCursor::IsCursorShown());
}

} // namespace
