#include "base/COptions.h"

#include "base/CRegistryKey.h"
#include "ShellTestSupport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
constexpr const char* kProductKey = "Software\\Brackwater\\Corvane";

// Runs body in a child process and answers its exit code: the process-wide record is
// made once per process, so each process stands for one run of the program.
int InChild(const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class OptionsTest : public ::testing::Test {
protected:
    CRegistryKey Key(const char* path = kProductKey)
    {
        CRegistryKey key;
        key.Open(path, true, false);
        return key;
    }
    bool SettingsFolderEmpty() const
    {
        return !fs::exists(m_home.SettingsFolder()) || fs::is_empty(m_home.SettingsFolder());
    }

    shell_test::TempHome m_home;
};

TEST_F(OptionsTest, RuntimeModesTouchNoSettings)
{
    for (int mode : {1, 2, 3}) {
        EXPECT_EQ(InChild([mode] {
                      SetRunMode(mode);
                      COptions& options = GetOptions();
                      options.showToolbox = false;
                      options.boardConnection = "ttyUSB0";
                      options.windowPlacement.length = 44;
                      options.Save();
                      return options.exeExport32.folder.IsEmpty() ? 0 : 1;
                  }),
                  0)
            << mode;
        EXPECT_TRUE(SettingsFolderEmpty()) << mode;
    }
    // Values in the store are not read either.
    Key().WriteBinaryInt("Toolbox Size", 99);
    SetRunMode(3);
    EXPECT_EQ(COptions().toolboxSize, 320);
}

TEST_F(OptionsTest, EditorValuesPersistAcrossProcesses)
{
    ASSERT_EQ(InChild([] {
                  COptions& options = GetOptions();
                  options.toolboxSize = 123;
                  options.showToolbox = false;
                  options.defaultZoom = 3.25f;
                  options.filterTypes = "101";
                  options.pcKeyboardMidiChannel = 9;
                  options.vst3Export32.classId.Data1 = 0xDEADBEEF;
                  options.vst3Export32.name = "Mine";
                  options.exeExport64.folder = "/out64";
                  options.windowPlacement.length = 44;
                  options.windowPlacement.normalPosition[2] = 640;
                  options.Save();
                  return 0;
              }),
              0);
    EXPECT_FALSE(SettingsFolderEmpty());
    EXPECT_EQ(InChild([] {
                  const COptions& o = GetOptions();
                  const bool ok = o.toolboxSize == 123 && !o.showToolbox && o.defaultZoom == 3.25f &&
                                  o.filterTypes == "101" && o.pcKeyboardMidiChannel == 9 &&
                                  o.vst3Export32.classId.Data1 == 0xDEADBEEF &&
                                  o.vst3Export64.classId.Data1 == 0xDEADBEEF &&
                                  o.vst3Export64.name == "Mine" && o.exeExport64.folder == "/out64" &&
                                  o.exeExport32.folder != "/out64" && o.placementLoaded &&
                                  o.windowPlacement.normalPosition[2] == 640;
                  return ok ? 0 : 1;
              }),
              0);
}

TEST_F(OptionsTest, TypedRulesWhenReading)
{
    CRegistryKey key = Key();
    key.WriteBinaryInt("Show Toolbox", 2);              // only 1 is true
    key.WriteBinaryInt("Enable Auto Recovery", 1);
    const DWORD handMade = 77;
    HKEY raw = nullptr;
    RegOpenKeyExA(HKEY_CURRENT_USER, kProductKey, 0, KEY_ALL_ACCESS, &raw);
    RegSetValueExA(raw, "Complete Delay", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&handMade), 4);
    const std::string longText(300, 'x');
    RegSetValueExA(raw, "Last Snippet Folder", 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(longText.c_str()), DWORD(longText.size() + 1));
    RegSetValueExA(raw, "Window Position", 0, REG_BINARY, reinterpret_cast<const BYTE*>("short"), 5);
    RegCloseKey(raw);
    key.WriteString("Last VST3 GUID", "not a guid");
    key.WriteString("Last Exe Name", "Shared Name");
    key.WriteBinaryInt("PC Kekbd MIDI Channel", 0x1205);

    const COptions o;
    EXPECT_FALSE(o.showToolbox);
    EXPECT_TRUE(o.autoRecovery);
    EXPECT_EQ(o.completionDelay, 77);
    EXPECT_TRUE(o.lastSnippetFolder.IsEmpty());
    EXPECT_FALSE(o.placementLoaded);
    EXPECT_EQ(o.vst3Export32.classId, GUID{});
    EXPECT_EQ(o.exeExport64.name, "Shared Name");
    EXPECT_EQ(o.pcKeyboardMidiChannel, 5);
    EXPECT_EQ(o.triggerLimit, 1000);
    EXPECT_EQ(o.rubyTimeout, 8000);
    EXPECT_EQ(o.lastMaxCodeSize, 500000);
}

