// The schematic window's side of the toolbox, with a toolbox that notes what it is asked:
// attaching on both sides and detaching at the window's end, items inserted as one undo
// step in a row, the types placed reported back, the readouts and module files the toolbox
// supplies, the menu commands it runs, the focus and the selection view, and the picture a
// module moved over the item list shows there.
#include "tests/editor/FakeToolboxItems.h"
#include "platform/win/KeyState.h"
#include "tests/view/SchematicEditorFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the window asks of the pictures the toolbox makes for it.
struct DragImageLog {
    // Separate counts, so a test can tell a picture that was ended from one that was also freed.
    int made = 0, destroyed = 0, ended = 0;
    int width = 0, height = 0, inked = 0; // of the picture set; inked: pixels not clear
    CWnd* target = nullptr;
    // -1 marks a point that was never set.
    POINT hotSpot{-1, -1}, begunAt{-1, -1};
    std::vector<POINT> moves;
    std::vector<bool> shows;
};

// Writes each call into a log it does not own. The log must outlive the picture, because even the
// destructor counts there, and tests read it after the window has let the picture go.
class RecordingDragImage : public IToolboxDragImage {
public:
    explicit RecordingDragImage(DragImageLog& log) : m_log(log) { ++m_log.made; }
    ~RecordingDragImage() override { ++m_log.destroyed; }
    void SetImage(Gdiplus::Bitmap& bitmap) override
    {
        // The size is overwritten by each picture, but the inked count adds up, so it belongs to
        // one picture only while a single one has been set.
        m_log.width = int(bitmap.GetWidth());
        m_log.height = int(bitmap.GetHeight());
        for (int y = 0; y < m_log.height; ++y)
            for (int x = 0; x < m_log.width; ++x) {
                Gdiplus::Color c;
                bitmap.GetPixel(x, y, &c);
                m_log.inked += c.GetAlpha() != 0;
            }
    }
    bool BeginDrag(CWnd* target, POINT hotSpot, POINT point) override
    {
        m_log.target = target;
        m_log.hotSpot = hotSpot;
        m_log.begunAt = point;
        return true;
    }
    void DragMove(POINT point) override { m_log.moves.push_back(point); }
    void ShowDragImage(bool show) override { m_log.shows.push_back(show); }
    void EndDrag() override { ++m_log.ended; }

private:
    DragImageLog& m_log;
};

// Plays the toolbox's side of the contract: it keeps the attachment in step with the window and
// notes the other requests, answering them from fields the tests fill in.
class NotingToolbox : public ISchematicToolbox {
public:
    void AttachSchematic(IToolboxTarget* target) override
    {
        // Noted before the early return, so a call that changes nothing is counted too.
        attachCalls.push_back(target);
        // The window and the toolbox call each other when they attach. This return ends the
        // exchange when the call comes back with the target already held.
        if (target == attached)
            return;
        IToolboxTarget* previous = attached;
        // Stored before either side is called, so a call that comes back in from SetToolbox
        // already finds the new target. The old target is released first, then the new one is
        // told.
        attached = target;
        if (previous)
            previous->SetToolbox(nullptr);
        if (target)
            target->SetToolbox(this);
    }
    IToolboxPlaceable* FindItemByName(const CString& name) const override
    {
        // The name is noted even when nothing is found, so tests can see what was asked for as
        // well as what was returned.
        asked.push_back(std::string(name.GetString()));
        const auto it = byName.find(std::string(name.GetString()));
        return it == byName.end() ? nullptr : it->second;
    }
    void SelectItemOfType(int typeId) override { selectedTypes.push_back(typeId); }
    void AddTypeToRecent(int typeId) override { recentTypes.push_back(typeId); }
    bool RunItemCommand(int commandId) override
    {
        // Every id is noted, but only 64000 to 64199 are answered as the toolbox's own.
        commands.push_back(commandId);
        return commandId >= 64000 && commandId < 64200;
    }
    std::vector<CString> GetRecentNames() const override { return {}; }
    std::vector<CString> GetFavouriteNames() const override { return {}; }
    void SetSelectionItems(const std::vector<CInstHandle>& handles) override { shown = handles; }
    void ClearSelectionItems() override { shown.clear(); }
    // There is no separate flag: a view without items counts as hidden.
    bool IsShowingSelectionItems() const override { return !shown.empty(); }
    void Refresh() override { ++refreshes; }
    void AddModulesFromSelection(const std::vector<CInstHandle>&) override {}
    void RepaintPane() override { ++repaints; }
    // The item list is modelled as everything from one screen x to the right. The default limit is
    // the largest int, which keeps it out of reach until a test lowers it.
    bool IsOverItemsWindow(POINT screen) const override { return screen.x >= itemsFromX; }
    std::unique_ptr<IToolboxDragImage> CreateDragImage() const override
    {
        // The caller owns the picture; all pictures made by one toolbox share its log.
        return std::make_unique<RecordingDragImage>(image);
    }
    std::unique_ptr<IToolboxModuleEntry> ReadModuleFile(const CString& path) const override
    {
        // Any other path gives null, as for a file that yields no module.
        if (path != "good.module")
            return nullptr;
        return std::make_unique<FakeModuleEntry>(980);
    }

