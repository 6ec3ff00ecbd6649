// The export commands on the editor's own schematic window: the busy cursor stands over the
// window while the builds run (here until the failure of a build without its template is
// answered) and the arrow comes back after them.
#include "EditorProgramSupport.h"

#include "EngineClasses.h"
#include "base/COptions.h"
#include "engine/modules/CInstCustom.h"
#include "engine/synth/CSynth.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiLock.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowLayer.h"
#include "toolbox/export/ExportCommands.h"
#include "tools/editor/EditorAnswers.h"
#include "tools/editor/EditorDocument.h"
#include "tools/editor/EditorFrame.h"
#include "tools/editor/EditorLog.h"
#include "tools/editor/ScriptedAnswers.h"

#include <X11/cursorfont.h>

namespace {

using namespace editor_test;

TEST(EditorExportBusy, TheBusyCursorStandsOverTheSchematicWhileTheBuildsRunAndTheArrowAfter)
{
    RegisterEngineClassesOnce();
    ScratchFolder folder{"corvane-editor-busy"};
    ScopedEnvironment config{"XDG_CONFIG_HOME", folder / "config"};
    const COptions settingsBefore = GetOptions(); // the dialog stores its records there
    const std::string container = folder / "example.cvx";
    ASSERT_EQ(RunIn(folder, CORVANE_EDITOR, {ExampleProducts().vst3, "--headless", "--save", container}).exit, 0);
    UiLockGuard ui;
    CSynth synth;
    EditorDocument document;
    document.Load(container, synth);
    HeadlessBackend& backend = WindowLayer::UseHeadless();
    EditorLog log;
    log.Open(folder / "log.txt");
    EditorFrame frame{log};
    ASSERT_TRUE(frame.Open(synth, 320, 200, nullptr));
    InstallExportCommands();

    // No template lies beside this test program: the 64-bit build fails with its message.
    const std::string products = folder / "products";
    const struct {
        const char* what;
        std::string answers;
        void (CInstCustom::*command)();
    } commands[] = {
        {"VST", "dialog 8800\ntab 9000\nset 9009 \"Synth\"\ncheck 9007 off\ncheck 9008 on\nset 9015 \"" + products +
                    "\"\nclick 9025\nmessage ok\n",
         &CInstCustom::ExportVst},
        {"executable", "dialog 8700\nset 8719 \"Synth\"\ncheck 8707 off\ncheck 8708 on\nset 8716 \"" + products +
                           "\"\ncheck 8723 off\ncheck 8724 off\nclick ok\nmessage ok\n",
         &CInstCustom::ExportExecutable},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.what);
        ScriptedAnswers answers(ParseEditorAnswers(c.answers), log);
        answers.Install();
        std::vector<unsigned> shapes;
        SetMessageBoxHandler([&](const MessageBoxRequest& request) {
            shapes.push_back(backend.CursorShape());
            return answers.MessageBox(request);
        });
        frame.View().SetCursor(5005);
        (frame.View().GetModifier().GetShownModule()->*c.command)();
        EXPECT_EQ(answers.TakeFault(), std::nullopt);
        EXPECT_EQ(answers.LeftOver(), std::nullopt);
        EXPECT_EQ(shapes, std::vector<unsigned>{XC_watch}) << "busy while the build ran";
        EXPECT_EQ(backend.CursorShape(), unsigned(XC_left_ptr));
    }
    frame.Close();
    GetOptions() = settingsBefore;
}

} // namespace
