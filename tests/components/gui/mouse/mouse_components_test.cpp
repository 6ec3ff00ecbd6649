/*
 * Sends synthetic mouse events into a panel and checks what comes out of the mouse components
 * hanging on it. Components link straight to the panel or to an area or capture component in
 * between, so an event travels from the panel along those links until something claims it or it
 * runs out of road. Results are read in two ways: a trigger log records which of its inputs fired
 * and in what order, and float or boolean outputs are pulled afterwards. Each case builds its own
 * bench, so captures, hover states and logs do not carry over from one case to the next.
 */
#include "components/gui/mouse/CInstMouseArea.h"
#include "components/gui/mouse/CInstMouseCapture.h"
#include "components/gui/mouse/CInstMouseClick.h"
#include "components/gui/mouse/CInstMouseTracking.h"
#include "engine/protocol/PanelHitInfo.h"
#include "tests/components/gui/MouseTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The point's x and y, then the trigger. A log wired to all three outputs gets the trigger on its
// input 2, the index the tests count.
constexpr std::initializer_list<int> kClickOutputs = {ctFloat, ctFloat, ctTrigger};

// A null source is handed on to OnPanel and stands for a click component with no area or capture
// in front of it.
CInst* MakeClick(MouseBench& b, int kind, CInst* from = nullptr)
{
    switch (kind) {
    case mouseLDown: return b.OnPanel<CInstMouseLDown>(89, {ctMouse}, kClickOutputs, from);
    case mouseLUp: return b.OnPanel<CInstMouseLUp>(213, {ctMouse}, kClickOutputs, from);
    case mouseRDown: return b.OnPanel<CInstMouseRDown>(209, {ctMouse}, kClickOutputs, from);
    case mouseRUp: return b.OnPanel<CInstMouseRUp>(333, {ctMouse}, kClickOutputs, from);
    case mouseLDouble: return b.OnPanel<CInstMouseLDoubleClick>(334, {ctMouse}, kClickOutputs, from);
    // Takes every kind not listed above, so a caller passing a move or wheel kind would get a
    // right double click component.
    default: return b.OnPanel<CInstMouseRDoubleClick>(335, {ctMouse}, kClickOutputs, from);
    }
}

// With a null area no source is attached to input 1 at all, which is the unlinked case and differs
// from an empty rectangle. The tooltip source is attached either way.
CInstMouseArea* MakeArea(MouseBench& b, const Gdiplus::RectF* area, const char* tooltip = "")
{
    auto* mouseArea = b.OnPanel<CInstMouseArea>(65, {ctView, ctArea, ctString}, {ctMouse});
    if (area)
        b.Source(mouseArea, 1)->area = *area;
    b.Source(mouseArea, 2)->text = tooltip;
    return mouseArea;
}

// One click logs the inputs 0, 1 and 2, so counting the log's size would give 3. Counting a single
// input gives the number of clicks.
int FiredTriggers(const CTriggerLog* log, int input)
{
    return int(std::count(log->inputs.begin(), log->inputs.end(), input));
}

TEST(MouseClickComponents, EachActsOnItsOwnKindOnlyAndClaimsIt)
{
    const int clickKinds[] = {mouseLDown, mouseLUp, mouseRDown, mouseRUp, mouseLDouble, mouseRDouble};
    for (int own : clickKinds) {
        // Walks the kinds as consecutive integers, so moves, wheel kinds and captured kinds are
        // sent to each component too. A kind numbered outside this range would not be covered.
        for (int sent = mouseLDown; sent <= mouseWheelCaptured; ++sent) {
            MouseBench b;
            CInst* click = MakeClick(b, own);
            CTriggerLog* log = b.Log(click, 3);
            const CMouseEvent event = b.Send(sent, 1.5f, 2.5f);
            const bool acts = sent == own && sent != mouseLUpCaptured && sent != mouseMoveCaptured;
            SCOPED_TRACE(testing::Message() << "component kind " << own << ", sent " << sent);
            EXPECT_EQ(event.claimed, acts);
            // The vectors are compared in order: both coordinates have to be triggered before the
            // trigger output, so whoever acts on the trigger already has the new point.
            EXPECT_EQ(log->inputs, acts ? std::vector<int>({0, 1, 2}) : std::vector<int>());
            if (acts) {
                EXPECT_EQ(click->GetOutputConnector(0)->R2L_GetFloat(1), 1.5f);
                EXPECT_EQ(click->GetOutputConnector(1)->R2L_GetFloat(2), 2.5f);
            }
        }
    }
}

TEST(MouseClickComponents, ADoubleClickFiresTheLeftDownTwiceAndTheDoubleClickOnce)
{
    MouseBench b;
    CTriggerLog* down = b.Log(MakeClick(b, mouseLDown), 3);
    CTriggerLog* twice = b.Log(MakeClick(b, mouseLDouble), 3);
    // The second press arrives as a plain left down followed by the double click, so the left down
    // component fires for both presses, and the ups reach neither log.
    for (int kind : {mouseLDown, mouseLUp, mouseLDown, mouseLDouble, mouseLUp})
        b.Send(kind, 1, 1);
    EXPECT_EQ(FiredTriggers(down, 2), 2);
    EXPECT_EQ(FiredTriggers(twice, 2), 1);
}