    IToolboxTarget* attached = nullptr;
    std::vector<IToolboxTarget*> attachCalls;
    std::map<std::string, IToolboxPlaceable*> byName;
    // Mutable because the lookup that notes into it is const; the picture log below is mutable for
    // the same reason.
    mutable std::vector<std::string> asked;
    std::vector<int> selectedTypes, recentTypes, commands;
    std::vector<CInstHandle> shown;
    int refreshes = 0, repaints = 0;
    int itemsFromX = std::numeric_limits<int>::max(); // the item list from this screen x on
    mutable DragImageLog image;
};

class SchematicWindowToolbox : public SchematicEditorTest {
protected:
    void SetUp() override
    {
        SchematicEditorTest::SetUp();
        wnd->SetToolbox(&toolbox);
    }
    void TearDown() override
    {
        // The window must end first. The toolbox is a member of this class and is destroyed before
        // the members of the base, while the window's end still calls the toolbox to detach
        // itself.
        wnd.reset();
        SchematicEditorTest::TearDown();
    }
    std::vector<CInst*> Placed() { return bench.Top()->GetContents().GetComponents(); }
    // The window lies at the screen's origin: client points are screen points.
    void Send(UINT message, int x, int y, WPARAM flags = 0)
    {
        // Packed with y in the high word; the mask keeps a negative x out of it.
        wnd->SendMessage(message, flags, LPARAM((y << 16) | (x & 0xFFFF)));
    }

    NotingToolbox toolbox;
};

TEST_F(SchematicWindowToolbox, BothSidesKnowEachOtherUntilTheWindowEnds)
{
    EXPECT_EQ(toolbox.attached, wnd.get());
    EXPECT_EQ(wnd->GetToolbox(), &toolbox);
    EXPECT_EQ(toolbox.attachCalls.size(), 1u) << "the toolbox's call back changes nothing more";
    // Setting the toolbox it already has must not reach the toolbox again.
    wnd->SetToolbox(&toolbox);
    EXPECT_EQ(toolbox.attachCalls.size(), 1u);

    NotingToolbox other;
    // Attaching from the toolbox's side this time: the window takes the new toolbox and has to
    // make the old one let go.
    other.AttachSchematic(wnd.get());
    EXPECT_EQ(wnd->GetToolbox(), &other);
    EXPECT_EQ(toolbox.attached, nullptr) << "the toolbox the window left lets go of it";
    // This toolbox holds no target any more, so its call must not detach the window from the other
    // one.
    toolbox.AttachSchematic(nullptr);
    EXPECT_EQ(wnd->GetToolbox(), &other);
    // Detaching from the toolbox's side has to clear the window's pointer as well.
    other.AttachSchematic(nullptr);
    EXPECT_EQ(wnd->GetToolbox(), nullptr);

    wnd->SetToolbox(&toolbox);
    // The tear-down resets the window again, which does nothing on a pointer that is already
    // empty.
    wnd.reset();
    EXPECT_EQ(toolbox.attached, nullptr) << "the window's end detaches it";
}

