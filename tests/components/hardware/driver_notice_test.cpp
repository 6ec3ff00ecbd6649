// The export-time driver notice over small schematics: which notices appear in which
// order, what the "do not show again" box and Cancel do to the setting, a schematic
// without hardware, and the dialog's link control reached through the dialog service.
#include "base/COptions.h"
#include "components/hardware/CDLLWarningDlg.h"
#include "components/hardware/DriverNotices.h"
#include "engine/modules/CInstCustom.h"
#include "platform/win/MessageBox.h"
#include "platform/window/DialogService.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kDeviceType = 935;

// A component that needs the vendor families of its mask.
class CNeedsDrivers : public CInst {
public:
    using CInst::CInst;
    int GetRequiredLibraryMask() override { return mask; }
    int mask = 0;
};

// Answers every notice as the test says and records what it was asked.
class NoticeAnswers : public DialogHandler {
public:
    NoticeAnswers() { SetDialogHandler(this); }
    ~NoticeAnswers() override { SetDialogHandler(nullptr); }
    std::optional<bool> AskDllWarning(const DllWarningRequest& request) override
    {
        shown.push_back(request.dialogId);
        EXPECT_FALSE(request.text.IsEmpty());
        if (onAsk)
            onAsk(request);
        return answer;
    }
    std::vector<int> shown;
    std::optional<bool> answer = false; // OK, the box clear
    std::function<void(const DllWarningRequest&)> onAsk;
};

constexpr int kLabJack = 0x010;
constexpr int kXimea = 0x020;
constexpr int kOwl = 0x080;
constexpr int kFtdi = 0x100;

class DriverNoticeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvane-hw-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_oldConfig = old ? old : "";
        m_hadConfig = old != nullptr;
        setenv("XDG_CONFIG_HOME", m_root.c_str(), 1);
        m_bench.Catalogue().Define(kDeviceType, {}, {});
        GetOptions().hiddenDllWarnings = 0;
        InstallDriverNotices();
    }
    void TearDown() override
    {
        if (m_hadConfig)
            setenv("XDG_CONFIG_HOME", m_oldConfig.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    CNeedsDrivers* Device(int mask, CInstCustom* module = nullptr)
    {
        auto* device = m_bench.Make<CNeedsDrivers>(kDeviceType, module);
        device->mask = mask;
        return device;
    }

    ScopedEngineSettings m_settings;
    EngineBench m_bench;
    NoticeAnswers dialogs;
    std::vector<int>& shown = dialogs.shown;
    std::optional<bool>& answer = dialogs.answer;
    std::string m_root, m_oldConfig;
    bool m_hadConfig = false;
};

TEST_F(DriverNoticeTest, NoticesFollowTheComponentListOncePerFamilyInBitOrder)
{
    CInstCustom* nested = m_bench.MakeModule();
    Device(kLabJack, nested);
    Device(kXimea);
    Device(kLabJack); // a second LabJack: no second notice
    Device(kFtdi | kOwl);
    EXPECT_TRUE(m_bench.Top()->CheckDriverDlls());
    EXPECT_EQ(shown, (std::vector<int>{7501, 7508, 7504, 7500}));
    EXPECT_EQ(GetOptions().hiddenDllWarnings, 0);
}

TEST_F(DriverNoticeTest, ATopLevelCameraBeforeTheNestedModuleComesFirst)
{
    Device(kXimea);
    CInstCustom* nested = m_bench.MakeModule();
    Device(kLabJack, nested);
    m_bench.Top()->CheckDriverDlls();
    EXPECT_EQ(shown, (std::vector<int>{7508, 7501}));
}

TEST_F(DriverNoticeTest, OkWithTheBoxTickedHidesTheFamilyForLaterExportsAndCancelHidesNothing)
{
    Device(kOwl);
    answer = std::nullopt; // cancelled, whatever the box showed
    m_bench.Top()->CheckDriverDlls();
    EXPECT_EQ(GetOptions().hiddenDllWarnings, 0);
    EXPECT_EQ(shown, std::vector<int>{7504});

    answer = true;
    m_bench.Top()->CheckDriverDlls();
    EXPECT_EQ(GetOptions().hiddenDllWarnings, kOwl);
    EXPECT_EQ(COptions().hiddenDllWarnings, kOwl); // stored

    shown.clear();
    EXPECT_TRUE(m_bench.Top()->CheckDriverDlls());
    EXPECT_TRUE(shown.empty());
}

TEST_F(DriverNoticeTest, NoHardwareShowsNothingAndLeavesTheSettings)
{
    Device(0);
    m_bench.MakeModule();
    EXPECT_FALSE(m_bench.Top()->CheckDriverDlls());
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(m_root) / "Corvane"));
}

TEST_F(DriverNoticeTest, WithoutAHandlerTheNoticeIsCancelledAndHidesNothing)
{
    SetDialogHandler(nullptr);
    Device(kFtdi);
    CDLLWarningDlg dialog(7500);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_doNotShowAgain, 0);
    EXPECT_TRUE(m_bench.Top()->CheckDriverDlls());
    EXPECT_EQ(GetOptions().hiddenDllWarnings, 0);
    SetDialogHandler(&dialogs);
}

// The handler follows the link as the user clicks it: the dialog's link control hands
// the row's address to the desktop's opener, here a recording one first on PATH, which
// writes its argument to a pipe.
TEST_F(DriverNoticeTest, FollowingTheLinkOpensTheFamilysAddressThroughTheDialogsControl)
{
    ScratchFolder folder{"corvane-notice-link"};
    const std::string pipe = folder / "opened";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const int fifo = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fifo, 0);
    const std::string opener = folder / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" << pipe << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    ScopedEnvironmentVariable path{"PATH", folder.Path().string()};

    std::vector<std::string> links;
    std::vector<bool> opened;
    dialogs.onAsk = [&](const DllWarningRequest& request) {
        links.emplace_back(request.link.GetString());
        opened.push_back(request.openLink && request.openLink());
    };
    Device(kFtdi | kOwl); // the OWL bridge has no address to open
    m_bench.Top()->CheckDriverDlls();
    ASSERT_EQ(links, (std::vector<std::string>{"", "https://packages.debian.org/libftdi1-2"}));
    EXPECT_EQ(opened, (std::vector<bool>{false, true}));

    std::string text;
    pollfd p{fifo, POLLIN, 0};
    char buffer[256];
    while (poll(&p, 1, 30000) > 0) { // until the opener closes the pipe
        const ssize_t n = read(fifo, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, size_t(n));
    }
    close(fifo);
    EXPECT_EQ(text, "https://packages.debian.org/libftdi1-2\n");
}

} // namespace