TEST(MouseAreas, OverlappingAreasOnOneOutputGiveTheClickToTheLaterOneOnly)
{
    struct Case {
        bool withAreas;
        int earlierFires;
        int laterFires;
    };
    // The point (3, 3) lies in both areas, 0 to 4 and 2 to 6. With areas the later one alone
    // passes the click on; without them both components fire, although each of them claims the
    // event.
    for (const Case c : {Case{true, 0, 1}, Case{false, 1, 1}}) {
        MouseBench b;
        const Gdiplus::RectF first(0, 0, 4, 4);
        const Gdiplus::RectF second(2, 2, 4, 4);
        CInst* earlierFrom = c.withAreas ? MakeArea(b, &first) : nullptr;
        // Creation order is what makes this area the later one on the panel's output, so swapping
        // the two calls would swap the expected counts.
        CInst* laterFrom = c.withAreas ? MakeArea(b, &second) : nullptr;
        CTriggerLog* earlier = b.Log(MakeClick(b, mouseLDown, earlierFrom), 3);
        CTriggerLog* later = b.Log(MakeClick(b, mouseLDown, laterFrom), 3);
        b.Send(mouseLDown, 3, 3);
        SCOPED_TRACE(c.withAreas ? "with areas" : "without areas");
        EXPECT_EQ(FiredTriggers(earlier, 2), c.earlierFires);
        EXPECT_EQ(FiredTriggers(later, 2), c.laterFires);
    }
}

TEST(MouseAreas, ClicksLeaveOutTheRightAndBottomEdgesWhileHoverTakesThem)
{
    struct Case {
        float x, y;
        bool clickReaches;
        bool hoverAnswered;
    };
    // The area runs from (2, 2) to (6, 3). At (6, 3), exactly on the right and bottom edges, hover
    // answers but the click is dropped; at (2, 2), on the left and top edges, both work.
    const Case cases[] = {{6, 3, false, true}, {2, 2, true, true}, {5.9f, 2.9f, true, true},
                          {1.9f, 2.5f, false, false}, {6.1f, 2.5f, false, false}};
    for (const Case& c : cases) {
        MouseBench b;
        const Gdiplus::RectF area(2, 2, 4, 1);
        // The source text holds a backslash and an n as two characters. The hover answer has to
        // carry a real line break in their place.
        CInstMouseArea* mouseArea = MakeArea(b, &area, "Line one\\nLine two");
        CTriggerLog* log = b.Log(MakeClick(b, mouseLDown, mouseArea), 3);
        b.Send(mouseLDown, c.x, c.y);
        Gdiplus::PointF point(c.x, c.y);
        // Hover is not an event: the panel's output is asked about a point and answers null when
        // no area takes it.
        PanelHitInfo* hover = b.panel->GetOutputConnector(0)->L2R_GetMousePositionInfo(b.panel->NextTriggerId(), &point);
        SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y);
        EXPECT_EQ(FiredTriggers(log, 2), c.clickReaches ? 1 : 0);
        ASSERT_EQ(hover != nullptr, c.hoverAnswered);
        if (hover) {
            EXPECT_EQ(hover->cursor, 0);
            EXPECT_STREQ(hover->tooltip.GetString(), "Line one\nLine two");
        }
    }
}

TEST(MouseAreas, MovesPassEverywhereAndAnUnlinkedAreaPassesNoClicksNorHover)
{
    for (bool linked : {true, false}) {
        MouseBench b;
        const Gdiplus::RectF area(0, 0, 1, 1);
        CInstMouseArea* mouseArea = MakeArea(b, linked ? &area : nullptr);
        auto* move = b.OnPanel<CInstMouseMove>(222, {ctMouse}, {ctFloat, ctFloat}, mouseArea);
        CTriggerLog* click = b.Log(MakeClick(b, mouseLDown, mouseArea), 3);
        // Point (7, 8) is far outside the 1 x 1 area, yet the move must arrive in both cases. The
        // click that follows is inside the area, so only the missing link can stop it.
        b.Send(mouseMove, 7, 8);
        b.Send(mouseLDown, 0.5f, 0.5f);
        Gdiplus::PointF point(0.5f, 0.5f);
        SCOPED_TRACE(linked ? "linked" : "unlinked");
        EXPECT_EQ(move->GetOutputConnector(0)->R2L_GetFloat(1), 7.0f);
        EXPECT_EQ(FiredTriggers(click, 2), linked ? 1 : 0);
        EXPECT_EQ(b.panel->GetOutputConnector(0)->L2R_GetMousePositionInfo(b.panel->NextTriggerId(), &point) != nullptr,
                  linked);
    }
}

