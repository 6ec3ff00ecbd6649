// The view resize component behind a front panel of a module in the root: what a trigger
// does to the panel and what follows from it, when it does nothing, and requests still
// posted to the UI thread when the component goes.
#include "platform/win/UiLock.h"
#include "platform/win/UiThread.h"
#include "tests/components/gui/views/ViewResizeBench.h"

#include <gtest/gtest.h>

#include <limits>

using Gdiplus::RectF;

namespace {

void ExpectRect(const RectF& actual, const RectF& expected)
{
    EXPECT_FLOAT_EQ(actual.X, expected.X);
    EXPECT_FLOAT_EQ(actual.Y, expected.Y);
    EXPECT_FLOAT_EQ(actual.Width, expected.Width);
    EXPECT_FLOAT_EQ(actual.Height, expected.Height);
}

// What the UI thread would run next (the test thread stands for it).
void RunUiSide()
{
    UiLockGuard ui;
    UiThread::RunOneDrain();
}

TEST(ViewResize, ATriggerResizesThePanelInPlaceAndTheEditorFollows)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float width, height;
        RectF placed;
    };
    const Case cases[] = {
        {30, 12, RectF(2, 3, 30, 12)},
        {nan, 0, RectF(2, 3, 1, 1)},
        {-5, 4000, RectF(2, 3, 1, 1024)},
    };
    for (const Case& c : cases) {
        ViewResizeBench b;
        b.width->number = c.width;
        b.height->number = c.height;
        Trigger(b.trigger);
        {
            SCOPED_TRACE("off the UI thread it waits for it");
            ExpectRect(b.panel->GetPanelRect(), RectF(2, 3, 20, 8));
        }
        RunUiSide();
        ExpectRect(b.panel->GetPanelRect(), c.placed);
        EXPECT_EQ(b.sizeLog->inputs, std::vector<int>({0, 1})) << "the view size fires width, then height";
        EXPECT_EQ(b.editor.resized, std::vector<std::string>{"panel module"});
    }
}

TEST(ViewResize, OnlyTheTriggerInputActsAndOnlyWithAPanelUpstream)
{
    ViewResizeBench b;
    b.resize->L2R_TriggerId(b.resize->NextTriggerId(), 1);
    b.resize->L2R_TriggerId(b.resize->NextTriggerId(), 2);
    auto* later = b.bench.Make<CInst>(kTriggerSource, b.module);
    Link(later, 0, b.resize, 3); // linking is no trigger
    RunUiSide();
    ExpectRect(b.panel->GetPanelRect(), RectF(2, 3, 20, 8));

    b.bench.Catalogue().Define(9152, {ctView, ctFloat, ctFloat, ctTrigger}, {ctView});
    auto* alone = b.bench.Make<CInstViewResize>(9152, b.module);
    alone->L2R_TriggerId(alone->NextTriggerId(), 3);
    RunUiSide();
    EXPECT_TRUE(b.editor.resized.empty());
}

TEST(ViewResize, ARequestPostedBeforeRemovalNeverArrivesAndOneAfterReinsertionDoes)
{
    ViewResizeBench b;
    Trigger(b.trigger);
    b.resize->OnRemove();
    RunUiSide();
    ExpectRect(b.panel->GetPanelRect(), RectF(2, 3, 20, 8));
    b.resize->OnReinsert();
    Trigger(b.trigger);
    RunUiSide();
    ExpectRect(b.panel->GetPanelRect(), RectF(2, 3, 30, 12));

    Trigger(b.trigger);
    { // destroyed while posted: the UI side finds nothing
        ViewResizeBench gone;
        Trigger(gone.trigger);
    }
    RunUiSide();
}

} // namespace
