/*
 * Drives the drag components with mouse events sent through a panel and checks the values,
 * triggers, mouse capture and pointer calls that result. A bench connects value sources to the
 * limits, multiplier, set value and mode, and a recording pointer notes hides, shows and warps. A
 * press captures the mouse and fixes the start, captured moves change the value, and a release
 * gives the capture back, so the events must come in that order. Outputs are pulled by call id,
 * and a set is pushed in under an id of its own.
 */
#include "components/gui/mouse/CInstMouseDrag.h"
#include "components/gui/mouse/CInstMouseDragAcu.h"
#include "tests/components/gui/MouseTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr std::initializer_list<int> kAcuInputs = {ctMouse, ctFloat, ctFloat, ctFloat, ctFloat, ctInt};
constexpr std::initializer_list<int> kAcuOutputs = {ctFloat, ctTrigger, ctTrigger, ctTrigger, ctBoolean};

// The source numbers follow kAcuInputs: input 0 is the mouse, 1 and 2 the limits, 3 the
// multiplier, 4 the set value and 5 the mode. The pointer is declared before the bench, so it is
// there first and goes last.
struct AcuBench {
    AcuBench(float minimum, float maximum, float multiplier, int mode = 0)
    {
        drag = b.OnPanel<CInstMouseDragAcuX>(110, kAcuInputs, kAcuOutputs);
        this->minimum = b.Source(drag, 1, minimum);
        this->maximum = b.Source(drag, 2, maximum);
        this->multiplier = b.Source(drag, 3, multiplier);
        set = b.Source(drag, 4);
        b.Source(drag, 5, float(mode));
    }
    float Value() { return drag->R2L_GetFloat(drag->NextTriggerId(), 0); }
    void SetValue(float value)
    {
        // Changing the number alone tells the drag nothing; the trigger on input 4 makes it take
        // the value, and needs a fresh call id to be heard.
        set->number = value;
        drag->L2R_TriggerId(drag->NextTriggerId(), 4);
    }

    RecordingPointer pointer;
    MouseBench b;
    CInstMouseDragAcuX* drag = nullptr;
    CTestValueSource* minimum = nullptr;
    CTestValueSource* maximum = nullptr;
    CTestValueSource* multiplier = nullptr;
    CTestValueSource* set = nullptr;
};

TEST(AccumulatingDrag, TheValueIsTheBasePlusTheClampedOffsetFromTheStart)
{
    struct Step {
        float x;
        float value;
    };
    AcuBench a(0, 1, 0.01f);
    a.SetValue(0.5f);
    a.b.Send(mouseLDown, 10, 0);
    // The base is 0.5 and the press is at 10, so 30 gives 0.5 + 20 * 0.01 = 0.7. At 110 the sum
    // 1.5 is held to 1, and going back to 90 still gives 1.3, held to 1: movement past a limit is
    // not forgotten.
    for (const Step s : {Step{30, 0.7f}, Step{110, 1.0f}, Step{90, 1.0f}, Step{10, 0.5f}}) {
        EXPECT_TRUE(a.b.Send(mouseMoveCaptured, s.x, 0).claimed);
        EXPECT_FLOAT_EQ(a.Value(), s.value) << "at " << s.x;
    }
    a.b.Send(mouseLUpCaptured, 10, 0);
    EXPECT_EQ(a.b.bench.Synth().GetMouseCaptureHolder(), nullptr);
}

// With limits 5 and 1 the result is as if the maximum were applied first and the minimum last: 9
// becomes 1, then 5.
TEST(AccumulatingDrag, AMinimumAboveTheMaximumWinsOnEveryMoveAndSet)
{
    AcuBench a(5, 1, 1);
    a.b.Send(mouseLDown, 0, 0);
    for (float x : {-10.0f, 0.0f, 3.0f, 40.0f}) {
        a.b.Send(mouseMoveCaptured, x, 0);
        EXPECT_EQ(a.Value(), 5.0f);
    }
    a.b.Send(mouseLUpCaptured, 0, 0);
    for (float v : {-3.0f, 2.0f, 9.0f}) {
        a.SetValue(v);
        EXPECT_EQ(a.Value(), 5.0f);
    }
}

