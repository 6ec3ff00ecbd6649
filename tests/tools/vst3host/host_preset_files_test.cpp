// Bank files through the deliverable and the host program: one product saves its presets
// when the host chooses a program, another loads that file when the host chooses one, and
// its parameters then show the values of the first.
#include "HostTestSupport.h"

#include "tools/vst3host/HostProgram.h"
#include "tools/hostcommon/HostFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "ProductBundle.h"

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;
using ::testing::HasSubstr;

constexpr int kManager = 190, kFloat = 189, kString = 536, kLoad = 1163, kSave = 1164;

// Three programs of a float "Cutoff" with the given stored values; the manager's
// after-change trigger saves (or loads) a bank file at path.
std::string WriteFileBundle(const TempFolder& folder, const char* name, bool saves,
                            const std::string& path, const std::vector<float>& cutoff)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    for (int c = 0; c < 2; ++c)
        root->AddLink(product.in[c], 0, product.out[c], 0);
    CInst* manager = product.Make(root, kManager, 10, 10);
    auto* count = static_cast<CInstPresetFloat*>(product.Make(root, kFloat, 10, 20));
    count->AdoptValues({3.0f, {3.0f}});
    root->AddLink(count, 0, manager, 0);
    auto* title = static_cast<CInstPresetString*>(product.Make(root, kString, 20, 20));
    title->AdoptValues({"Cutoff", {"Cutoff"}});
    auto* value = static_cast<CInstPresetFloat*>(product.Make(root, kFloat, 30, 20));
    value->AdoptValues({cutoff[0], cutoff});
    root->AddLink(title, 0, value, 2);
    root->AddLink(manager, 0, value, 0);
    auto* where = static_cast<CInstPresetString*>(product.Make(root, kString, 20, 30));
    where->AdoptValues({path.c_str(), {path.c_str()}});
    CInst* file = product.Make(root, saves ? kSave : kLoad, 30, 30);
    root->AddLink(where, 0, file, 0);
    root->AddLink(file, 0, value, 0);
    root->AddLink(manager, 5, file, saves ? 5 : 6);
    return WriteNamedBundle(folder, name, saves ? 0x1234567a : 0x1234567b, *root, 3);
}

std::string RunInProcess(const std::vector<std::string>& args)
{
    std::ostringstream out;
    RunHost(ParseHostOptions(args), out);
    return out.str();
}

TEST(HostPresetFiles, ABankSavedByOneProductLoadsIntoAnother)
{
    TempFolder folder;
    const std::string bank = folder / "banks/cutoff.fxb";
    const std::string output = folder / "out.wav";
    const std::string saver = WriteFileBundle(folder, "Saver", true, bank, {0.125f, 0.25f, 0.5f});
    RunInProcess({saver, output, "--seconds", "0.01", "--program", "2"});
    const std::string bytes = ReadText(bank);
    ASSERT_GE(bytes.size(), 160u);
    EXPECT_EQ(bytes.substr(0, 4), "CcnK");
    EXPECT_EQ(bytes.substr(8, 4), "FBCh");
    EXPECT_EQ(bytes.substr(160, 3), "/C/");

    const std::string loader = WriteFileBundle(folder, "Loader", false, bank, {0.75f, 0.75f, 0.75f});
    const std::string out = RunInProcess({loader, output, "--seconds", "0.01", "--program", "1"});
    // The bank's values, and its current program's value live.
    EXPECT_THAT(out, HasSubstr("value of parameter 32768: 0.5\n"));
}

#endif

} // namespace
