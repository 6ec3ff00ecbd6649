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
    for (const char* program : {CORVANE_EDITOR, CORVANE_EXPORT_EXAMPLES})
        for (const std::string& name : {"plexa3_" + bits + ".so", "plexa2_" + bits + ".so"}) {
            const fs::path copy = fs::path(program).parent_path() / name;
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