TEST_F(SchematicWindowToolbox, ItemsGoInAsOneUndoStepInARowAndTheirTypesBecomeRecent)
{
    FakeModuleEntry entry(kPlain);
    FakeToolboxItem plain(kPlain, "Plain"), module(&entry, "Filter");
    // The same item given twice is placed twice, as two separate components.
    wnd->InsertItems({&plain, &plain, &module});
    ASSERT_EQ(wnd->performed.size(), 1u);
    EXPECT_EQ(wnd->performed[0].name, "CActionDropItems");
    EXPECT_EQ(wnd->GetUndoStack().GetUndoCount(), 1u);
    const std::vector<CInst*> placed = Placed();
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(CInstHandle(placed[0]).GetRect().X, 6);
    EXPECT_EQ(CInstHandle(placed[0]).GetRect().Y, 6);
    // The row moves on by eight squares for an item four squares wide, from 6 to 14, which leaves
    // four squares between neighbours.
    EXPECT_EQ(CInstHandle(placed[1]).GetRect().X, 14);
    EXPECT_TRUE(CInstHandle(placed[2]).IsModule());
    EXPECT_EQ(Modifier().CopySelection().size(), 3u) << "the new components are the selection";
    // One report for each component placed, so the repeated item appears twice, while the module
    // in third place adds nothing.
    EXPECT_EQ(toolbox.selectedTypes, (std::vector<int>{kPlain, kPlain})) << "modules are no type of the list";
    EXPECT_EQ(toolbox.recentTypes, (std::vector<int>{kPlain, kPlain}));
    // At least one repaint is required; the exact number is left open.
    EXPECT_GE(toolbox.repaints, 1);
    EXPECT_FALSE(wnd->IsActionRunning());

    ASSERT_TRUE(wnd->UndoLast());
    EXPECT_TRUE(Placed().empty()) << "one undo takes all three out";
}

TEST_F(SchematicWindowToolbox, NothingIsInsertedWhereEditingIsNotAllowed)
{
    FakeToolboxItem plain(kPlain, "Plain");
    wnd->SetEditFlag(false);
    wnd->InsertItems({&plain});
    // Editing is allowed again, so the empty list is the only reason the second call inserts
    // nothing.
    wnd->SetEditFlag(true);
    wnd->InsertItems({});
    EXPECT_TRUE(wnd->performed.empty());
    EXPECT_TRUE(Placed().empty());
    EXPECT_EQ(wnd->GetInsertCount(&plain), -1);
}

