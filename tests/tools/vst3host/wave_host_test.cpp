// Wave files in a product of the real deliverable, loaded by the test host: a bare file
// name is read from the folder of the product's library, and the wave save writes what
// was read.
#include "HostWaves.h"
#include "ProductBundle.h"

#include "tools/hostcommon/HostFiles.h"
#include "tools/vst3host/Vst3Instance.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;
using namespace vst3;

// A starter wave load fires its memory output when attached, which loads the second one
// (file name: a preset string holding "take.wav"); each status of the second fires the
// save, whose file name is the second preset string.
std::string WriteWaveBundle(const TempFolder& folder, const std::string& target)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    for (int c = 0; c < 2; ++c)
        root->AddLink(product.in[c], 0, product.out[c], 0);
    auto* name = static_cast<CInstPresetString*>(product.Make(root, 536, 20, 10));
    name->AdoptValues({"take.wav", {"take.wav"}});
    auto* where = static_cast<CInstPresetString*>(product.Make(root, 536, 20, 20));
    where->AdoptValues({target.c_str(), {target.c_str()}});
    CInst* starter = product.Make(root, 340, 20, 30);
    CInst* load = product.Make(root, 340, 30, 30);
    CInst* save = product.Make(root, 539, 40, 30);
    root->AddLink(starter, 0, load, 1);
    root->AddLink(name, 0, load, 0);
    root->AddLink(load, 0, save, 0);
    root->AddLink(load, 4, save, 1);
    root->AddLink(where, 0, save, 2);
    return WriteNamedBundle(folder, "Waves", 0x3456789b, *root);
}

TEST(WaveHost, ABareNameIsReadFromTheLibrarysFolder)
{
    TempFolder folder;
    const std::string target = folder / "saved/copy.wav";
    const std::string bundle = WriteWaveBundle(folder, target);
    const fs::path libraryFolder = fs::path(bundle) / "Contents" / Vst3Module::MachineFolder();
    const std::vector<uint8_t> wave = SmallWave();
    WriteWaveFile(libraryFolder / "take.wav", wave);
    {
        Vst3Module module(bundle);
        Vst3Instance instance(module, 0);
    }
    EXPECT_EQ(ReadFileBytes(target), SavedAtRateZero(wave));
}

#endif

} // namespace
