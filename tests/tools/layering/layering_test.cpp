/*
 * Runs CheckLayering over the project's own source tree and over small trees written for the
 * purpose, and compares what it reports. Each entry of kCases pairs a few files with the one fault
 * they cause, or with none; LayeringFixture writes them on top of the shared kHeaders and checks
 * the tree by FixtureRules. The last test looks at the other half of the report, the rules that
 * nothing in a tree needs. A tree has to be complete before the check, which gets just its root
 * folder and the rules.
 */
#include "tools/layering/LayeringCheck.h"

#include "tests/tools/layering/FixtureTree.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The source tree itself: every include and every link keeps the layers, and no
// exception or list entry is left that nothing needs.
TEST(Layering, SourceTreeKeepsItsLayers)
{
    const LayeringReport report = CheckLayering(CORVANE_SOURCE_DIR, ProjectLayerRules());
    // ADD_FAILURE doesn't end the test, so one run lists every fault and every unused rule
    // together.
    for (const LayeringFault& fault : report.faults)
        ADD_FAILURE() << FormatFault(fault);
    for (const LayeringFault& fault : report.unusedRules)
        ADD_FAILURE() << FormatFault(fault);
}

// One file of a fixture tree; path is relative to the tree's root, and the folders in it decide
// which layer the file belongs to.
struct FixtureFile {
    const char* path;
    const char* text;
};

struct LayeringCase {
    const char* name;
    std::vector<FixtureFile> files;
    // The one fault expected: its file, its line and a piece of its message; no file
    // when the tree is sound.
    const char* faultFile;
    // Counted from 1 within faultFile. It is 0 where the fault belongs to no line, as for a folder
    // without a layer, and isn't looked at when faultFile is null.
    int faultLine;
    const char* faultText;
};

// Headers every case may include.
// The project's rules, with a declared exception, a list of component files still
// allowed the engine object's header and an engine file still reaching up, for the cases
// that need them.
LayerRules FixtureRules()
{
    // Starts from the real layers, so the cases test the order the project uses. The three lists
    // below are assigned, not added to, so what the project itself excepts has no effect on the
    // fixtures.
    LayerRules rules = ProjectLayerRules();
    rules.exceptions = {{"devices", "components/gui/views",
                         "the fixture's device selectors derive from a front-panel component"}};
    // Names a file and the folder above it that it may still use: engine/protocol/CInst.cpp may
    // include engine/synth/CSynth.h, while engine/protocol/CNew.cpp with the same include is a
    // fault.
    rules.filesStillReachingUp = {{"engine/protocol/CInst.cpp", "engine/synth"}};
    // Works by file, not by folder: stream/io/CInstFPOut.cpp may include the engine object's
    // header, but stream/CInstNew.cpp may not.
    rules.componentFilesStillIncludingEngineObject = {"stream/io/CInstFPOut.cpp",
                                                      "stream/voices/CInstMidiToVoices.cpp"};
    return rules;
}

// Written into each tree before the files of the case, so that the includes in the cases name
// files that exist. The CMake lists declare the library targets that the link cases refer to;
// corvane_stream is absent here because those cases declare it themselves in
// stream/CMakeLists.txt. These files must cause no fault of their own, or the sound cases would
// fail and the others would count one fault too many.
const std::vector<FixtureFile> kHeaders = {
    {"engine/synth/CSynth.h", "#pragma once\n"},
    {"engine/protocol/CInst.h", "#pragma once\n"},
    {"engine/handle/CInstHandle.h", "#pragma once\n"},
    {"stream/base/CInstStreamBase.h", "#pragma once\n"},
    {"components/gui/views/Widget.h", "#pragma once\n"},
    {"shell/PluginStartup.h", "#pragma once\n"},
    {"toolbox/ModuleTree.h", "#pragma once\n"},
    {"shell/CMakeLists.txt", "corvane_library_folder(corvane_shell DEPS corvane_engine)\n"},
    {"toolbox/CMakeLists.txt", "corvane_library_folder(corvane_toolbox DEPS corvane_shell)\n"},
    {"engine/CMakeLists.txt", "corvane_library_folder(corvane_engine DEPS corvane_mfc)\n"},
};