TEST_F(SchematicWindowToolbox, TheReadoutKindsAreTheToolboxsModulesByName)
{
    FakeModuleEntry entry(kPlain);
    FakeToolboxItem readout(&entry, "Mono Readout");
    // The only name this toolbox knows. For the other kinds the lookup returns null, and no
    // component may come of it.
    toolbox.byName["Mono Readout"] = &readout;
    const float z = 8;
    struct Case {
        int kind;
        const char* name;
        bool made;
    };
    // Two kinds share one name; the table lists the exact name the window must ask for, once per
    // kind.
    const Case cases[] = {
        {-39, "Mono Readout", true}, {-6, "Mono Readout", true},     {-16, "Display Window", false},
        {-9, "Trigger Counter", false}, {-5, "Poly Readout", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        toolbox.asked.clear();
        entry.asked.clear();
        // The point is (40, 48) in pixels, grid (5, 6). The entry must be asked for (48, 40),
        // since the window shifts the new module by one square right and one up.
        CInst* made = wnd->CreateComponentForKind(POINT{LONG(5 * z), LONG(6 * z)}, c.kind);
        EXPECT_EQ(toolbox.asked, std::vector<std::string>{c.name});
        EXPECT_EQ(made != nullptr, c.made);
        // Without an item the entry is never asked, so there is no position to check.
        if (!c.made)
            continue;
        ASSERT_EQ(entry.asked.size(), 1u);
        EXPECT_FLOAT_EQ(entry.asked[0].x, 6 * z) << "one grid square right";
        EXPECT_FLOAT_EQ(entry.asked[0].y, 5 * z) << "and one up";
    }
    toolbox.asked.clear();
    EXPECT_EQ(wnd->CreateComponentForKind(POINT{40, 48}, -1), nullptr);
    EXPECT_TRUE(toolbox.asked.empty()) << "a kind without a readout asks for none";
}

TEST_F(SchematicWindowToolbox, AModuleFileBecomesAModuleAtThePoint)
{
    // At 8 pixels a square, x 80 becomes grid 10.
    const CInstHandle made = wnd->CreateModuleFromFile(POINT{80, 40}, "good.module");
    ASSERT_FALSE(made.IsEmpty());
    EXPECT_TRUE(made.IsModule());
    EXPECT_FLOAT_EQ(made.Get()->GetX(), 10);
    EXPECT_TRUE(wnd->CreateModuleFromFile(POINT{80, 40}, "bad.module").IsEmpty());
    // With the toolbox gone, a file that could be read a moment ago yields an empty handle too.
    toolbox.AttachSchematic(nullptr);
    EXPECT_TRUE(wnd->CreateModuleFromFile(POINT{80, 40}, "good.module").IsEmpty()) << "no toolbox, no entry";
}

TEST_F(SchematicWindowToolbox, RecentAndFavouriteCommandsReachTheToolbox)
{
    // The last id is one the toolbox answers with false, yet it has to arrive: the window passes
    // on the ids without sorting them first.
    for (WPARAM id : {WPARAM(64000), WPARAM(64102), WPARAM(12345)})
        wnd->SendMessage(WM_COMMAND, id, 0);
    EXPECT_EQ(toolbox.commands, (std::vector<int>{64000, 64102, 12345}));
    toolbox.AttachSchematic(nullptr);
    wnd->SendMessage(WM_COMMAND, 64001, 0);
    EXPECT_EQ(toolbox.commands.size(), 3u);
}

TEST_F(SchematicWindowToolbox, CtrlShiftTShowsTheSelectionsKindsThenHidesThemAgain)
{
    CInst* a = bench.Create(kPlain, nullptr, 2, 2);
    CInst* b = bench.Create(kPlain, nullptr, 10, 2);
    CInstCustom* module = bench.MakeModule();
    Modifier().SetSelected(CInstHandle(a), true);
    Modifier().SetSelected(CInstHandle(b), true);
    Modifier().SetSelected(CInstHandle(module), true);
    // Reports Ctrl and Shift as held for as long as it is installed, whatever keys are really
    // down.
    const KeyStateProvider previousKeys = SetKeyStateProvider(
        [](int vk, KeyStateQuery) { return SHORT(vk == VK_CONTROL || vk == VK_SHIFT ? -128 : 0); });
    const auto ctrlShiftT = [&] { wnd->SendMessage(WM_KEYDOWN, 'T', 1); };
    ctrlShiftT();
    // a and b are of the same kind, so only the first stands for it, next to the module.
    EXPECT_EQ(toolbox.shown, (std::vector<CInstHandle>{CInstHandle(a), CInstHandle(module)}));
    EXPECT_EQ(toolbox.refreshes, 1);
    ctrlShiftT();
    EXPECT_TRUE(toolbox.shown.empty()) << "the same selection again: off";
    // With nothing selected the shortcut has no new kinds to show, so it brings back the ones
    // shown last.
    Modifier().ClearSelection(false);
    ctrlShiftT();
    EXPECT_EQ(toolbox.shown.size(), 2u) << "no selection: back on";

    // A component of the view that is deleted is never handed to the toolbox again.
    Modifier().RemoveComponents({CInstHandle(a)});
    // Taken out of the schematic first and deleted after that; from here on the window's
    // remembered view must not use the old pointer.
    CInstHandle(a).DeleteComponent();
    // The view is on at this point, so the first press hides it and the second shows it again. b
    // does not step in for the deleted a: the remembered items are used, not a fresh search.
    ctrlShiftT();
    ctrlShiftT();
    EXPECT_EQ(toolbox.shown, (std::vector<CInstHandle>{CInstHandle(module)}));
    SetKeyStateProvider(previousKeys);
}

} // namespace

