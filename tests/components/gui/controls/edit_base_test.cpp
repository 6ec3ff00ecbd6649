// The edit base through the edit component: the box's size and hit area, the typing
// window it opens over the box (where, with what), every typed change reaching the
// component, the one commit record the schematic window gets at the end, undo states,
// the stored part by file version and the repaint that waits for the UI thread.
#include "components/gui/controls/CEditBaseStateData.h"
#include "components/gui/controls/CInstAllEdit.h"
#include "engine/events/DeferredRedraw.h"
#include "engine/modules/ISchematicControlParent.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/protocol/EditNotifyRecord.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "engine/synth/CEngineRegistry.h"
#include "tests/components/gui/controls/EditBench.h"
#include "tests/components/gui/controls/EditWindowFakes.h"
#include "tests/platform/window/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Hands out the parent for a view that is not null, so a test takes the typing window away by
// clearing the synth's view.
class ParentViewServices : public SchematicViewServices {
public:
    explicit ParentViewServices(ISchematicControlParent* parent) : m_parent(parent) {}
    ISchematicControlParent* GetControlParent(CSchematicWnd* view) override { return view ? m_parent : nullptr; }

private:
    ISchematicControlParent* m_parent;
};

// Holds copies of the record's texts and flags, because the checks run after the notification has
// returned.
struct Commit {
    CInst* component;
    std::string oldText, newText;
    bool tab, clickThrough;
    UINT_PTR id;
    UINT code;
    size_t triggersDuring; // triggers the probe got while the window handled the record
};

class EditBaseTest : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        Open(host, {0, 0, 300, 200});
        parent.host = &host;
        previous = SetSchematicViewServices(&services);
        // The view is the address of a plain int. It serves as a non-null marker for the services
        // above and must not be used as a window.
        bench.Synth().SetView(reinterpret_cast<CSchematicWnd*>(&viewStandIn));
        bench.Top()->SetZoom(8);
        bench.Top()->SetViewOffset(Gdiplus::PointF(4, 10));
        // Plays the schematic window's part: it applies the new text through SetData before it
        // notes the commit. The trigger count is taken after that step and starts from the last
        // call of Edit, so a test compares it with the count just before the end.
        host.handlers[WM_NOTIFY] = [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
            const auto* record = reinterpret_cast<const EditNotifyRecord*>(lParam);
            // What the window's undo step does: the new text applied.
            CEditBaseStateData state(record->newText);
            record->component->SetData(&state);
            commits.push_back({record->component, record->oldText.GetString(), record->newText.GetString(),
                               record->tab, record->clickThrough, wParam, record->header.code,
                               probe ? probe->triggers.size() - triggersBefore : 0});
            return 1;
        };
    }
    void TearDown() override
    {
        // The view is cleared and the earlier services are put back while the fixture still
        // exists; otherwise the global services pointer would outlive the object it points to.
        bench.Synth().SetView(nullptr);
        SetSchematicViewServices(previous);
        HeadlessWindowTest::TearDown();
    }

    CInstAllEdit* Edit(int typeId, int x = 3, int y = 4)
    {
        CInstAllEdit* edit = bench.Edit(typeId, x, y);
        probe = bench.Create<CProbeInst>(kProbe);
        Connect(edit, 0, probe, 0);
        // Taken after the link is made, so that triggers sent by the linking itself are not
        // counted by Triggers.
        triggersBefore = probe->triggers.size();
        return edit;
    }
    size_t Triggers() const { return probe->triggers.size() - triggersBefore; }

    // Calls the mouse event directly, without a position or a hit test, so it shows what a press
    // does once it has reached the component.
    static void Press(CInst* component, int kind = mouseLDown)
    {
        CMouseEvent event;
        event.kind = kind;
        component->SchematicMouseEvent(&event);
    }

    EditBench bench;
    RecordingWnd host;
    FakeControlParent parent;
    ParentViewServices services{&parent};
    SchematicViewServices* previous = nullptr;
    int viewStandIn = 0;
    CProbeInst* probe = nullptr;
    size_t triggersBefore = 0;
    std::vector<Commit> commits;
};