TEST(AccumulatingDrag, PointerModesHideShowAndWrapAsAsked)
{
    struct Case {
        int mode;
        int pointerX;    // where the pointer is at the second move
        bool wraps;
    };
    // Mode 0 leaves the pointer alone, mode 1 hides it and wraps it near a screen edge, mode 2
    // hides it without wrapping. 1914 and 1916 sit on either side of the wrapping limit.
    const Case cases[] = {{1, 1916, true}, {1, 0, true}, {1, 1914, false}, {2, 1916, false}, {0, 1916, false}};
    for (const Case& c : cases) {
        AcuBench a(-100, 100, 1, c.mode);
        a.pointer.x = 500;
        a.pointer.y = 300;
        a.b.Send(mouseLDown, 10, 0);
        EXPECT_EQ(a.pointer.showCount, c.mode == 0 ? 0 : -1);
        a.b.Send(mouseMoveCaptured, 12, 0);
        a.pointer.x = c.pointerX;
        a.b.Send(mouseMoveCaptured, 14, 0);
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", pointer at " << c.pointerX);
        EXPECT_EQ(a.pointer.warps.size(), c.wraps ? 1u : 0u);
        // After a wrap the next event comes at the start again and the value goes on.
        a.b.Send(mouseMoveCaptured, c.wraps ? 11.0f : 15.0f, 0);
        // The moves to 12 and 14 add 4 to the press at 10. After a wrap, 11 is 1 past the start
        // and makes 5; without one, 15 - 10 gives the same 5.
        EXPECT_EQ(a.Value(), 5.0f);
        // Forgets the wrap, so that only the warp made by the release is counted: mode 1 makes
        // one, the others none.
        a.pointer.warps.clear();
        a.b.Send(mouseLUpCaptured, 11, 0);
        EXPECT_EQ(a.pointer.showCount, 0);
        EXPECT_EQ(a.pointer.warps.size(), c.mode == 1 ? 1u : 0u);
    }
}

TEST(AccumulatingDrag, ASetWithACallIdSeenOnAnotherInputIsIgnored)
{
    AcuBench a(0, 10, 1);
    a.set->number = 7;
    const CallId id = a.drag->NextTriggerId();
    // The first call marks the id as seen, so the same id on the set input is dropped and 7 is not
    // taken until a new id brings it.
    a.drag->L2R_TriggerId(id, 1);
    a.drag->L2R_TriggerId(id, 4);
    EXPECT_EQ(a.Value(), 0.0f);
    a.drag->L2R_TriggerId(a.drag->NextTriggerId(), 4);
    EXPECT_EQ(a.Value(), 7.0f);
}

