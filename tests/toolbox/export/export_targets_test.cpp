// Before an export replaces a product: the overwrite question and its "Warn Overwrites"
// setting, and targets that another process holds locked.
#include "base/COptions.h"
#include "base/CRegistryKey.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ScratchFolder.h"
#include "toolbox/export/COverwriteFileDlg.h"
#include "toolbox/export/ExportTargets.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Answers every form with the events given, in order, and keeps what each form showed.
class FormAnswers : public DialogHandler {
public:
    explicit FormAnswers(std::vector<FormEvent> events) : m_events(std::move(events)) { SetDialogHandler(this); }
    ~FormAnswers() override { SetDialogHandler(nullptr); }

    bool RunForm(const FormRequest& request) override
    {
        shown.push_back(request.model->DialogId());
        for (const FormControl& c : request.model->Controls())
            if (c.kind == FormControl::Kind::Text)
                texts.emplace_back(c.text.GetString());
        for (const FormEvent& e : m_events)
            if (!request.model->Apply(e).IsEmpty())
                return false;
        return request.model->IsAccepted();
    }

    std::vector<int> shown;
    std::vector<std::string> texts;

private:
    std::vector<FormEvent> m_events;
};

FormEvent Tick(bool on)
{
    FormEvent e;
    e.kind = FormEvent::Kind::Check;
    e.id = kOverwriteFileAskNoMore;
    e.on = on;
    return e;
}

FormEvent Ok()
{
    FormEvent e;
    e.kind = FormEvent::Kind::Click;
    e.id = IDOK;
    return e;
}

// Another process that holds an exclusive lock on the file until it is let go.
class LockingChild {
public:
    explicit LockingChild(const std::string& path)
    {
        int locked[2], release[2];
        if (pipe(locked) != 0 || pipe(release) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(locked[0]);
            close(release[1]); // the parent's end alone keeps the pipe open
            const int fd = open(path.c_str(), O_RDONLY);
            const char ok = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 1 : 0;
            (void)!write(locked[1], &ok, 1);
            char byte;
            (void)!read(release[0], &byte, 1); // until the parent closes its end
            _exit(0);
        }
        close(locked[1]);
        close(release[0]);
        m_release = release[1];
        char ok = 0;
        m_locked = read(locked[0], &ok, 1) == 1 && ok == 1;
        close(locked[0]);
    }
    ~LockingChild()
    {
        if (m_release >= 0)
            close(m_release);
        if (m_pid > 0)
            waitpid(m_pid, nullptr, 0);
    }
    bool Locked() const { return m_locked; }

private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_locked = false;
};

class ExportTargetsTest : public ::testing::Test {
protected:
    ExportTargetsTest() { GetOptions().warnOverwrites = true; }

    std::string Product(const std::string& name)
    {
        const std::string path = folder / name;
        shell_test::WriteBytes(path, {1, 2, 3});
        return path;
    }

    shell_test::TempHome home;
    ScopedEngineSettings settings;
    ScratchFolder folder{"corvane-export-targets"};
    MessageBoxCapture boxes;
};

} // namespace

TEST_F(ExportTargetsTest, TheOverwriteQuestionNamesTheFileAndItsBoxSwitchesItOffInTheSettingsToo)
{
    {
        FormAnswers answers({Tick(true), Ok()});
        EXPECT_TRUE(AskOverwriteFile("/out/Synth.so"));
        EXPECT_EQ(answers.shown, std::vector<int>{kOverwriteFileDialog});
        EXPECT_EQ(answers.texts, std::vector<std::string>{"/out/Synth.so"});
    }
    EXPECT_FALSE(GetOptions().warnOverwrites);
    COptions reloaded;
    reloaded.Load();
    EXPECT_FALSE(reloaded.warnOverwrites) << "saved";
    FormAnswers later({});
    EXPECT_TRUE(AskOverwriteFile("/out/Synth.so")) << "no longer asked";
    EXPECT_TRUE(later.shown.empty());
}

TEST_F(ExportTargetsTest, CancelOrOkWithoutTheBoxKeepsTheQuestion)
{
    {
        FormAnswers cancelled({Tick(true)}); // no OK: the dialog is cancelled
        EXPECT_FALSE(AskOverwriteFile("/out/Synth.so"));
    }
    EXPECT_TRUE(GetOptions().warnOverwrites) << "a cancelled dialog changes nothing";
    FormAnswers ok({Ok()});
    EXPECT_TRUE(AskOverwriteFile("/out/Synth.so"));
    EXPECT_TRUE(GetOptions().warnOverwrites);
}

TEST_F(ExportTargetsTest, ATargetHeldByAnotherProcessIsNamedAndRefusedWithoutAsking)
{
    const std::string held = Product("Held.so");
    const LockingChild child(held);
    ASSERT_TRUE(child.Locked());
    FormAnswers answers({Ok()});
    for (bool vst : {true, false}) {
        EXPECT_FALSE(vst ? ConfirmVstExportTarget(nullptr, held.c_str()) : ConfirmExeExportTarget(nullptr, held.c_str()));
    }
    EXPECT_TRUE(answers.shown.empty()) << "no overwrite question";
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_NE(boxes.Texts()[0].find(held), std::string::npos) << boxes.Texts()[0];
    EXPECT_NE(boxes.Texts()[0].find("in use"), std::string::npos) << boxes.Texts()[0];
}

TEST_F(ExportTargetsTest, AFreeTargetIsAskedAboutAndAMissingOneOrNoneGoesOn)
{
    const std::string free = Product("Free.so");
    FormAnswers answers({Ok()});
    EXPECT_TRUE(ConfirmVstExportTarget(nullptr, free.c_str()));
    EXPECT_EQ(answers.shown, std::vector<int>{kOverwriteFileDialog});
    EXPECT_TRUE(ConfirmVstExportTarget(nullptr, (folder / "Missing.so").c_str()));
    EXPECT_TRUE(ConfirmVstExportTarget(nullptr, ""));
    EXPECT_EQ(answers.shown.size(), 1u) << "nothing to replace: no question";
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(ExportTargetsTest, ABundleIsJudgedByTheLibraryInsideIt)
{
    const std::string bundle = folder / "Synth (64).vst3";
    std::filesystem::create_directories(bundle + "/Contents/x86_64-linux");
    const std::string library = bundle + "/Contents/x86_64-linux/Synth (64).so";
    shell_test::WriteBytes(library, {1});
    FormAnswers answers({Ok()});
    {
        const LockingChild child(library);
        ASSERT_TRUE(child.Locked());
        EXPECT_FALSE(ConfirmVstExportTarget(nullptr, bundle.c_str()));
    }
    EXPECT_TRUE(answers.shown.empty());
    EXPECT_TRUE(ConfirmVstExportTarget(nullptr, bundle.c_str())) << "let go: asked";
    EXPECT_EQ(answers.shown.size(), 1u);
}