TEST_F(OptionsTest, WhatSaveLeavesAlone)
{
    CRegistryKey key = Key();
    key.WriteString("Last Schematic Folder", "kept");
    key.WriteString("Tessboard", "COM3");
    COptions o;
    o.lastSchematicFolder = CString(char('y'), 255); // too long: the stored value stays
    o.boardConnection.Empty();                      // empty: not written
    o.tagBarHiddenForNow = true;
    o.showTagBar = false;
    o.Save();
    EXPECT_EQ(key.ReadString("Last Schematic Folder", ""), "kept");
    EXPECT_EQ(key.ReadString("Tessboard", ""), "COM3");
    EXPECT_EQ(key.GetValueType("Window Position"), 0u);
    EXPECT_EQ(key.ReadBinaryInt("Show Tag Bar", 0), 1);
    EXPECT_EQ(key.GetValueType("Icon Path (64)"), REG_SZ);
    EXPECT_EQ(key.GetValueType("Last Exe Name (64)"), 0u);
}

TEST_F(OptionsTest, FLStudioModesKeepTheToolboxGroupInItsSubkey)
{
    for (int mode : {4, 5}) {
        SetRunMode(mode);
        COptions o;
        o.toolboxSize = 200 + mode;
        o.showTagBar = false;
        o.tagBarHiddenForNow = true;
        o.mruListSize = 12;
        o.Save();
        CRegistryKey sub = Key("Software\\Brackwater\\Corvane\\FLStudio");
        CRegistryKey product = Key();
        EXPECT_EQ(sub.ReadBinaryInt("Toolbox Size", 0), 200 + mode);
        EXPECT_EQ(sub.ReadBinaryInt("Show Tag Bar", 9), 0);
        EXPECT_EQ(product.GetValueType("Toolbox Size"), 0u);
        EXPECT_EQ(product.ReadBinaryInt("MRU List Size", 0), 12);
        EXPECT_EQ(COptions().toolboxSize, 200 + mode);
    }
}

TEST_F(OptionsTest, DefaultsAndExportPaths)
{
    const COptions o;
    EXPECT_EQ(o.exeExport32.name, "Corvane Application");
    EXPECT_EQ(o.vst2Export32.name, "Corvane VST");
    EXPECT_EQ(o.vst3Export64.vendor, "Corvane");
    EXPECT_TRUE(o.exeExport32.exportTarget);
    EXPECT_FALSE(o.exeExport64.exportTarget);
    EXPECT_TRUE(o.vst3Export32.exportTarget);
    EXPECT_FALSE(o.vst3Export64.exportTarget);
    EXPECT_EQ(o.vst3Export32.folder, (m_home.Root() / ".vst3").c_str());
    EXPECT_EQ(o.vst2Export64.folder, (m_home.Root() / ".vst").c_str());
    EXPECT_FALSE(o.exeExport32.folder.IsEmpty()); // documents, in the editor
    EXPECT_EQ(o.filterTypes, "1111111111111110100100100100100000");
    EXPECT_EQ(o.toolboxScale, 4.75f);

    ExeExportSettings exe;
    exe.folder = "D:/out";
    exe.name = "a/b:c";
    EXPECT_EQ(BuildExeExportPath(exe, " (64)"), "D:/out/abc (64)");
    exe.name = "?*";
    EXPECT_EQ(BuildExeExportPath(exe, ""), "D:/out/noname");
    Vst2ExportSettings vst2;
    vst2.folder = "/p";
    vst2.name = "Synth";
    EXPECT_EQ(BuildVstExportPath(vst2, "<|>"), "/p/Synth.so");
    Vst3ExportSettings vst3;
    vst3.folder = "/p";
    vst3.name = "Synth";
    EXPECT_EQ(BuildVst3ExportPath(vst3, " (64)"), "/p/Synth (64).vst3");
}

} // namespace