TEST_F(EditBaseTest, TheWindowOpensOverTheBoxLeavingTheSpinnerFree)
{
    // At (3, 4), zoom 8, scrolled by (4, 10): the box is (28, 22, 80, 16) window pixels.
    const struct {
        int typeId;
        float width; // the SetSize argument
        RECT rect;
    } cases[] = {
        {11, 14, {29, 23, 99, 37}},
        {29, 14, {29, 23, 99, 37}},
        {88, 14, {29, 23, 107, 37}}, // the String edit has no spinner
        {11, 6, {29, 23, 35, 37}}, // a box of 2 units
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typeId);
        CInstAllEdit* edit = Edit(c.typeId);
        edit->SetSize(c.width, 4);
        // The cases share one parent, so the log is emptied before each press to make the count
        // below stand for this edit alone.
        parent.log.requests.clear();
        Press(edit);
        ASSERT_EQ(parent.log.requests.size(), 1u);
        const InPanelEditRequest& request = parent.log.requests[0];
        EXPECT_EQ(request.rect.left, c.rect.left);
        EXPECT_EQ(request.rect.top, c.rect.top);
        EXPECT_EQ(request.rect.right, c.rect.right);
        EXPECT_EQ(request.rect.bottom, c.rect.bottom);
        EXPECT_EQ(request.controlId, 1);
        EXPECT_EQ(request.style, DWORD(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL));
        EXPECT_EQ(request.text, edit->GetEditText());
        EXPECT_EQ(request.backColour, COLORREF(0xFFFFFF));
        EXPECT_TRUE(edit->IsEditOpen());
        EXPECT_EQ(Triggers(), 0u); // the first text's change sends nothing
        Press(edit); // a second press while open changes nothing
        Press(edit, mouseRDown);
        EXPECT_EQ(parent.log.requests.size(), 1u);
        // Closes the typing window without a commit, so the next case does not start with one
        // still open.
        edit->AbandonEdit();
    }
}

TEST_F(EditBaseTest, NoWindowWithoutAViewWindow)
{
    CInstAllEdit* edit = Edit(11);
    bench.Synth().SetView(nullptr);
    edit->BeginInPlaceEdit();
    EXPECT_FALSE(edit->IsEditOpen());
    EXPECT_TRUE(parent.log.requests.empty());
    // Whether the component can be edited in place does not depend on a window being there;
    // opening one simply does nothing without a view.
    EXPECT_TRUE(edit->HasInPlaceEdit());
}

