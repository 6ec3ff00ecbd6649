// Float array components in a product of the real deliverable, driven by the test host: a
// stored array store, a section that computes once the product has loaded and an element
// reader set a preset float, so the host reads the stored element as a parameter value.
#include "HostTestSupport.h"

#include "tools/vst3host/HostProgram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "ProductBundle.h"

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;
using ::testing::HasSubstr;

// The body of a Float array store holding 0.75 and 0.5.
void FillStore(CInst* store)
{
    CMemFile file(64);
    {
        CArchive ar(&file, CArchive::store);
        ar << INT(2) << 0.75f << 0.5f;
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    store->LoadBin(ar, 157);
}

// store -> section (start 0, length 1) -> reader (array and get) -> preset float "Level".
std::string WriteArrayBundle(const TempFolder& folder)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    for (int c = 0; c < 2; ++c)
        root->AddLink(product.in[c], 0, product.out[c], 0);
    CInst* store = product.Make(root, 350, 10, 30);
    CInst* section = product.Make(root, 168, 15, 30);
    CInst* reader = product.Make(root, 348, 20, 30);
    root->AddLink(store, 0, section, 0);
    root->AddLink(section, 0, reader, 0);
    root->AddLink(section, 0, reader, 2);
    CInst* manager = product.Make(root, 190, 10, 10);
    auto* name = static_cast<CInstPresetString*>(product.Make(root, 536, 20, 20));
    name->AdoptValues({"Level", {"Level"}});
    CInst* level = product.Make(root, 189, 30, 20);
    root->AddLink(name, 0, level, 2);
    root->AddLink(manager, 0, level, 0);
    root->AddLink(reader, 0, level, 1);
    // Filled last, so that nothing reaches the preset float before the product loads.
    FillStore(store);
    return WriteNamedBundle(folder, "Arrays", 0x3456789b, *root);
}

TEST(HostArrayComponents, AStoredArrayReachesAParameterOnceLoaded)
{
    TempFolder folder;
    const std::string bundle = WriteArrayBundle(folder);
    std::ostringstream out;
    RunHost(ParseHostOptions({bundle, folder / "out.wav", "--seconds", "0.01", "--set", "0=0"}), out);
    EXPECT_THAT(out.str(), HasSubstr("parameter 32768: \"Level\", units \"\", steps 0, default 0.75,"));
    EXPECT_THAT(out.str(), HasSubstr("value of parameter 32768: 0.75\n"));
}

#endif

} // namespace
