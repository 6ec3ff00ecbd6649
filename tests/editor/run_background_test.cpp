// The background behind the panel of an exported executable: the modifier takes the first
// background-colour component of its engine's schematic, depth first, when it is given
// the engine, and only in that run mode.
#include "components/gui/window/CInstExeBackCol.h"
#include "editor/CSchematicModifier.h"
#include "engine/modules/CInstCustom.h"
#include "engine/synth/CSynth.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

namespace {

constexpr int kBackType = 1055;

CInstExeBackCol* Back(ModuleBench& bench, CInstCustom* module, Gdiplus::ARGB colour)
{
    auto* back = bench.Make<CInstExeBackCol>(kBackType, module);
    const std::vector<BYTE> bytes{BYTE(colour >> 16), BYTE(colour >> 8), BYTE(colour)};
    ReadArchive(bytes, [&](CArchive& ar) { back->LoadBin(ar, 1); });
    return back;
}

TEST(RunBackground, TheFirstBackgroundColourDepthFirstColoursTheExecutablesPanelOnly)
{
    for (int mode : {1, 0, 3}) {
        SCOPED_TRACE(mode);
        ScopedRunMode runMode{mode};
        ScopedEngineSettings settings;
        ModuleBench bench;
        bench.Catalogue().Define(kBackType, {ctColour}, {});
        CInstCustom* inner = bench.MakeModule();
        Back(bench, inner, 0x102030);          // inside the first module: found first
        Back(bench, bench.Top(), 0x405060);    // behind it on the top level
        CSchematicModifier modifier(nullptr);
        modifier.AttachSynth(&bench.Synth());
        EXPECT_EQ(modifier.GetRunBackColour(), mode == 1 ? 0xFF102030u : 0xFF000000u);
    }
    ScopedRunMode runMode{1};
    ScopedEngineSettings settings;
    ModuleBench bench;
    CSchematicModifier modifier(nullptr);
    modifier.AttachSynth(&bench.Synth());
    EXPECT_EQ(modifier.GetRunBackColour(), 0xFFFFFFFFu) << "without one the executable's panel stands on white";
}

} // namespace