namespace {

TEST_F(SchematicWindowToolbox, ADroppedItemGoesInAtTheDropPointOnlyOverTheWindow)
{
    FakeToolboxItem plain(kPlain, "Plain");
    POINT inside{80, 40};
    wnd->ClientToScreen(&inside);
    POINT outside{500, 40};
    wnd->ClientToScreen(&outside);
    // A refused drop returns false and leaves no undo step, as the count of one at the end
    // confirms.
    EXPECT_FALSE(wnd->InsertItemsAt({&plain}, outside));
    EXPECT_TRUE(Placed().empty());
    EXPECT_TRUE(wnd->InsertItemsAt({&plain, &plain}, inside));
    const std::vector<CInst*> placed = Placed();
    ASSERT_EQ(placed.size(), 2u);
    // The drop point (80, 40) is grid (10, 5), and the first item's corner goes exactly there. The
    // second follows eight squares on, at 18.
    EXPECT_EQ(CInstHandle(placed[0]).GetRect().X, 10);
    EXPECT_EQ(CInstHandle(placed[0]).GetRect().Y, 5);
    EXPECT_EQ(CInstHandle(placed[1]).GetRect().X, 18) << "the next four squares right";
    EXPECT_EQ(wnd->GetUndoStack().GetUndoCount(), 1u);
}

TEST_F(SchematicWindowToolbox, TheFocusHandsTheToolboxThisWindowsSelectionView)
{
    CInst* a = bench.Create(kPlain, nullptr, 2, 2);
    Modifier().SetSelected(CInstHandle(a), true);
    const KeyStateProvider previousKeys = SetKeyStateProvider(
        [](int vk, KeyStateQuery) { return SHORT(vk == VK_CONTROL || vk == VK_SHIFT ? -128 : 0); });
    wnd->SendMessage(WM_KEYDOWN, 'T', 1);
    SetKeyStateProvider(previousKeys);
    ASSERT_EQ(toolbox.shown.size(), 1u);
    // With the selection empty, the view that returns with the focus can only come from what the
    // window remembered.
    Modifier().ClearSelection(false);

    // Another window takes the focus, then this one again.
    EditorWnd other;
    // Both windows work on the same engine, but each keeps a selection view of its own.
    other.GetModifier().AttachSynth(&bench.Synth());
    ASSERT_TRUE(other.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}));
    other.SetFocus();
    SyncAndDispatch();
    toolbox.shown.clear(); // as another window's view would have left it
    // Counts are taken just before the focus returns, so the checks cover this one change of
    // focus.
    const int refreshes = toolbox.refreshes, repaints = toolbox.repaints;
    wnd->SetFocus();
    SyncAndDispatch();
    EXPECT_EQ(toolbox.shown, std::vector<CInstHandle>{CInstHandle(a)}) << "the view it showed comes back";
    EXPECT_EQ(toolbox.refreshes, refreshes + 1);
    EXPECT_GT(toolbox.repaints, repaints);

    // With the view off, the focus hands the toolbox an empty one.
    wnd->SendMessage(WM_KEYDOWN, 'T', 1); // no modifiers: not the toggle
    SetKeyStateProvider([](int vk, KeyStateQuery) { return SHORT(vk == VK_CONTROL || vk == VK_SHIFT ? -128 : 0); });
    wnd->SendMessage(WM_KEYDOWN, 'T', 1);
    SetKeyStateProvider(previousKeys);
    EXPECT_TRUE(toolbox.shown.empty());
    // Stands for a view some other window left behind. The focus must clear it, not merely leave
    // the toolbox as it was.
    toolbox.shown = {CInstHandle(a)};
    other.SetFocus();
    SyncAndDispatch();
    wnd->SetFocus();
    SyncAndDispatch();
    EXPECT_TRUE(toolbox.shown.empty());
    other.DestroyWindow();
}

} // namespace

