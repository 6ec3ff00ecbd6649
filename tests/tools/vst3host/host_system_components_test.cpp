// Folder and text-file components in a product of the real deliverable, driven by the
// test host: the texts they give name preset floats, so the host shows them as parameter
// names. In a plug-in the schematic is the library's own file, the plug-in folder is the
// library's folder whatever the schematic says, and a text file loaded and one saved
// when the schematic has loaded reach the host and the disk.
#include "HostTestSupport.h"

#include "tools/vst3host/HostProgram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/statvfs.h>

#include "ProductBundle.h"
#include "engine/protocol/CMultiLineStateData.h"
#include "stream/primitives/CInstStreamCode.h"

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;
using ::testing::HasSubstr;

enum : int {
    kPresetFloat = 189,
    kPresetManager = 190,
    kPresetString = 536,
    kAfterLoad = 258,
    kShellExecute = 286,
    kTextSave = 287,
    kTextLoad = 288,
    kPluginFolder = 456,
    kSchematicFolder = 1066,
    kGenerateGuid = 606,
    kHDSerial = 531,
    kSignalAnalyser = 145,
};

class SystemProduct {
public:
    SystemProduct()
    {
        for (int c = 0; c < 2; ++c)
            root()->AddLink(product.in[c], 0, product.out[c], 0);
        m_manager = product.Make(root(), kPresetManager, 10, 10);
        m_afterLoad = product.Make(root(), kAfterLoad, 5, 40);
    }
    CInstCustom* root() { return product.root; }
    // A preset float named by output of source.
    void NameParameter(CInst* source, int output)
    {
        CInst* value = product.Make(root(), kPresetFloat, 30, 20 + 2 * m_parameters++);
        root()->AddLink(source, output, value, 2);
        root()->AddLink(m_manager, 0, value, 0);
    }
    CInst* Text(const std::string& text)
    {
        auto* string = static_cast<CInstPresetString*>(product.Make(root(), kPresetString, 20, 30));
        string->AdoptValues({text.c_str(), {text.c_str()}});
        return string;
    }
    CInst* Make(int typeId) { return product.Make(root(), typeId, 15, 30); }
    CInst* AfterLoad() { return m_afterLoad; }

    StereoProduct product;

private:
    CInst* m_manager = nullptr;
    CInst* m_afterLoad = nullptr;
    int m_parameters = 0;
};

std::string HostReport(const TempFolder& folder, const std::string& bundle)
{
    std::ostringstream out;
    RunHost(ParseHostOptions({bundle, folder / "out.wav", "--seconds", "0.01"}), out);
    return out.str();
}

TEST(HostSystemComponents, TheSchematicIsTheLibraryAndThePluginFolderItsFolder)
{
    TempFolder folder;
    SystemProduct product;
    CInst* schematic = product.Make(kSchematicFolder);
    product.NameParameter(schematic, 1);
    CInst* plugins = product.Make(kPluginFolder);
    product.root()->AddLink(product.Text("/not/this/folder"), 0, plugins, 0);
    product.NameParameter(plugins, 0);
    const std::string bundle = WriteNamedBundle(folder, "Places", 0x3456789d, *product.root());
    const std::string report = HostReport(folder, bundle);
    const fs::path library = fs::path(bundle) / "Contents" / Vst3Module::MachineFolder();
    EXPECT_THAT(report, HasSubstr("\"Places.so\""));
    EXPECT_THAT(report, HasSubstr("\"" + library.string() + "\""));
    EXPECT_THAT(report, ::testing::Not(HasSubstr("/not/this/folder")));
}