const LayeringCase kCases[] = {
    {"an include that goes up",
     {{"engine/Thing.cpp", "#include \"engine/protocol/CInst.h\"\n#include \"shell/PluginStartup.h\"\n"}},
     "engine/Thing.cpp", 2, "includes shell/PluginStartup.h: engine (engine) may not use "
                            "shell (shell), which stands above it"},
    {"an include in angle brackets of a file of the tree",
     {{"engine/Thing.cpp", "#include <vector>\n#include <toolbox/ModuleTree.h>\n"}},
     "engine/Thing.cpp", 2, "which stands above it"},
    {"an include across to a sibling",
     {{"components/system/dll/Thing.cpp", "#include \"components/gui/views/Widget.h\"\n"}},
     "components/system/dll/Thing.cpp", 1, "which stands beside it"},
    {"a declared exception",
     {{"devices/Thing.h", "#include \"components/gui/views/Widget.h\"\n"}}, nullptr, 0, nullptr},
    {"includes down and inside the folder",
     {{"shell/Thing.cpp", "#include \"Local.h\"\n#include \"engine/protocol/CInst.h\"\n"},
      {"shell/Local.h", "#include \"shell/PluginStartup.h\"\n"}},
     nullptr, 0, nullptr},
    {"a commented include and a string that reads like one",
     {{"engine/Thing.cpp", "// #include \"shell/PluginStartup.h\"\n"
                           "const char* k = \"#include \\\"toolbox/ModuleTree.h\\\"\";\n"}},
     nullptr, 0, nullptr},
    {"tests and benchmarks are not held to the layers",
     {{"tests/engine/thing_test.cpp", "#include \"toolbox/ModuleTree.h\"\n"},
      {"bench/thing_bench.cpp", "#include \"toolbox/ModuleTree.h\"\n"}},
     nullptr, 0, nullptr},
    {"a folder without a layer",
     {{"newfolder/Thing.cpp", "int x;\n"}}, "newfolder/Thing.cpp", 0, "has no layer"},
    {"the engine object's header from a component",
     {{"stream/CInstNew.cpp", "#include \"engine/protocol/CInst.h\"\n#include \"engine/synth/CSynth.h\"\n"}},
     "stream/CInstNew.cpp", 2, "component protocol"},
    {"the engine object's header from a file on the list",
     {{"stream/io/CInstFPOut.cpp", "#include \"engine/synth/CSynth.h\"\n"}}, nullptr, 0, nullptr},
    {"the engine object's header outside the component folders",
     {{"toolbox/Thing.cpp", "#include \"engine/synth/CSynth.h\"\n"}}, nullptr, 0, nullptr},
    {"the engine object's header from the protocol",
     {{"engine/protocol/CNew.cpp", "#include \"engine/protocol/CInst.h\"\n#include \"engine/synth/CSynth.h\"\n"}},
     "engine/protocol/CNew.cpp", 2, "includes engine/synth/CSynth.h: engine/protocol (engine: "
                                    "protocol) may not use engine/synth (engine: engine object), "
                                    "which stands above it"},
    {"the engine object's header from a file still reaching up",
     {{"engine/protocol/CInst.cpp", "#include \"engine/synth/CSynth.h\"\n"}}, nullptr, 0, nullptr},
    {"the engine object's header from Ruby",
     {{"ruby/CNew.cpp", "#include \"engine/protocol/CInst.h\"\n#include \"engine/synth/CSynth.h\"\n"}},
     "ruby/CNew.cpp", 2, "component protocol"},
    {"the engine object including the protocol",
     {{"engine/synth/CNew.cpp", "#include \"engine/protocol/CInst.h\"\n"}}, nullptr, 0, nullptr},
    {"the engine object including the component handle",
     {{"engine/synth/CNew.cpp", "#include \"engine/handle/CInstHandle.h\"\n"}},
     "engine/synth/CNew.cpp", 1, "may not use engine/handle (engine: component handle), which "
                                 "stands above it"},
    {"a link that goes up",
     {{"stream/CMakeLists.txt", "# the stream library\n"
                                "corvane_library_folder(corvane_stream\n"
                                "  DEPS corvane_engine PkgConfig::MINIZIP corvane_toolbox)\n"}},
     "stream/CMakeLists.txt", 3, "corvane_stream links corvane_toolbox: stream (stream "
                                 "components) may not use toolbox (toolbox), which stands above it"},
    {"a link added to a lower target from a higher folder",
     {{"stream/CMakeLists.txt", "corvane_library_folder(corvane_stream DEPS corvane_engine)\n"
                                "target_link_libraries(corvane_engine PUBLIC corvane_stream)\n"}},
     "stream/CMakeLists.txt", 2, "corvane_engine links corvane_stream: engine (engine) may not"},
    {"a link through a variable",
     {{"stream/CMakeLists.txt", "set(deps corvane_engine corvane_shell)\n"
                                "corvane_library(corvane_stream SOURCES a.cpp\n"
                                "  DEPS ${deps})\n"}},
     "stream/CMakeLists.txt", 3, "corvane_stream links corvane_shell"},
};