TEST_F(EditBaseTest, EachEndHandsOneCommitWithBothTextsAndFlags)
{
    // The record carries the text as typed, while the component shows its value: "2*3" is handed
    // over and 6 is shown. The half-typed "2*" does not parse and holds 0, but still sends its
    // trigger. Esc counts two triggers, one for "9" and one for the saved text put back.
    const struct {
        const char* name;
        std::vector<const char*> typed;
        bool tab, clickThrough, escape;
        std::string oldText, newText, shown;
        size_t triggersWhileTyping;
    } cases[] = {
        {"Enter", {"2*", "2*3"}, false, false, false, "0", "2*3", "6", 2},
        {"Tab", {"1.5"}, true, false, false, "0", "1.5", "1.5", 1},
        {"a click outside", {"7"}, false, true, false, "0", "7", "7", 1},
        {"Esc restores the text", {"9"}, false, false, true, "0", "0", "0", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        commits.clear();
        parent.log = {};
        CInstAllEdit* edit = Edit(11);
        edit->BeginEdit();
        ASSERT_NE(parent.last, nullptr);
        for (const char* text : c.typed)
            parent.last->Type(text);
        if (c.escape)
            parent.last->Type("0"); // the window puts the saved text back
        EXPECT_EQ(Triggers(), c.triggersWhileTyping); // downstream follows every keystroke
        const size_t beforeEnd = Triggers();
        parent.last->End(c.tab, c.clickThrough);
        ASSERT_EQ(commits.size(), 1u);
        EXPECT_EQ(commits[0].component, edit);
        EXPECT_EQ(commits[0].oldText, c.oldText);
        EXPECT_EQ(commits[0].newText, c.newText);
        EXPECT_EQ(commits[0].tab, c.tab);
        EXPECT_EQ(commits[0].clickThrough, c.clickThrough);
        EXPECT_EQ(commits[0].id, kEditCommitNotify);
        EXPECT_EQ(commits[0].code, kEditCommitCode);
        // The typed changes have already sent the value downstream, so applying the same text
        // during the commit must not send it again. Outside a commit, SetData does send a trigger,
        // as the undo test below shows.
        EXPECT_EQ(commits[0].triggersDuring, beforeEnd); // the window's own step sends nothing
        EXPECT_EQ(std::string(edit->GetEditText().GetString()), c.shown);
        // The window's end reached it with both flags, and its own second end did nothing.
        ASSERT_EQ(parent.log.endFlags.size(), 1u);
        EXPECT_EQ(parent.log.endFlags[0], std::make_pair(c.tab, c.clickThrough));
        EXPECT_FALSE(edit->IsEditOpen());
    }
}

TEST_F(EditBaseTest, AComponentRemovedOrDestroyedWithItsEditOpenEndsItWithoutACommit)
{
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "removed");
        parent.log = {};
        CInstAllEdit* edit = Edit(88);
        edit->BeginEdit();
        parent.last->Type("half typed");
        if (destroy) {
            // Taken out of its module first, so the module no longer holds a pointer to the edit
            // that is deleted here.
            bench.Top()->GetContents().RemoveComponent(edit);
            edit->OnRemove();
            delete edit;
        } else {
            edit->OnRemove();
            EXPECT_FALSE(edit->IsEditOpen());
        }
        EXPECT_EQ(parent.log.ends, 1);
        EXPECT_TRUE(commits.empty());
    }
}

TEST_F(EditBaseTest, UndoStatesCarryTheTextAndApplyIt)
{
    CInstAllEdit* edit = Edit(29);
    // The caller owns the state that GetData returns, hence the unique_ptr.
    std::unique_ptr<CStateData> state(edit->GetData());
    auto* text = dynamic_cast<CEditBaseStateData*>(state.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), CString("0"));
    // A state keeps the text as it was given, not its value: applying "40+2" makes the edit show
    // 42, and the clone still holds "40+2".
    CEditBaseStateData applied("40+2");
    edit->SetData(&applied);
    EXPECT_EQ(edit->GetEditText(), CString("42"));
    EXPECT_EQ(edit->R2L_GetInt(edit->NextTriggerId(), 0), 42);
    EXPECT_EQ(Triggers(), 1u);
    // A null state is ignored: the text is not applied and no trigger goes out, so the count stays
    // at 1.
    edit->SetData(nullptr);
    EXPECT_EQ(Triggers(), 1u);
    std::unique_ptr<CStateData> copy = applied.Clone();
    EXPECT_EQ(dynamic_cast<CEditBaseStateData&>(*copy).GetText(), CString("40+2"));
}

