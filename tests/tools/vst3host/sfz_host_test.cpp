// An SFZ instrument in a product of the real deliverable, loaded by the test host: its
// region's sample path, resolved against the instrument's folder, reaches a wave load
// through a bus end, and a wave save writes what that load read.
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

void Write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

CInst* PresetText(StereoProduct& product, const std::string& text, int y)
{
    auto* preset = static_cast<CInstPresetString*>(product.Make(product.root, 536, 20, y));
    preset->AdoptValues({text.c_str(), {text.c_str()}});
    return preset;
}

// A starter wave load fires as the product loads and makes the SFZ reader read; its
// status fires the second wave load, whose file name is the instrument's "sample" array
// joined into one text; each status of that load fires the save.
std::string WriteSfzBundle(const TempFolder& folder, const std::string& instrument, const std::string& target)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    for (int c = 0; c < 2; ++c)
        root->AddLink(product.in[c], 0, product.out[c], 0);
    CInst* sfzName = PresetText(product, instrument, 10);
    CInst* member = PresetText(product, "sample", 20);
    CInst* where = PresetText(product, target, 30);
    CInst* sfz = product.Make(root, 489, 30, 10);
    CInst* busEnd = product.Make(root, 200, 40, 10);
    CInst* joined = product.Make(root, 441, 50, 10);
    CInst* load = product.Make(root, 340, 60, 10);
    CInst* save = product.Make(root, 539, 70, 10);
    CInst* starter = product.Make(root, 340, 20, 40);
    root->AddLink(sfzName, 0, sfz, 0);
    root->AddLink(starter, 0, sfz, 1);
    root->AddLink(member, 0, busEnd, 0);
    root->AddLink(sfz, 1, busEnd, 1);
    busEnd->OnAttach(); // makes the member output, as the editor does, so it is stored
    root->AddLink(busEnd, 0, joined, 0);
    root->AddLink(joined, 0, load, 0);
    root->AddLink(sfz, 0, load, 1);
    root->AddLink(load, 0, save, 0);
    root->AddLink(load, 4, save, 1);
    root->AddLink(where, 0, save, 2);
    return WriteNamedBundle(folder, "Instrument", 0x3456789e, *root);
}

TEST(SfzHost, ARegionsSampleIsFoundBesideTheInstrumentInEveryLineLayout)
{
    for (const char* text : {"<group> lokey=3\r\n<region> sample=../waves/the take.wav\r\n",
                             "<group>\tlokey=3\n<region>\tsample=../waves/the take.wav\n"}) {
        SCOPED_TRACE(text);
        TempFolder folder;
        fs::create_directories(folder / "inst");
        fs::create_directories(folder / "waves");
        const std::vector<uint8_t> wave = SmallWave();
        WriteWaveFile(folder / "waves/the take.wav", wave);
        Write(folder / "inst/i.sfz", text);
        const std::string target = folder / "copy.wav";
        const std::string bundle = WriteSfzBundle(folder, folder / "inst/i.sfz", target);
        {
            Vst3Module module(bundle);
            Vst3Instance instance(module, 0);
        }
        EXPECT_EQ(ReadFileBytes(target), SavedAtRateZero(wave));
    }
}

#endif

} // namespace
