// The editor-open component: its Boolean reads the engine's flag, and every listed one
// fires once, with one call id, when the editor opens or closes, never when nothing changed.
#include "components/gui/window/CInstVSTEditorOpen.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/synth/CSynth.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

namespace {

constexpr int kEditorOpenType = 476;
constexpr int kProbeType = 9110;

// Both components listen to the same engine, so one change must reach both probes with the same
// call id.
TEST(EditorOpenComponent, FiresOncePerChangeWithOneCallIdAndReadsTheFlag)
{
    ScopedEngineSettings settings;
    ModuleBench bench;
    bench.Catalogue().Define(kProbeType, {ctBoolean}, {});
    bench.Catalogue().Define(kEditorOpenType, {}, {ctBoolean});
    auto* first = bench.Make<CInstVSTEditorOpen>(kEditorOpenType);
    auto* second = bench.Make<CInstVSTEditorOpen>(kEditorOpenType);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto* a = bench.Make<CProbeInst>(kProbeType);
    auto* b = bench.Make<CProbeInst>(kProbeType);
    Link(first, 0, a, 0);
    Link(second, 0, b, 0);

    // The first step fires nothing because the engine's flag starts out as open. After that a step
    // fires only when its value differs from the one before it.
    const struct {
        bool open;
        size_t fires;
    } steps[] = {{true, 0}, {false, 1}, {false, 0}, {true, 1}, {true, 0}, {false, 1}};
    for (const auto& step : steps) {
        // Cleared at each step so that the sizes count the triggers of this change alone.
        a->triggers.clear();
        b->triggers.clear();
        CInstVSTEditorOpen::SetEditorOpen(&bench.Synth(), step.open);
        EXPECT_EQ(a->triggers.size(), step.fires);
        EXPECT_EQ(b->triggers.size(), step.fires);
        if (step.fires) {
            EXPECT_EQ(a->triggers[0].id, b->triggers[0].id);
        }
        // Read after every step, including those that fire nothing, so the flag is right whether
        // or not a trigger went out.
        EXPECT_EQ(first->R2L_GetBoolean(1, 0), step.open);
    }
    CInstVSTEditorOpen::SetEditorOpen(nullptr, true); // no engine: nothing
}

// Deletes another component when triggered, as a schematic's chain may.
class CDeletingInst : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId, int16_t) override
    {
        if (!victim)
            return;
        // The component leaves its parent's contents before it is deleted, so the parent keeps no
        // pointer to it. Clearing victim makes a second trigger do nothing and lets the test see
        // that the deletion ran.
        victim->GetParent()->GetContents().RemoveComponent(victim);
        delete victim;
        victim = nullptr;
    }
    CInst* victim = nullptr;
};

// The first component's trigger deletes the second while SetEditorOpen is still going through its
// listeners. The walk must skip the deleted one and still reach the last.
TEST(EditorOpenComponent, AListenerDeletedByTheFiredChainIsNotFired)
{
    ScopedEngineSettings settings;
    ModuleBench bench;
    bench.Catalogue().Define(kProbeType, {ctBoolean}, {});
    bench.Catalogue().Define(kEditorOpenType, {}, {ctBoolean});
    auto* first = bench.Make<CInstVSTEditorOpen>(kEditorOpenType);
    auto* doomed = bench.Make<CInstVSTEditorOpen>(kEditorOpenType);
    auto* last = bench.Make<CInstVSTEditorOpen>(kEditorOpenType);
    auto* deleter = bench.Make<CDeletingInst>(kProbeType);
    auto* doomedProbe = bench.Make<CProbeInst>(kProbeType);
    auto* lastProbe = bench.Make<CProbeInst>(kProbeType);
    Link(first, 0, deleter, 0);
    Link(doomed, 0, doomedProbe, 0);
    Link(last, 0, lastProbe, 0);
    // Set before the flag changes, since the deletion has to happen inside the first component's
    // firing.
    deleter->victim = doomed;

    // Closing is a real change because the flag starts as open; passing true here would fire
    // nobody.
    CInstVSTEditorOpen::SetEditorOpen(&bench.Synth(), false);
    EXPECT_EQ(deleter->victim, nullptr);
    EXPECT_TRUE(doomedProbe->triggers.empty());
    EXPECT_EQ(lastProbe->triggers.size(), 1u);
}

} // namespace
