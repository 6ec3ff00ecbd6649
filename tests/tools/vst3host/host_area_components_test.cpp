// The converters between areas and numbers in a product of the real deliverable, driven
// by the test host: a stored element becomes the width of an area, passes a union with
// nothing and is split again into a preset float, which the host reads as a parameter.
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

// store -> section (computes once loaded) -> reader -> width of an area -> union with
// nothing -> the area's width -> preset float "Width".
std::string WriteAreaBundle(const TempFolder& folder)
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
    CInst* toArea = product.Make(root, 54, 25, 30);
    CInst* unite = product.Make(root, 133, 30, 30);
    CInst* split = product.Make(root, 130, 35, 30);
    root->AddLink(reader, 0, toArea, 2);
    root->AddLink(toArea, 0, unite, 0);
    root->AddLink(unite, 0, split, 0);
    CInst* manager = product.Make(root, 190, 10, 10);
    auto* name = static_cast<CInstPresetString*>(product.Make(root, 536, 20, 20));
    name->AdoptValues({"Width", {"Width"}});
    CInst* width = product.Make(root, 189, 40, 20);
    root->AddLink(name, 0, width, 2);
    root->AddLink(manager, 0, width, 0);
    root->AddLink(split, 2, width, 1);
    FillStore(store);
    return WriteNamedBundle(folder, "Areas", 0x3456789c, *root);
}

TEST(HostAreaComponents, AStoredNumberTravelsThroughAnAreaToAParameter)
{
    TempFolder folder;
    const std::string bundle = WriteAreaBundle(folder);
    std::ostringstream out;
    RunHost(ParseHostOptions({bundle, folder / "out.wav", "--seconds", "0.01", "--set", "0=0"}), out);
    EXPECT_THAT(out.str(), HasSubstr("parameter 32768: \"Width\", units \"\", steps 0, default 0.75,"));
    EXPECT_THAT(out.str(), HasSubstr("value of parameter 32768: 0.75\n"));
}

#endif

} // namespace