TEST(MouseAreas, ACapturedMoveAlsoReachesTheComponentsBehindAsAPlainMove)
{
    MouseBench b;
    const Gdiplus::RectF area(0, 0, 1, 1);
    CInstMouseArea* mouseArea = MakeArea(b, &area);
    auto* capture = b.OnPanel<CInstMouseCapture>(426, {ctMouse, ctTrigger, ctTrigger}, {ctMouse}, mouseArea);
    auto* over = b.OnPanel<CInstMouseOver>(499, {ctMouse, ctArea}, {ctBoolean}, mouseArea);
    b.Source(over, 1)->area = area;
    capture->L2R_TriggerId(capture->NextTriggerId(), 1); // marks the road panel - area - capture
    // The log joins after the capture was taken, so the single entry expected below comes from the
    // move alone.
    CTriggerLog* log = b.Log(over, 1);
    b.Send(mouseMoveCaptured, 0.5f, 0.5f); // the link to the hover component carries no mark
    EXPECT_EQ(log->inputs.size(), 1u);
    EXPECT_TRUE(over->R2L_GetBoolean(1, 0));
}

TEST(MouseTracking, LeavingTheWindowReportsTheFarPointAndTurnsHoverOff)
{
    MouseBench b;
    auto* move = b.OnPanel<CInstMouseMove>(222, {ctMouse}, {ctFloat, ctFloat});
    auto* over = b.OnPanel<CInstMouseOver>(225, {ctView, ctArea}, {ctBoolean});
    b.Source(over, 1)->area = Gdiplus::RectF(0, 0, 10, 10);
    CTriggerLog* overLog = b.Log(over, 1);
    // The point is inside the 10 x 10 area, so hover turns on, yet the move stays unclaimed and
    // can go on to other components.
    EXPECT_FALSE(b.Send(mouseMove, 5, 5).claimed);
    // The far point is an ordinary move to these components: the move component hands out -999
    // unchanged, and lying outside the area it switches hover off.
    b.Send(mouseMove, -999, -999);
    EXPECT_EQ(move->GetOutputConnector(0)->R2L_GetFloat(1), -999.0f);
    EXPECT_EQ(move->GetOutputConnector(1)->R2L_GetFloat(2), -999.0f);
    EXPECT_EQ(overLog->inputs.size(), 2u); // on, then off
    EXPECT_FALSE(over->R2L_GetBoolean(1, 0));
}

TEST(MouseTracking, TheWheelReportsNotchesOnBothWheelKinds)
{
    struct Case {
        int kind;
        float wheel;
        float notches;
        bool fires;
    };
    // Half notches and negative ones come through unrounded. The last case puts a wheel amount
    // into a plain move, which must neither fire nor alter the stored value, so the output still
    // reads 0.
    const Case cases[] = {{mouseWheel, 1.0f, 1.0f, true}, {mouseWheel, 0.5f, 0.5f, true},
                          {mouseWheelCaptured, -1.0f, -1.0f, true}, {mouseMove, 2.0f, 0.0f, false}};
    for (const Case& c : cases) {
        MouseBench b;
        auto* wheel = b.OnPanel<CInstMouseWheel>(1111, {ctMouse}, {ctFloat});
        CTriggerLog* log = b.Log(wheel, 1);
        const CMouseEvent event = b.Send(c.kind, 0, 0, c.wheel);
        EXPECT_EQ(event.claimed, c.fires);
        EXPECT_EQ(log->inputs.size(), c.fires ? 1u : 0u);
        EXPECT_EQ(wheel->R2L_GetFloat(1, 0), c.notches);
    }
}

TEST(MouseCapture, ACapturedLeftUpIsSeenTwiceAndTheFlagOutlivesTheReleaseOfAll)
{
    MouseBench b;
    auto* capture = b.OnPanel<CInstMouseCapture>(426, {ctMouse, ctTrigger, ctTrigger}, {ctMouse});
    CTriggerLog* up = b.Log(MakeClick(b, mouseLUp, capture), 3);
    // Triggering input 1 makes this component the synth's capture holder and marks the links from
    // the panel to it, the road a captured event follows.
    capture->L2R_TriggerId(capture->NextTriggerId(), 1);
    EXPECT_EQ(b.bench.Synth().GetMouseCaptureHolder(), capture);
    b.Send(mouseLUpCaptured, 1, 1);
    // The captured up and the plain up are separate events and the left up component fires on
    // each, which gives 2.
    b.Send(mouseLUp, 1, 1);
    EXPECT_EQ(FiredTriggers(up, 2), 2);

    b.bench.Synth().ReleaseAllMouseCaptures();
    b.Send(mouseLUpCaptured, 1, 1); // the road lost its marks
    EXPECT_EQ(FiredTriggers(up, 2), 2);
    // A new trigger on the same input has to mark the road again after the release of all, so the
    // next captured up arrives and the count goes from 2 to 3.
    capture->L2R_TriggerId(capture->NextTriggerId(), 1);
    b.Send(mouseLUpCaptured, 1, 1);
    EXPECT_EQ(FiredTriggers(up, 2), 3);
}

} // namespace
