// The lifecycle triggers through a real schematic load and a real duplication: the loaded
// after-load component fires once when the load ends, the loaded after-duplicate one does
// not; the copy of a duplicated module fires its own after-duplicate once attached.
#include "components/data/primitives/CInstLifecycleTriggers.h"
#include "engine/synth/SchematicLoad.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "engine/synth/CSynth.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

namespace {

constexpr int kAfterLoad = 258;
constexpr int kAfterDuplicate = 551;
constexpr int kProbe = 9300;
constexpr int16_t kFileVersion = 157;

void Define(ModuleBench& bench)
{
    bench.Catalogue().Define(kAfterLoad, {}, {ctTrigger});
    bench.Catalogue().Register<CInstAfterLoad>(kAfterLoad);
    bench.Catalogue().Define(kAfterDuplicate, {}, {ctTrigger});
    bench.Catalogue().Register<CInstAfterDuplicate>(kAfterDuplicate);
    bench.Catalogue().Define(kProbe, {ctTrigger}, {ctTrigger});
    bench.Catalogue().Register<CProbeInst>(kProbe);
}

// The probe linked to the output of the loaded component of that type.
CProbeInst* ProbeAfter(CInstCustom& top, int typeId)
{
    for (CInst* component : top.GetContents().GetComponents()) {
        if (component->GetTypeId() != typeId)
            continue;
        CConnectorOut* out = component->GetOutputConnector(0);
        if (out && out->GetLinkCount() > 0)
            return dynamic_cast<CProbeInst*>(out->GetLink(0)->GetEnd()->GetOwner());
    }
    return nullptr;
}

TEST(LifecycleTriggersLoaded, ALoadFiresAfterLoadOnceAndNotAfterDuplicate)
{
    ScopedEngineSettings settings;
    ScopedRunMode mode(kRunModeEditor);
    ModuleBench original;
    Define(original);
    for (int typeId : {kAfterLoad, kAfterDuplicate}) {
        const int y = typeId == kAfterLoad ? 1 : 4;
        Connect(original.Create(typeId, nullptr, 1, y), 0, original.Create(kProbe, nullptr, 4, y), 0);
    }
    const std::vector<BYTE> saved = SaveToBytes(*original.Top());

    ModuleBench fresh;
    Define(fresh);
    CString error;
    CInstCustom* root = nullptr;
    ReadArchive(saved, [&](CArchive& ar) {
        root = LoadSchematic(fresh.Synth(), ar, kFileVersion, SchematicLoadSettings{}, &error);
    });
    ASSERT_TRUE(root) << error.GetString();
    CProbeInst* loaded = ProbeAfter(*fresh.Synth().GetTopModule(), kAfterLoad);
    CProbeInst* duplicated = ProbeAfter(*fresh.Synth().GetTopModule(), kAfterDuplicate);
    ASSERT_TRUE(loaded && duplicated);
    EXPECT_EQ(loaded->triggers.size(), 1u);
    EXPECT_EQ(duplicated->triggers.size(), 0u);
}

TEST(LifecycleTriggersLoaded, ADuplicatedModuleFiresTheCopysAfterDuplicateWhenAttached)
{
    ScopedEngineSettings settings;
    ScopedRunMode mode(kRunModeEditor);
    ModuleBench bench;
    Define(bench);
    auto* module = bench.Create<CInstCustom>(1);
    ASSERT_TRUE(module);
    Connect(bench.Create(kAfterDuplicate, module, 1, 1), 0, bench.Create(kProbe, module, 4, 1), 0);
    CProbeInst* original = ProbeAfter(*module, kAfterDuplicate);
    ASSERT_TRUE(original);
    original->triggers.clear(); // what the new link delivered

    // As the editor duplicates: the clone stands in the target module, then is attached.
    auto* copy = dynamic_cast<CInstCustom*>(module->Clone(bench.Top()));
    ASSERT_TRUE(copy);
    CProbeInst* copied = ProbeAfter(*copy, kAfterDuplicate);
    ASSERT_TRUE(copied && copied != original);
    EXPECT_EQ(copied->triggers.size(), 0u) << "cloning alone attaches nothing inside";
    copy->Attach();
    EXPECT_EQ(copied->triggers.size(), 1u);
    EXPECT_EQ(original->triggers.size(), 0u);
}

} // namespace