TEST(AccumulatingDrag, BeforeChangeFiresWhileTheValueIsStillTheOldOne)
{
    AcuBench a(0, 100, 1);
    CTriggerLog* log = a.b.Log(a.drag, 4);
    // Reads the value at the moment each logged output fires, which shows whether the trigger came
    // before or after the change.
    log->watch = [&] { return a.Value(); };
    a.b.Send(mouseLDown, 0, 0);
    log->inputs.clear();
    log->seen.clear();
    a.b.Send(mouseMoveCaptured, 3, 0);
    // Output 1 fires first and still sees 0; the value output and output 2 follow and see 3.
    EXPECT_EQ(log->inputs, (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(log->seen, (std::vector<float>{0, 3, 3}));
}

TEST(AccumulatingDrag, AChangedMultiplierCarriesOnFromTheLastCoordinate)
{
    AcuBench a(-100, 100, 1);
    a.b.Send(mouseLDown, 0, 0);
    a.b.Send(mouseMoveCaptured, 10, 0);
    a.multiplier->number = 2;
    a.b.Send(mouseMoveCaptured, 11, 0);
    // Applying the new multiplier to the whole way from the start would give 22 instead.
    EXPECT_EQ(a.Value(), 12.0f); // 10, then 1 unit at the new multiplier
}

TEST(AccumulatingDrag, ARemovedDragLetsItsCaptureGoAndShowsThePointer)
{
    AcuBench a(0, 1, 1, 2);
    a.b.Send(mouseLDown, 0, 0);
    ASSERT_EQ(a.b.bench.Synth().GetMouseCaptureHolder(), a.drag);
    // Removed in the middle of a drag, with no release to come, so the removal itself must undo
    // the capture and the hidden pointer.
    a.drag->OnRemove();
    EXPECT_EQ(a.b.bench.Synth().GetMouseCaptureHolder(), nullptr);
    EXPECT_EQ(a.pointer.showCount, 0);
    EXPECT_FALSE(a.b.Send(mouseMoveCaptured, 5, 0).claimed); // the road lost its mark
}

TEST(AccumulatingDrag, StoredValuesRoundTripByteExactAndLoadUnclamped)
{
    struct Case {
        std::vector<BYTE> bytes;
        int typeId;
    };
    const float big = 1234.5f;
    std::vector<BYTE> one(sizeof big);
    std::memcpy(one.data(), &big, sizeof big);
    std::vector<BYTE> two = one;
    // The second value is the first one's bytes reversed, so the two differ and a swap of X and Y
    // on saving would show.
    two.insert(two.end(), one.rbegin(), one.rend());
    for (const Case& c : {Case{one, 110}, Case{one, 108}, Case{two, 111}}) {
        MouseBench b;
        // The casts give the three branches one common type, which the conditional operator needs.
        CInst* drag = c.typeId == 111 ? static_cast<CInst*>(b.Make<CInstMouseDragAcuXY>(111, {}, {ctFloat, ctFloat}))
                      : c.typeId == 110 ? static_cast<CInst*>(b.Make<CInstMouseDragAcuX>(110, {}, {ctFloat}))
                                        : static_cast<CInst*>(b.Make<CInstMouseDragAcuY>(108, {}, {ctFloat}));
        LoadBody(*drag, c.bytes, 157);
        EXPECT_EQ(drag->R2L_GetFloat(1, 0), big);
        EXPECT_EQ(SaveBody(*drag), c.bytes);
        const std::vector<BYTE> shorter(c.bytes.begin(), c.bytes.end() - 1);
        // One byte short must throw, not load a partial value.
        EXPECT_ANY_THROW(LoadBody(*drag, shorter, 157));
    }
}

TEST(DragComponents, AFollowerBesideACapturingDragDoesNotArm)
{
    RecordingPointer pointer;
    MouseBench b;
    auto* follower = b.OnPanel<CInstMouseDragAbs>(102, {ctMouse}, {ctFloat, ctFloat});
    auto* drag = b.OnPanel<CInstMouseDrag>(55, {ctMouse, ctInt}, {ctFloat, ctFloat, ctBoolean, ctTrigger});
    CTriggerLog* followerLog = b.Log(follower, 2);
    b.Send(mouseLDown, 1, 1);
    EXPECT_EQ(b.bench.Synth().GetMouseCaptureHolder(), drag);
    EXPECT_TRUE(drag->R2L_GetBoolean(1, 2));
    b.Send(mouseMoveCaptured, 4, 5);
    // The Y output gives the coordinate 5 itself, not the offset 4 from the press at 1.
    EXPECT_EQ(drag->R2L_GetFloat(1, 1), 5.0f);
    EXPECT_TRUE(followerLog->inputs.empty());
    b.Send(mouseLUpCaptured, 4, 5);
    EXPECT_FALSE(drag->R2L_GetBoolean(1, 2));
}

} // namespace
