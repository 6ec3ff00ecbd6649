// The export-time driver notice over small schematics: which notices appear in which
// order, what the "do not show again" box and Cancel do to the setting, and a schematic
// without hardware.
#include "base/COptions.h"
#include "components/hardware/CDLLWarningDlg.h"
#include "components/hardware/DriverNotices.h"
#include "engine/modules/CInstCustom.h"
#include "platform/win/MessageBox.h"
#include "tests/support/EngineBench.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
        m_previous = SetDllWarningHandler([this](const DllWarningRequest& request) {
            shown.push_back(request.templateId);
            EXPECT_FALSE(request.text.empty());
            return answer;
        });
    }
    void TearDown() override
    {
        SetDllWarningHandler(m_previous);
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
    std::vector<int> shown;
    DllWarningAnswer answer;
    DllWarningHandler m_previous;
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
    answer = {IDCANCEL, true};
    m_bench.Top()->CheckDriverDlls();
    EXPECT_EQ(GetOptions().hiddenDllWarnings, 0);
    EXPECT_EQ(shown, std::vector<int>{7504});

    answer = {IDOK, true};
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

TEST_F(DriverNoticeTest, TheDefaultDialogAnswersOkUnticked)
{
    SetDllWarningHandler(nullptr);
    CDLLWarningDlg dialog(7500);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_doNotShowAgain, 0);
}

} // namespace