TEST_F(EditBaseTest, TheBoxKeepsAtLeastOneUnitAndItsOutputAtTheRightEdge)
{
    // The box is 4 units narrower than the size, with a floor of 1, and the output sits 2 units
    // beyond the box width, cut to a whole unit: 9.5 gives a box of 5.5 and an output at 7.5,
    // stored as 7. NaN needs care because comparing it with 1 is false either way, so it has to
    // end at the floor too.
    const struct {
        float size, width;
        int16_t outputX;
    } cases[] = {
        {14, 10, 12},
        {4, 1, 3},
        {2, 1, 3},
        {9.5f, 5.5f, 7},
        {std::numeric_limits<float>::quiet_NaN(), 1, 3},
        {-std::numeric_limits<float>::infinity(), 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        CInstAllEdit* edit = Edit(88);
        edit->SetSize(c.size, 4);
        EXPECT_EQ(edit->GetBoxWidth(), c.width);
        EXPECT_EQ(edit->GetOutputConnector(0)->GetXOffset(), c.outputX);
        Gdiplus::RectF bounds;
        edit->GetBoundingRect(&bounds, 8);
        // The outer bounds add back the 4 units around the box and scale by the zoom of 8, so a
        // box of 10 units gives 112 and the smallest box 40.
        EXPECT_EQ(bounds.Width, (c.width + 4) * 8);
        EXPECT_EQ(bounds.Height, 32.0f);
    }
}

TEST_F(EditBaseTest, ThePointerIsOverTheBoxOnlyInsideIt)
{
    CInstAllEdit* edit = Edit(88); // at (3, 4), box (1, 0, 10, 2)
    // In schematic units the box runs from x = 3 + 1 = 4 up to 14 and from y = 4 up to 6. The left
    // and top edges belong to it, the right and bottom ones do not, so two boxes side by side
    // would not both claim a point on their shared edge.
    const struct {
        float x, y;
        bool inside;
    } cases[] = {
        {4, 4, true}, {13.9f, 5.9f, true}, {3.9f, 4, false}, {14, 4, false}, {4, 6, false}, {4, 3.9f, false},
    };
    for (const auto& c : cases) {
        Gdiplus::PointF point(c.x, c.y);
        PanelHitInfo* hit = edit->SchematicHitTest(&point);
        EXPECT_EQ(hit != nullptr, c.inside) << c.x << "," << c.y;
        if (hit) {
            EXPECT_EQ(hit->item, 1);
        }
    }
}

TEST_F(EditBaseTest, ARepaintWhileRedrawsAreDeferredWaitsForTheUiTickOnce)
{
    CEngineRegistry& registry = *bench.Synth().GetLibraryRegistry();
    bench.Synth().SetViewedModule(bench.Top());
    CInstAllEdit* edit = Edit(11);
    auto* source = bench.Create<CValueInst>(kFloatSource);
    Connect(source, 0, edit, 0);
    // Taken after the source is linked, so requests queued by the setup do not count.
    const int queuedBefore = registry.GetQueuedUiRequestCount();
    {
        // Both triggers ask for a repaint inside the scope, but one request is queued, because the
        // edit remembers that one is waiting. Leaving the scope does not run it; it stays queued
        // until the registry services its requests.
        DeferredRedrawScope deferred;
        edit->L2R_TriggerId(edit->NextTriggerId(), 0);
        edit->L2R_TriggerId(edit->NextTriggerId(), 0);
    }
    EXPECT_TRUE(edit->IsRedrawQueued());
    EXPECT_EQ(registry.GetQueuedUiRequestCount(), queuedBefore + 1);
    registry.ServiceUiRequests();
    EXPECT_FALSE(edit->IsRedrawQueued());
    EXPECT_EQ(registry.GetQueuedUiRequestCount(), queuedBefore);

    // Removed while its repaint waits: the request goes with it.
    {
        DeferredRedrawScope deferred;
        edit->L2R_TriggerId(edit->NextTriggerId(), 0);
    }
    EXPECT_EQ(registry.GetQueuedUiRequestCount(), queuedBefore + 1);
    // The request has to leave the queue together with the component, or a later service would
    // reach an edit that has been removed.
    edit->OnRemove();
    EXPECT_EQ(registry.GetQueuedUiRequestCount(), queuedBefore);
    EXPECT_FALSE(edit->IsRedrawQueued());
}

} // namespace
