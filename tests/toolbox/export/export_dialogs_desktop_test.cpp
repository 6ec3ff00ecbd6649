// The export dialogs on the desktop: the plug-in export and the overwrite question shown by
// the installed zenity handler as forms, answered by a stand-in zenity on PATH.
#include "base/COptions.h"
#include "shell/ZenityDialogs.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/shell/StandInZenity.h"
#include "tests/support/ModuleBench.h"
#include "toolbox/export/COverwriteFileDlg.h"
#include "toolbox/export/CExportExecutableDlg.h"
#include "toolbox/export/CExportVst.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class ExportDialogsDesktopTest : public ::testing::Test {
protected:
    ExportDialogsDesktopTest() : m_before(SetDialogHandler(nullptr))
    {
        InstallZenityDialogs();
        GetOptions() = COptions();
        GetOptions().vst3ExportedLast = false;
    }
    ~ExportDialogsDesktopTest() override { SetDialogHandler(m_before); }

    shell_test::TempHome home;
    ScopedEngineSettings settings;
    StandInPath path;

private:
    DialogHandler* m_before;
};

} // namespace

// The VST 2 page first: its tab leads to the VST 3 page, shown anew, whose answers apply
// in order before its Create button is pressed.
TEST_F(ExportDialogsDesktopTest, TheExportDialogIsFilledPageByPageAndEndsByItsCreateButton)
{
    ModuleBench bench;
    CInstCustom* module = bench.MakeModule();
    GetOptions().vst3Export64.exportTarget = true;
    path.LabelledZenity({{"Page: 8900", "9000"},
                         {"9009: ", "Synth"},
                         {"9010: ", "Fx/Delay"},
                         {"9007: ", "No"},
                         {"9015: ", "/out/"},
                         {"Press", "9025: Create"}});
    CExportVst dialog(*module);
    ASSERT_TRUE(GetDialogHandler().RunForm(FormRequest{"Export", &dialog}));
    EXPECT_EQ(dialog.GetKind(), CExportVst::Kind::Vst3);
    const Vst3ExportSettings& built = dialog.Records().vst3[1];
    EXPECT_EQ(built.name, "Synth");
    EXPECT_EQ(built.exportType, 2) << "the third type, \"Fx|Delay\", shown as Fx/Delay";
    EXPECT_TRUE(built.exportTarget);
    EXPECT_EQ(built.folder, "/out") << "a typed folder loses its trailing separator";
    EXPECT_FALSE(dialog.Records().vst3[0].exportTarget);
    EXPECT_EQ(path.Calls(), 2);
    EXPECT_NE(path.CallArguments(1).find("--add-combo=Page: 8900\n--combo-values=8900|9000\n"), std::string::npos);
    EXPECT_NE(path.CallArguments(2).find("--add-combo=Page: 9000\n"), std::string::npos);
    EXPECT_NE(path.CallArguments(2).find("--add-combo=Press\n--combo-values=9016: ...|9017: ...|9025: Create|8921: New\n"),
              std::string::npos)
        << "both folder choosers, Create and the new class id";
}

TEST_F(ExportDialogsDesktopTest, TheOverwriteQuestionsBoxIsAYesNoRowAndItsOkTheFormsOwn)
{
    path.LabelledZenity({{"7202 Don't ask again: No", "Yes"}});
    EXPECT_TRUE(AskOverwriteFile("/out/Synth.so"));
    EXPECT_EQ(path.CallArguments(1), "--forms\n--title=Overwrite\n--text=/out/Synth.so\n--separator=\x1f\n"
                                     "--add-combo=7202 Don't ask again: No\n--combo-values=Yes|No\n");
    EXPECT_FALSE(GetOptions().warnOverwrites);

    GetOptions().warnOverwrites = true;
    StandInPath cancelled;
    cancelled.Zenity("exit 1");
    EXPECT_FALSE(AskOverwriteFile("/out/Synth.so"));
    EXPECT_TRUE(GetOptions().warnOverwrites);
}

// A form's answer line of count rows, empty but for the given ones.
std::string FormAnswer(size_t count, const std::vector<std::pair<size_t, std::string>>& given)
{
    std::vector<std::string> rows(count);
    for (const auto& [row, answer] : given)
        rows[row] = answer;
    std::string line;
    for (size_t i = 0; i < count; ++i)
        line += (i ? "\x1f" : "") + rows[i];
    return line + "\n";
}

// OK stays disabled until a build is ticked with a title and a folder, and says so; the
// folder button runs the desktop's folder dialog, whose answer the form shows next.
TEST_F(ExportDialogsDesktopTest, TheExecutableDialogsFolderButtonRunsTheFolderDialogAndADisabledOkSaysWhy)
{
    ModuleBench bench;
    CInstCustom* module = bench.MakeModule();
    // 32-bit ticked at first: the title, its box, its folder, the 64-bit box, ten boxes
    // and the buttons; cleared, its folder and buttons go.
    path.AnsweringZenity({FormAnswer(15, {{1, "No"}}),         // clear the 32-bit build
                          FormAnswer(13, {}),                  // OK, disabled
                          FormAnswer(13, {{2, "Yes"}}),        // tick the 64-bit build
                          FormAnswer(15, {{14, "8718: ..."}}), // its folder button
                          "/picked/out/\n",                    // the folder dialog
                          FormAnswer(15, {})});                // OK
    CExportExecutableDlg dialog(*module);
    ASSERT_TRUE(GetDialogHandler().RunForm(FormRequest{"Export", &dialog}));
    EXPECT_EQ(path.Calls(), 6);
    EXPECT_NE(path.CallArguments(1).find("--add-combo=Press\n--combo-values=8717: ...|8711: Icon...|8713: Default\n"),
              std::string::npos);
    EXPECT_NE(path.CallArguments(3).find("disabled"), std::string::npos) << path.CallArguments(3);
    EXPECT_EQ(path.CallArguments(5).rfind("--file-selection\n--directory\n", 0), 0u) << path.CallArguments(5);
    EXPECT_NE(path.CallArguments(6).find("--add-entry=8716: /picked/out/\n"), std::string::npos);
    EXPECT_FALSE(dialog.Records()[0].exportTarget);
    EXPECT_TRUE(dialog.Records()[1].exportTarget);
    EXPECT_EQ(dialog.Records()[1].folder, "/picked/out");
}
