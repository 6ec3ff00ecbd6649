// The folder and font components: the XDG folders behind the shell folder numbers, the
// schematic's folder and file name, the plug-in folder by run mode, and the installed
// font families.
#include "SystemActionBench.h"

#include "base/COptions.h"
#include "components/logic/CInstFolders.h"
#include "components/logic/CInstSystemFonts.h"
#include "base/Folders.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/synth/CSynth.h"
#include "tests/support/ScopedRunMode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using ::testing::Contains;
using ::testing::EndsWith;

// Reads the folder, schematic, plug-in folder and font components through their outputs and
// compares the answers with paths and names worked out by the test. FolderBench declares the
// inputs and outputs of each component, feeds them from value sources and hangs probes on outputs
// to see which fire and under which id. Texts are pulled on demand, so most checks need no trigger
// first. What the answers depend on, such as environment variables, run mode, settings and the
// schematic's path, is process or engine state that has to be in place before the read.
enum : int {
    kSystemFolders = 544,
    kSystemFonts = 443,
    kPluginFolder = 456,
    kSchematicFolder = 1066,
    kIntSource = 9001,
    kStringSource = 9002,
    kProbe = 9003,
};

class FolderBench : public EngineBench {
public:
    FolderBench()
    {
        Catalogue().Define(kSystemFolders, {ctInt}, {ctString, ctString, ctString});
        Catalogue().Define(kSystemFonts, {ctTrigger}, {ctStringArray, ctString, ctInt});
        Catalogue().Define(kPluginFolder, {ctString}, {ctString});
        Catalogue().Define(kSchematicFolder, {}, {ctString, ctString});
        Catalogue().Define(kIntSource, {}, {ctInt});
        Catalogue().Define(kStringSource, {}, {ctString});
        Catalogue().Define(kProbe, {ctTrigger}, {});
    }
    // The number is set before the link is made, so a read caused by linking already finds it. It
    // always goes to input 0.
    CValueInst* IntInto(CInst* component, int value)
    {
        auto* source = Make<CValueInst>(kIntSource);
        source->intValue = value;
        Link(source, 0, component, 0);
        return source;
    }
    CProbeInst* Probe(CInst* component, int output)
    {
        auto* probe = Make<CProbeInst>(kProbe);
        Link(component, output, probe, 0);
        return probe;
    }
    // Pulls under a new id and copies the characters into a string of its own, so the result does
    // not depend on the component afterwards.
    static std::string Text(CInst* component, int output)
    {
        return component->R2L_GetString(component->NextTriggerId(), int16_t(output)).GetString();
    }
};

