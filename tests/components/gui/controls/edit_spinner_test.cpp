// The Float and Int edits' spinner: the step a drag takes by its horizontal distance and
// the Ctrl and Shift keys, the value a drag gives, where the spinner is hit; the Boolean
// edit's toggle.
#include "components/gui/controls/CInstAllEdit.h"
#include "engine/protocol/CMouseEvent.h"
#include "platform/win/KeyState.h"
#include "tests/components/gui/controls/EditBench.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// With Ctrl a Float's step is a power of ten, one decade for every 4 units of dx, held between
// 1e-6 and 100000: dx 8 gives 100, 3.9 still gives 1 and -40 stops at 1e-6. Without Ctrl it is dx
// itself to the right and 1/|dx| to the left, so -10 gives 0.1. An Int takes the decades with or
// without Ctrl, and its leftward cases stay at 1.
TEST(EditSpinnerTest, TheStepFollowsTheHorizontalDistanceAndCtrl)
{
    const struct {
        bool isFloat, ctrl;
        float dx, dy;
        // 0 means the drag changes nothing: a dy of 1 or -1 is still too short, even where dx and
        // Ctrl would give 100.
        double step;
    } cases[] = {
        {true, false, 0, -3, 0},     {true, true, 0, -3, 1},        {true, true, 8, -3, 100},
        {true, true, 3.9f, -3, 1},   {true, true, 40, -3, 100000},  {true, true, -8, -3, 0.01},
        {true, true, -40, -3, 1e-6}, {true, false, 2.5f, -3, 2.5},  {true, false, -10, -3, 0.1},
        {true, true, 8, 1, 0},       {true, true, 8, -1, 0},        {false, false, 0, 3, 1},
        {false, false, -5, 3, 1},    {false, false, 4, 3, 10},      {false, false, 100, 3, 100000},
        {false, true, 8, 3, 100},    {false, true, -8, 3, 1},       {false, false, 0, 0.5f, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(CInstAllEdit::SpinnerStep(c.isFloat, c.ctrl, c.dx, c.dy), c.step)
            << c.isFloat << c.ctrl << " " << c.dx << "," << c.dy;
}

class EditSpinner : public ::testing::Test {
protected:
    EditSpinner()
    {
        bench.Top()->SetZoom(8);
        // The lambda reads held at each query, so a test changes the keys just by assigning the
        // set. 0x8000 is the bit Windows sets for a key that is down.
        previous = SetKeyStateProvider([this](int vk, KeyStateQuery) -> SHORT {
            return held.count(vk) ? SHORT(0x8000) : SHORT(0);
        });
    }
    // The provider captured this, so it must be replaced before held is destroyed; the destructor
    // body runs ahead of the members' own destruction.
    ~EditSpinner() override { SetKeyStateProvider(previous); }

    static void Send(CInst* edit, int kind, float x, float y)
    {
        CMouseEvent event;
        event.kind = kind;
        event.x = x;
        event.y = y;
        edit->SchematicMouseEvent(&event);
    }

    EditBench bench;
    std::set<int> held;
    KeyStateProvider previous;
};

// Moves in grid units at zoom 8: one unit is one step of 8 pixels. The spinner of an edit
// at (0, 0) with the box 10 wide is 10 <= x < 11, 0 <= y < 2.
TEST_F(EditSpinner, ADragChangesTheValueByWholeStepsOfEightPixels)
{
    // Offsets count from the press at (10.5, 1), not from the move before. In the Shift case the
    // step of 100 is kept and 3 units up give 0 + 3 * 100 = 300, not 200 + 300.
    struct Move {
        float dx, dy;
        std::set<int> keys;
    };
    const struct {
        const char* name;
        int typeId;
        const char* start;
        std::vector<Move> moves;
        // The last case asks for 2147483000 + 100 * 100000 = 2157483000, beyond the int maximum of
        // 2147483647, and shows the smallest int instead.
        const char* shown;
    } cases[] = {
        {"Int up by 3 adds 3", 29, "10", {{0, -3, {}}}, "13"},
        {"Int down by 3 subtracts 2", 29, "10", {{0, 3, {}}}, "8"},
        {"Int within one step keeps", 29, "10", {{0, -1, {}}}, "10"},
        {"Float straight up keeps", 11, "1.5", {{0, -3, {}}}, "1.5"},
        {"Float with Ctrl: 1 a step", 11, "1.5", {{0, -3, {VK_CONTROL}}}, "4.5"},
        {"Ctrl 64 pixels right: steps of 100", 11, "0", {{8, -2, {VK_CONTROL}}}, "200"},
        {"Shift keeps the last step", 11, "0", {{8, -2, {VK_CONTROL}}, {0, -3, {VK_SHIFT}}}, "300"},
        {"Shift right after the press: step 0", 11, "5", {{8, -2, {VK_SHIFT, VK_CONTROL}}}, "5"},
        {"Int far out is the indefinite value", 29, "2147483000", {{100, -100, {VK_CONTROL}}}, "-2147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CInstAllEdit* edit = bench.Edit(c.typeId);
        edit->SetEditText(c.start);
        edit->CommitEditText();
        // Keys left from the previous case would otherwise still be down at this press.
        held.clear();
        Send(edit, mouseLDown, 10.5f, 1.0f);
        ASSERT_TRUE(edit->IsDragging());
        for (const Move& move : c.moves) {
            held = move.keys;
            Send(edit, mouseMoveCaptured, 10.5f + move.dx, 1.0f + move.dy);
        }
        const Move& last = c.moves.back();
        // The release repeats the last position with the same keys held, so it must leave the
        // value where the last move put it.
        Send(edit, mouseLUpCaptured, 10.5f + last.dx, 1.0f + last.dy);
        EXPECT_FALSE(edit->IsDragging());
        EXPECT_EQ(std::string(edit->GetEditText().GetString()), c.shown);
    }
}

// Item 0 is the spinner and 1 the box. The strip from 10 to 11 belongs to the box of a String edit
// (88), and x = 11 is already outside for both kinds.
TEST_F(EditSpinner, OnlyFloatAndIntEditsHaveASpinner)
{
    const struct {
        int typeId;
        float x;
        int item; // -1: no hit
    } cases[] = {
        {11, 10.5f, 0}, {29, 10.0f, 0}, {11, 9.9f, 1}, {11, 11.0f, -1}, {88, 10.5f, 1}, {88, 11.0f, -1},
    };
    for (const auto& c : cases) {
        CInstAllEdit* edit = bench.Edit(c.typeId);
        Gdiplus::PointF point(c.x, 1.0f);
        PanelHitInfo* hit = edit->SchematicHitTest(&point);
        EXPECT_EQ(hit ? hit->item : -1, c.item) << c.typeId << " at " << c.x;
    }
}

TEST_F(EditSpinner, ABooleanTogglesOnAPressAndFiresEachTime)
{
    CInstAllEdit* edit = bench.Edit(406);
    auto* probe = bench.Create<CProbeInst>(kProbe);
    Connect(edit, 0, probe, 0);
    // Counted after linking, so a trigger sent by the linking itself would not matter.
    const size_t before = probe->triggers.size();
    Send(edit, mouseLDown, 2, 1);
    EXPECT_EQ(edit->GetEditText(), CString("True"));
    EXPECT_TRUE(edit->R2L_GetBoolean(edit->NextTriggerId(), 0));
    // A plain move between the presses must neither toggle nor fire: the total below is exactly
    // two, one for each press.
    Send(edit, mouseMove, 2, 1);
    Send(edit, mouseLDown, 2, 1);
    EXPECT_EQ(edit->GetEditText(), CString("False"));
    EXPECT_EQ(probe->triggers.size(), before + 2);
}

} // namespace