TEST(HostSystemComponents, TextFilesLoadAndSaveWhenTheSchematicHasLoaded)
{
    TempFolder folder;
    const std::string source = folder / "level.txt";
    std::ofstream(source) << "Level";
    const std::string target = folder / "made/by/plugin.txt";

    SystemProduct product;
    CInst* load = product.Make(kTextLoad);
    product.root()->AddLink(product.Text(source), 0, load, 0);
    product.root()->AddLink(product.AfterLoad(), 0, load, 1);
    product.NameParameter(load, 0);
    CInst* save = product.Make(kTextSave);
    product.root()->AddLink(product.Text("written by the plug-in"), 0, save, 0);
    product.root()->AddLink(product.Text(target), 0, save, 1);
    product.root()->AddLink(product.AfterLoad(), 0, save, 2);
    const std::string bundle = WriteNamedBundle(folder, "Texts", 0x3456789e, *product.root());

    EXPECT_THAT(HostReport(folder, bundle), HasSubstr("\"Level\""));
    std::ifstream written(target);
    const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "written by the plug-in");
}

// The program starts from its words: each quoted path is one argument.
TEST(HostSystemComponents, AProgramStartedWhenTheSchematicHasLoadedGetsItsWords)
{
    TempFolder folder;
    const std::string first = folder / "made by the plug-in";
    const std::string second = folder / "and a second";
    SystemProduct product;
    CInst* shell = product.Make(kShellExecute);
    product.root()->AddLink(product.Text("touch"), 0, shell, 0);
    product.root()->AddLink(product.Text("\"" + first + "\" \"" + second + "\""), 0, shell, 1);
    product.root()->AddLink(product.AfterLoad(), 0, shell, 2);
    const std::string bundle = WriteNamedBundle(folder, "Starts", 0x3456789f, *product.root());

    HostReport(folder, bundle);
    EXPECT_TRUE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second));
    EXPECT_FALSE(fs::exists(folder / "made"));
}

// The GUID made when the component was placed travels with the schematic into the
// plug-in; the serial is read in the host once the schematic has loaded.
TEST(HostSystemComponents, AStoredGuidAndTheVolumeSerialReachTheHost)
{
    TempFolder folder;
    SystemProduct product;
    CInst* guid = product.Make(kGenerateGuid);
    const std::string text = guid->R2L_GetString(0, 0).GetString();
    ASSERT_EQ(text.size(), 38u);
    product.NameParameter(guid, 0);
    CInst* serial = product.Make(kHDSerial);
    product.root()->AddLink(product.AfterLoad(), 0, serial, 0);
    product.NameParameter(serial, 0);
    const std::string bundle = WriteNamedBundle(folder, "Facts", 0x3456e5a1, *product.root());

    struct statvfs info {};
    ASSERT_EQ(statvfs("/", &info), 0);
    char expected[16];
    std::snprintf(expected, sizeof expected, "%X", unsigned(uint32_t(info.f_fsid)));
    const std::string report = HostReport(folder, bundle);
    EXPECT_THAT(report, HasSubstr("\"" + text + "\""));
    if (uint32_t(info.f_fsid) != 0) {
        EXPECT_THAT(report, HasSubstr("\"" + std::string(expected) + "\""));
    }
}

// The analyser compiles and runs a code component's poly section in the plug-in once
// the schematic has loaded; its listing names a parameter.
TEST(HostSystemComponents, TheSignalAnalysersListingReachesTheHost)
{
    TempFolder folder;
    SystemProduct product;
    auto* code = static_cast<CInstStreamCode*>(product.Make(CInstStreamCode::kDspTypeId));
    CMultiLineStateData state;
    state.text = "polyout o; float acc;\r\nacc = acc + 0.5; o = acc;\r\n";
    code->ApplyEditState(state);
    ASSERT_FALSE(code->IsErrorMarked());
    CInst* analyser = product.Make(kSignalAnalyser);
    product.root()->AddLink(code, 1, analyser, 0);
    product.root()->AddLink(product.AfterLoad(), 0, analyser, 2);
    product.NameParameter(analyser, 1);
    const std::string bundle = WriteNamedBundle(folder, "Analyser", 0x3456e5a2, *product.root());
    EXPECT_THAT(HostReport(folder, bundle), HasSubstr("\"***** Init ***** "));
}

#endif

} // namespace
