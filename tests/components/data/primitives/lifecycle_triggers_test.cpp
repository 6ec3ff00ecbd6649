// The lifecycle triggers through the engine: the after-load notification after loading,
// the after-duplicate trigger on an editing attach only, removal and re-insertion, and the
// about-to-close flag.
#include "components/data/primitives/CInstLifecycleTriggers.h"
#include "tests/components/data/primitives/PrimitiveBench.h"

#include <gtest/gtest.h>

namespace {

constexpr int kAfterLoad = 258;
constexpr int kAfterDuplicate = 551;
constexpr int kAboutToClose = 1068;

class LifecycleBench : public PrimitiveBench {
public:
    // The connector shapes are defined before a test makes its components. The close component has
    // two inputs: 0 supplies the flag and 1 clears it.
    LifecycleBench()
    {
        Bench().Catalogue().Define(kAfterLoad, {}, {ctTrigger});
        Bench().Catalogue().Define(kAfterDuplicate, {}, {ctTrigger});
        Bench().Catalogue().Define(kAboutToClose, {ctBoolean, ctTrigger}, {ctTrigger});
    }
    // What a load does once the components are built: the attach pass over the announced
    // components, then the after-load notification.
    void FinishLoad()
    {
        // The attach pass runs before the notification, and it must not count as an editing
        // attach: after-duplicate stays silent through both calls.
        Bench().Synth().AttachNewInstances();
        Bench().Synth().NotifyAfterLoad();
    }
};

TEST(LifecycleTriggers, ALoadFiresAfterLoadOnceAndNotAfterDuplicate)
{
    LifecycleBench bench;
    auto* afterLoad = bench.Make<CInstAfterLoad>(kAfterLoad);
    auto* afterDuplicate = bench.Make<CInstAfterDuplicate>(kAfterDuplicate);
    CProbeInst* loaded = bench.Probe(afterLoad);
    CProbeInst* duplicated = bench.Probe(afterDuplicate);
    // Drops whatever linking the probes delivered, so that the counts below belong to the load
    // alone.
    loaded->triggers.clear();
    duplicated->triggers.clear();
    bench.FinishLoad();
    EXPECT_EQ(loaded->triggers.size(), 1u);
    EXPECT_EQ(duplicated->triggers.size(), 0u);
}

TEST(LifecycleTriggers, AnEditingAttachFiresAfterDuplicate)
{
    LifecycleBench bench;
    auto* afterDuplicate = bench.Make<CInstAfterDuplicate>(kAfterDuplicate);
    CProbeInst* probe = bench.Probe(afterDuplicate);
    probe->triggers.clear();
    afterDuplicate->Attach();
    EXPECT_EQ(probe->triggers.size(), 1u);
    // The trigger is not used up by the first attach. A second one fires again.
    afterDuplicate->Attach();
    EXPECT_EQ(probe->triggers.size(), 2u);
}

TEST(LifecycleTriggers, AnAfterLoadRemovedAndPutBackFiresOnceAtTheNextLoad)
{
    LifecycleBench bench;
    auto* afterLoad = bench.Make<CInstAfterLoad>(kAfterLoad);
    CProbeInst* probe = bench.Probe(afterLoad);
    probe->triggers.clear();
    // Removal takes the component off the engine's notification but does not destroy it, as the
    // same pointer is inserted again below.
    bench.Bench().Top()->GetContents().RemoveComponent(afterLoad);
    bench.Bench().Synth().NotifyAfterLoad();
    EXPECT_EQ(probe->triggers.size(), 0u);
    bench.Bench().Top()->GetContents().InsertComponent(afterLoad);
    // Cleared again so that the final count holds only what the notification sends, not what the
    // insertion may have caused.
    probe->triggers.clear();
    bench.Bench().Synth().NotifyAfterLoad();
    EXPECT_EQ(probe->triggers.size(), 1u);
}

TEST(LifecycleTriggers, TheCloseFlagHoldsUntilInputOneIsTriggered)
{
    LifecycleBench bench;
    auto* close = bench.Make<CInstAboutToClose>(kAboutToClose);
    CValueInst* input = bench.Feed(close, 0, ctBoolean);
    CProbeInst* probe = bench.Probe(close);
    probe->triggers.clear();
    input->boolValue = true;
    // The notification reads input 0, fires the output and returns true because the flag was set.
    EXPECT_TRUE(bench.Bench().Synth().NotifyAboutToClose());
    EXPECT_EQ(probe->triggers.size(), 1u);
    // The flag was taken at the notification, so neither this change nor a trigger at input 0
    // lowers it. A trigger at input 1 does.
    input->boolValue = false;
    EXPECT_TRUE(close->GetCloseFlag());
    close->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_TRUE(close->GetCloseFlag());
    close->L2R_TriggerId(bench.NewId(), 1);
    EXPECT_FALSE(close->GetCloseFlag());
    // The input is read afresh and is now false, so the answer is false, yet the output still
    // fires, which brings the count to 2.
    EXPECT_FALSE(bench.Bench().Synth().NotifyAboutToClose());
    EXPECT_EQ(probe->triggers.size(), 2u);
}

} // namespace
