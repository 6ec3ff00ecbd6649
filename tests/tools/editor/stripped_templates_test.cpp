// The templates that the editor and the export tool copy into every product lie beside
// them without debug sections; the sections are in <template>.debug, which each copy
// names by its .gnu_debuglink.
#include "base/ProcessRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Sections(const fs::path& file)
{
    const ProcessResult run = RunProgram({CString("readelf"), CString("-S"), CString("-W"), CString(file.c_str())}, CString());
    EXPECT_EQ(run.exitCode, 0) << file << ": " << run.output.GetString();
    return run.output.GetString();
}

} // namespace

TEST(StrippedTemplates, TheCopiesBesideTheEditorAndTheExportToolHaveNoDebugSectionsAndNameTheirDebugFile)
{
    const std::string bits = sizeof(void*) == 8 ? "64" : "32"; // the tree's own templates
    // The editor also carries the executable runtime, which its executable export copies.
    const struct {
        const char* program;
        std::string name;
    } copies[] = {
        {CORVANE_EDITOR, "plexa3_" + bits + ".so"},          {CORVANE_EDITOR, "plexa2_" + bits + ".so"},
        {CORVANE_EDITOR, "plexr_" + bits},                   {CORVANE_EXPORT_EXAMPLES, "plexa3_" + bits + ".so"},
        {CORVANE_EXPORT_EXAMPLES, "plexa2_" + bits + ".so"},
    };
    for (const auto& c : copies) {
        const fs::path copy = fs::path(c.program).parent_path() / c.name;
        SCOPED_TRACE(copy.string());
        ASSERT_TRUE(fs::is_regular_file(copy));
        const std::string sections = Sections(copy);
        EXPECT_EQ(sections.find(" .debug_"), std::string::npos) << sections;
        EXPECT_NE(sections.find(" .gnu_debuglink "), std::string::npos) << sections;
        EXPECT_NE(Sections(copy.string() + ".debug").find(" .debug_info "), std::string::npos);
    }
#ifdef CORVANE_PLEXA3_LIBRARY
    EXPECT_NE(Sections(CORVANE_PLEXA3_LIBRARY).find(" .debug_info "), std::string::npos)
        << "the library itself keeps its symbols for the tests that want them";
#endif
}