class LayeringFixture : public testing::TestWithParam<LayeringCase> {};

TEST_P(LayeringFixture, FindsTheFaultsOfItsTree)
{
    const LayeringCase& c = GetParam();
    FixtureTree tree;
    // The case's files come second, so a case that used the path of a shared header would replace
    // its text.
    for (const FixtureFile& file : kHeaders)
        tree.Write(file.path, file.text);
    for (const FixtureFile& file : c.files)
        tree.Write(file.path, file.text);

    const LayeringReport report = CheckLayering(tree.Root(), FixtureRules());

    // Only faults count here. unusedRules is left alone because a small tree rarely needs all the
    // entries of FixtureRules, so unused ones are expected.
    if (!c.faultFile) {
        for (const LayeringFault& fault : report.faults)
            ADD_FAILURE() << FormatFault(fault);
        return;
    }
    // Exactly one fault, so a case also fails if an include or link that should pass is reported
    // as well. The ASSERT form ends the test before faults[0] could be read from an empty list.
    ASSERT_EQ(report.faults.size(), 1u);
    const LayeringFault& fault = report.faults[0];
    EXPECT_EQ(fault.file, c.faultFile);
    EXPECT_EQ(fault.line, c.faultLine);
    EXPECT_NE(fault.message.find(c.faultText), std::string::npos) << FormatFault(fault);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayeringFixture, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LayeringCase>& param) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // every other character becomes an underscore: "a link that goes up"
                             // turns into a_link_that_goes_up. Names must still differ after that,
                             // since duplicate test names are refused.
                             std::string name;
                             // The cast keeps std::isalnum defined where char is signed and the
                             // character is negative.
                             for (const char* p = param.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// The file must match exactly, the text anywhere in the message. An empty text is found in every
// message, so it asks whether the file is reported at all; an empty file matches entries reported
// without one, as exceptions between folders are.
bool MentionsRule(const std::vector<LayeringFault>& unused, const std::string& file,
                  const std::string& text)
{
    for (const LayeringFault& fault : unused) {
        if (fault.file == file && fault.message.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// Exceptions and list entries only ever shrink: one that nothing needs any more is
// reported, so that it is struck.
TEST(Layering, ReportsRulesThatNothingNeeds)
{
    FixtureTree tree;
    for (const FixtureFile& file : kHeaders)
        tree.Write(file.path, file.text);
    // On the list but including only the protocol header, so its entry is no longer needed; the
    // file below still includes the engine object's header and keeps its entry in use.
    tree.Write("stream/io/CInstFPOut.cpp", "#include \"engine/protocol/CInst.h\"\n");
    tree.Write("stream/voices/CInstMidiToVoices.cpp", "#include \"engine/synth/CSynth.h\"\n");

    const LayeringReport report = CheckLayering(tree.Root(), FixtureRules());

    EXPECT_TRUE(report.faults.empty());
    EXPECT_TRUE(MentionsRule(report.unusedRules, "stream/io/CInstFPOut.cpp", "no longer includes"));
    EXPECT_FALSE(MentionsRule(report.unusedRules, "stream/voices/CInstMidiToVoices.cpp", ""));
    EXPECT_TRUE(MentionsRule(report.unusedRules, "", "devices -> components/gui"));
    EXPECT_TRUE(MentionsRule(report.unusedRules, "engine/protocol/CInst.cpp",
                             "no longer uses engine/synth"));
}

} // namespace