namespace {

TEST_F(SchematicWindowToolbox, AModuleMovedOverTheItemListShowsItsPictureThereAndOnlyThere)
{
    CInstCustom* module = bench.MakeModule();
    module->MoveBy(2, 2);
    const CInstHandle moved(module);
    const Gdiplus::Rect start = moved.GetRect();
    // Screen and client points are the same here, so moves to 160, 170 and 180 lie over the item
    // list.
    toolbox.itemsFromX = 150;
    const int x = start.X * 8 + 12, y = start.Y * 8 + 12;
    Send(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    // Read after the press, which selects the module, and before the first move shifts it, because
    // the hot spot is measured from these bounds.
    const Gdiplus::RectF bounds = Modifier().GetSelectionBoundsEx(false, true, false);
    const Gdiplus::RectF scaled = moved.GetScaledRect(8);
    Send(WM_MOUSEMOVE, x + 20, y, MK_LBUTTON);
    EXPECT_EQ(toolbox.image.made, 0) << "none before the item list";

    Send(WM_MOUSEMOVE, 160, y, MK_LBUTTON);
    Send(WM_MOUSEMOVE, 170, y + 5, MK_LBUTTON);
    // A reference to the toolbox's log, so the checks further down see later changes, even after
    // the picture itself is destroyed.
    const DragImageLog& image = toolbox.image;
    ASSERT_EQ(image.made, 1);
    EXPECT_EQ(wnd->GetToolboxDragImage() != nullptr, true);
    EXPECT_EQ(image.width, int(std::ceil(scaled.Width + 8))) << "the module and one zoom more";
    EXPECT_EQ(image.height, int(std::ceil(scaled.Height + 8)));
    EXPECT_GT(image.inked, 0) << "the module drawn into it";
    EXPECT_EQ(image.target, wnd.get());
    EXPECT_EQ(image.hotSpot.x, std::lround(float(x) - bounds.X)) << "where the press holds the selection";
    EXPECT_EQ(image.hotSpot.y, std::lround(float(y) - bounds.Y));
    EXPECT_EQ(image.begunAt.x, 160);
    // The move that creates the picture also moves it, so two messages over the list give two
    // moves and two calls to show it.
    ASSERT_EQ(image.moves.size(), 2u);
    EXPECT_EQ(image.moves[1].x, 170);
    EXPECT_EQ(image.moves[1].y, y + 5);
    EXPECT_EQ(image.shows, (std::vector<bool>{true, true}));
    EXPECT_EQ(moved.GetRect().X, start.X) << "back at its start over the list";

    // Sixteen pixels from the press are two squares. The distance counts from the press and not
    // from the last point over the list.
    Send(WM_MOUSEMOVE, x + 16, y, MK_LBUTTON);
    EXPECT_EQ(image.shows.back(), false) << "hidden off the list";
    EXPECT_EQ(moved.GetRect().X, start.X + 2) << "and the module follows the pointer again";
    Send(WM_MOUSEMOVE, 180, y, MK_LBUTTON);
    EXPECT_EQ(image.shows.back(), true);
    EXPECT_EQ(image.made, 1) << "the same picture shown again";

    // Released over the list: the module stays at its start, and the picture is ended once before
    // it is freed.
    Send(WM_LBUTTONUP, 180, y);
    EXPECT_EQ(image.ended, 1);
    EXPECT_EQ(image.destroyed, 1) << "the picture goes with the move";
    EXPECT_EQ(wnd->GetToolboxDragImage(), nullptr);
    EXPECT_EQ(moved.GetRect().X, start.X);
}

TEST_F(SchematicWindowToolbox, AMoveOfComponentsThatAreNoModulesShowsNoPicture)
{
    CInst* plain = bench.Make(kPlain, nullptr, 2, 2);
    toolbox.itemsFromX = 150;
    Send(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    // 140 pixels to the right and over the item list, where a module would go back to its start; a
    // plain component keeps following the pointer.
    Send(WM_MOUSEMOVE, 160, 20, MK_LBUTTON);
    Send(WM_LBUTTONUP, 160, 20);
    EXPECT_EQ(toolbox.image.made, 0);
    EXPECT_NE(CInstHandle(plain).GetRect().X, 2) << "it moved as over any canvas";
}

} // namespace