// A home of the test's own with a documents folder named in user-dirs.dirs.
class XdgHome {
public:
    // The config folder comes first because a file stream does not create folders. The stream is a
    // temporary, closed at the end of its statement, so the file is complete before the variables
    // point to it. $HOME is written literally and is left for the reader of the file to replace.
    // Docs and data are never created: only their names are compared.
    XdgHome()
    {
        std::filesystem::create_directories(m_folder / "config");
        std::ofstream(m_folder / "config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n";
        m_home.emplace("HOME", m_folder.Path().string());
        m_config.emplace("XDG_CONFIG_HOME", m_folder / "config");
        m_data.emplace("XDG_DATA_HOME", m_folder / "data");
    }
    std::string operator/(const std::string& name) const { return m_folder / name; }

private:
    // Declared before the variables and so destroyed after them: the folder outlasts the
    // environment that points into it.
    ScratchFolder m_folder{"corvane-home"};
    std::optional<ScopedEnvironment> m_home, m_config, m_data;
};

TEST(SystemFolders, NumbersGiveTheXdgFoldersAndUnknownOnesTheEmptyText)
{
    XdgHome home;
    // Number 5 gives the same folder as output 0 and 26 the same as output 1. Those two outputs
    // are checked in each case, as they must not depend on the number or the run mode.
    const struct {
        int number;
        int32_t runMode;
        std::string folder;
    } cases[] = {
        {5, 0, home / "Docs"},
        {26, 0, home / "data"},
        {-1, 3, ""},     // a plug-in has no install folder
        {9999, 0, ""},   // a number the system has no folder for
        {12, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // The mode is set before the bench, so the component is both made and read under it.
        ScopedRunMode mode(c.runMode);
        FolderBench bench;
        CInst* folders = bench.Make<CInstSystemFolders>(kSystemFolders);
        bench.IntInto(folders, c.number);
        EXPECT_EQ(FolderBench::Text(folders, 2), c.folder);
        EXPECT_EQ(FolderBench::Text(folders, 0), home / "Docs");
        EXPECT_EQ(FolderBench::Text(folders, 1), home / "data");
    }
}

TEST(SystemFolders, ANewNumberFiresOnlyTheNumberedFolderAndAttachFiresAll)
{
    FolderBench bench;
    CInst* folders = bench.Make<CInstSystemFolders>(kSystemFolders);
    CProbeInst* probes[3];
    for (int output = 0; output < 3; ++output)
        probes[output] = bench.Probe(folders, output);
    const CallId id = folders->NextTriggerId();
    // Called directly with a known id, so that the probe can show the output passes on the id it
    // was given.
    folders->L2R_TriggerId(id, 0);
    EXPECT_TRUE(probes[0]->triggers.empty());
    EXPECT_TRUE(probes[1]->triggers.empty());
    ASSERT_EQ(probes[2]->triggers.size(), 1u);
    EXPECT_EQ(probes[2]->triggers[0].id, id);

    // Probe 2 already holds a trigger from the new number, so its last id is compared as well: it
    // must differ from the earlier one and match that of output 0.
    folders->OnAttach();
    for (CProbeInst* probe : probes)
        ASSERT_FALSE(probe->triggers.empty());
    EXPECT_EQ(probes[0]->triggers.back().id, probes[2]->triggers.back().id);
    EXPECT_NE(probes[2]->triggers.back().id, id);
}

TEST(SchematicFolder, FolderAndFileNameOfTheSchematicsPath)
{
    // Both kinds of slash separate, and the last one splits the path and belongs to neither part.
    // A path ending in a separator therefore gives a folder and an empty name.
    const struct {
        const char* path;
        const char* folder;
        const char* name;
    } cases[] = {
        {"C:\\a\\b.ext", "C:\\a", "b.ext"},
        {"/home/u/songs/tune.csv", "/home/u/songs", "tune.csv"},
        {"", "", ""},
        {"C:\\a\\", "C:\\a", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        FolderBench bench;
        bench.Synth().SetSchematicPath(c.path);
        CInst* schematic = bench.Make<CInstSchematicFolder>(kSchematicFolder);
        EXPECT_EQ(FolderBench::Text(schematic, 0), c.folder);
        EXPECT_EQ(FolderBench::Text(schematic, 1), c.name);
    }
}

TEST(PluginFolder, TheDeliverablesFolderInAPlugInElseTheInputOrTheSettings)
{
    ScopedEngineSettings settings;
    // Setting and input name different folders, so each answer shows which source it came from.
    GetOptions().vst2Export64.folder = "/opt/vst-folder";
    {
        // The inner block ends this mode before the next one is set, so the two scopes do not
        // nest.
        ScopedRunMode mode(3);
        FolderBench bench;
        CInst* folder = bench.Make<CInstPluginFolder>(kPluginFolder);
        auto* input = bench.Make<CValueInst>(kStringSource);
        input->stringValue = "/elsewhere";
        Link(input, 0, folder, 0);
        EXPECT_EQ(FolderBench::Text(folder, 0), std::string(GetModuleFolder().GetString()));
    }
    ScopedRunMode mode(0);
    FolderBench bench;
    CInst* folder = bench.Make<CInstPluginFolder>(kPluginFolder);
    EXPECT_EQ(FolderBench::Text(folder, 0), "/opt/vst-folder");
    // With no link and an empty setting the default folder is left. The component is neither
    // remade nor triggered, so it has to look at the setting on each read.
    GetOptions().vst2Export64.folder.Empty();
    EXPECT_EQ(FolderBench::Text(folder, 0), std::string(GetVst2PluginFolder().GetString()));
    auto* input = bench.Make<CValueInst>(kStringSource);
    input->stringValue = "/elsewhere";
    Link(input, 0, folder, 0);
    EXPECT_EQ(FolderBench::Text(folder, 0), "/elsewhere");
}

TEST(SystemFonts, TheInstalledFamiliesAsAnArrayATextAndACount)
{
    FolderBench bench;
    CInst* fonts = bench.Make<CInstSystemFonts>(kSystemFonts);
    CProbeInst* probes[3];
    for (int output = 0; output < 3; ++output)
        probes[output] = bench.Probe(fonts, output);
    const std::vector<CString>* names = fonts->R2L_GetStringArray(fonts->NextTriggerId(), 0);
    ASSERT_NE(names, nullptr);
    // Needs this font family on the machine that runs the test.
    EXPECT_THAT(*names, Contains(CString("DejaVu Sans")));
    EXPECT_EQ(fonts->R2L_GetInt(fonts->NextTriggerId(), 2), int(names->size()));
    // The line break follows each name, the last included: families A and B would give
    // "A\r\nB\r\n".
    std::string joined;
    for (const CString& name : *names)
        joined += std::string(name.GetString()) + "\r\n";
    const std::string text = FolderBench::Text(fonts, 1);
    EXPECT_THAT(text, EndsWith("\r\n"));
    EXPECT_EQ(text, joined);
    // Output 0 is the array; asked for a text it answers with the empty one.
    EXPECT_EQ(FolderBench::Text(fonts, 0), "");

    const CallId id = fonts->NextTriggerId();
    fonts->L2R_TriggerId(id, 0);
    for (CProbeInst* probe : probes) {
        ASSERT_EQ(probe->triggers.size(), 1u);
        EXPECT_EQ(probe->triggers[0].id, id);
    }
    EXPECT_EQ(fonts->R2L_GetInt(fonts->NextTriggerId(), 2), int(names->size()));
}

} // namespace
