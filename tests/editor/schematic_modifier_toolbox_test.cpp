// Toolbox items placed through the selection modifier: a module entry or a type made at a
// point, items placed one after another at the running insert position inside the visible
// area, how many of an item the shown module takes, and the selection view's kinds.
#include "base/RunMode.h"
#include "tests/editor/FakeToolboxItems.h"
#include "tests/editor/actions/ActionBench.h"
#include "tests/editor/actions/ActionHelpers.h"
#include "tests/support/ScopedRunMode.h"

namespace {

class ToolboxPlacement : public ActionBench {
protected:
    ToolboxPlacement() { bench.Top()->SetZoom(8); }
};

TEST_F(ToolboxPlacement, AnItemIsItsModuleEntryOrItsType)
{
    FakeModuleEntry entry(kPlain);
    FakeToolboxItem module(&entry, "Filter"), type(kPlain, "Plain");
    EXPECT_TRUE(modifier.CreateComponentAt({80, 40}, nullptr).IsEmpty());

    const CInstHandle made = modifier.CreateComponentAt({-50, 40}, &module);
    ASSERT_FALSE(made.IsEmpty());
    EXPECT_TRUE(made.IsModule());
    ASSERT_EQ(entry.asked.size(), 1u);
    EXPECT_FLOAT_EQ(entry.asked[0].x, 16) << "two grid units from the left edge";
    EXPECT_FLOAT_EQ(entry.asked[0].y, 40);
    EXPECT_FLOAT_EQ(entry.asked[0].zoom, 8);

    const CInstHandle plain = modifier.CreateComponentAt({-50, 40}, &type);
    ASSERT_FALSE(plain.IsEmpty());
    EXPECT_EQ(plain.GetTypeId(), kPlain);
    EXPECT_EQ(plain.GetRect().X, 1) << "one grid unit from the left edge";
    EXPECT_TRUE(modifier.CreateModuleEntryAt({80, 40}, nullptr).IsEmpty());
}

// Items 4 grid squares wide at zoom 8 from the insert position (6, 6): four squares apart,
// a new row 6 squares inside the visible left edge and 10 lower once one would start past
// the right edge, 6 squares inside the top when the row is below the visible area.
TEST_F(ToolboxPlacement, ItemsFollowInARowThatRestartsInsideTheVisibleArea)
{
    FakeToolboxItem type(kPlain, "Plain");
    struct Case {
        const char* what;
        RECT visible;
        Gdiplus::PointF origin;
        std::vector<Gdiplus::Point> expected; // grid units
    };
    const Case cases[] = {
        {"room for all", {0, 0, 400, 200}, {0, 0}, {{6, 6}, {14, 6}, {22, 6}}},
        {"the third starts a new row", {0, 0, 150, 400}, {0, 0}, {{6, 6}, {14, 6}, {6, 16}}},
        {"the new row lies below the visible area", {0, 0, 150, 100}, {0, 0}, {{6, 6}, {14, 6}, {6, 6}}},
        {"the view scrolled away from the insert position", {0, 0, 400, 200}, {800, 80}, {{106, 16}, {114, 16}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        modifier.SetOrigin({0, 0});
        modifier.SetInsertPosFromView({6 * 8, 6 * 8});
        modifier.SetOrigin(c.origin);
        for (const Gdiplus::Point& want : c.expected) {
            const CInstHandle h = modifier.PlaceToolboxItem(c.visible, &type);
            ASSERT_FALSE(h.IsEmpty());
            EXPECT_EQ(h.GetRect().X, want.X);
            EXPECT_EQ(h.GetRect().Y, want.Y);
        }
    }
}

TEST_F(ToolboxPlacement, AVoicesModuleFitsOnceInTheHostsOwnRunModesOnly)
{
    FakeModuleEntry entry(kPlain);
    const FakeToolboxItem voices(&entry, "Voices"), sample(&entry, "Multi Sample"), other(&entry, "Filter"),
        plain(kPlain, "Plain"), help(170, "Help");
    int slotFiller = 0;
    struct Case {
        const char* what;
        int runMode;
        bool engineHasVoices;
        const FakeToolboxItem* item;
        int count;
    };
    const Case cases[] = {
        {"voices in the host's run mode", kRunModeFLStudio, false, &voices, 1},
        {"a sampler in the other", kRunModeFLStudioAlt, false, &sample, 1},
        {"voices beside voices", kRunModeFLStudio, true, &voices, 0},
        {"another module there", kRunModeFLStudio, true, &other, -1},
        {"voices in the editor", kRunModeEditor, true, &voices, -1},
        {"a type by its rule", kRunModeEditor, false, &plain, -1},
        {"help at the top", kRunModeFLStudio, false, &help, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedRunMode mode(c.runMode);
        // Only the slot's being filled is asked; nothing calls the voices.
        IHostVoices* filled = reinterpret_cast<IHostVoices*>(&slotFiller);
        if (c.engineHasVoices)
            bench.Synth().SetVoiceManager(filled);
        EXPECT_EQ(modifier.GetInsertCount(const_cast<FakeToolboxItem*>(c.item)), c.count);
        bench.Synth().ClearVoiceManager(filled);
    }
    EXPECT_EQ(modifier.GetInsertCount(nullptr), 0);
}

TEST_F(ToolboxPlacement, TheSelectionViewHasOneEntryPerKind)
{
    CInstCustom* a = bench.MakeModule();
    CInstCustom* b = bench.MakeModule();
    CInstCustom* c = bench.MakeModule();
    bench.In(c, 138, 0, 0); // c's connectors differ from a's and b's
    const CInstHandle p1(bench.Create(kPlain, nullptr, 2, 2)), p2(bench.Create(kPlain, nullptr, 8, 2)),
        dll = MakeDll();
    const std::vector<CInstHandle> selection = {p1, CInstHandle(a), p2, CInstHandle(b), p1, dll, CInstHandle(c)};
    EXPECT_EQ(modifier.GetToolboxCandidates(selection),
              (std::vector<CInstHandle>{p1, CInstHandle(a), dll, CInstHandle(c)}));

    const CInstHandle inside1(bench.Create(kPlain, c, 2, 2)), inside2(bench.Create(kPlain, c, 8, 2));
    const std::vector<CInstHandle> ofModule = modifier.GetToolboxCandidates({CInstHandle(c)});
    ASSERT_EQ(ofModule.size(), 2u) << "a single module: its contents";
    EXPECT_EQ(ofModule[1], inside1);
    EXPECT_TRUE(modifier.GetToolboxCandidates({}).empty());
}

} // namespace
