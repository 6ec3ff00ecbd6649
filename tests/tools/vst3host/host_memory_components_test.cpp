// Memory and spectral components in a product of the real deliverable, driven by the test
// host: a stored memory block read back as an array once the product has loaded, and that
// array transformed, an element of each reaching the host as a parameter value.
#include "HostTestSupport.h"

#include "tools/vst3host/HostProgram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "ProductBundle.h"

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;
using ::testing::HasSubstr;

void LoadBody(CInst* component, const std::function<void(CArchive&)>& write)
{
    CMemFile file(64);
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    component->LoadBin(ar, 157);
}

// source (fires once loaded) -> element reader (array and get) -> preset float "Level".
std::string WriteLevelBundle(const TempFolder& folder, const std::function<CInst*(StereoProduct&)>& source,
                             const std::function<void()>& fill)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    for (int c = 0; c < 2; ++c)
        root->AddLink(product.in[c], 0, product.out[c], 0);
    CInst* array = source(product);
    CInst* reader = product.Make(root, 348, 20, 30);
    root->AddLink(array, 0, reader, 0);
    root->AddLink(array, 0, reader, 2);
    CInst* manager = product.Make(root, 190, 10, 10);
    auto* name = static_cast<CInstPresetString*>(product.Make(root, 536, 20, 20));
    name->AdoptValues({"Level", {"Level"}});
    CInst* level = product.Make(root, 189, 30, 20);
    root->AddLink(name, 0, level, 2);
    root->AddLink(manager, 0, level, 0);
    root->AddLink(reader, 0, level, 1);
    // Filled last, so that nothing reaches the preset float before the product loads.
    fill();
    return WriteNamedBundle(folder, "Memory", 0x3456789b, *root);
}

std::string RunAndReport(const std::string& bundle, const TempFolder& folder)
{
    std::ostringstream out;
    RunHost(ParseHostOptions({bundle, folder / "out.wav", "--seconds", "0.01", "--set", "0=0"}), out);
    return out.str();
}

// A stored block of the floats 0.75 and 0.5, read as an array when it fires on attach.
TEST(HostMemoryComponents, AStoredBlockReachesAParameterOnceLoaded)
{
    TempFolder folder;
    CInst* create = nullptr;
    const std::string bundle = WriteLevelBundle(
        folder,
        [&](StereoProduct& product) {
            create = product.Make(product.root, 344, 5, 30);
            CInst* toArray = product.Make(product.root, 1179, 10, 30);
            product.root->AddLink(create, 0, toArray, 0);
            product.root->AddLink(create, 0, toArray, 3);
            return toArray;
        },
        [&] { LoadBody(create, [](CArchive& ar) { ar << INT(8) << INT(1) << 0.75f << 0.5f; }); });
    const std::string report = RunAndReport(bundle, folder);
    EXPECT_THAT(report, HasSubstr("parameter 32768: \"Level\", units \"\", steps 0, default 0.75,"));
}

// A stored block of [0.5, 0, 0, 0] read as an array and transformed once loaded: its
// mean, 0.125, comes first.
TEST(HostMemoryComponents, AnArrayIsTransformedOnceLoaded)
{
    TempFolder folder;
    CInst* create = nullptr;
    const std::string bundle = WriteLevelBundle(
        folder,
        [&](StereoProduct& product) {
            create = product.Make(product.root, 344, 5, 30);
            CInst* toArray = product.Make(product.root, 1179, 8, 30);
            CInst* fft = product.Make(product.root, 1195, 12, 30);
            product.root->AddLink(create, 0, toArray, 0);
            product.root->AddLink(create, 0, toArray, 3);
            product.root->AddLink(toArray, 0, fft, 0);
            product.root->AddLink(toArray, 0, fft, 2);
            return fft;
        },
        [&] {
            LoadBody(create, [](CArchive& ar) { ar << INT(16) << INT(1) << 0.5f << 0.0f << 0.0f << 0.0f; });
        });
    const std::string report = RunAndReport(bundle, folder);
    EXPECT_THAT(report, HasSubstr("parameter 32768: \"Level\", units \"\", steps 0, default 0.125,"));
}

#endif

} // namespace
