// The libVLC checks against the installed libVLC, a missing core and a plug-in folder of
// the test's own; the function table's binding; and the deliverables, whose dynamic
// sections must name no VLC library.
#include "catalogue/StringResources.h"
#include "components/hardware/VendorLibrary.h"
#include "components/x86/video/VlcApi.h"
#include "components/x86/video/VlcChecks.h"
#include "platform/win/MessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The folder does not exist, so a check or a binding that needs this core fails even where libVLC
// is installed.
const std::string kMissing = "/nonexistent/corvane/libvlccore.so.9";

// Turns the id itself into the text, so a test can tell which string was asked for: id 19216 gives
// "text 19216".
CString TextOf(unsigned id)
{
    CString text;
    text.Format("text %u", id);
    return text;
}

// The string lookup, message box handler, library files and plug-in folder are process-wide, so
// each test starts from a known setting of them and puts it back afterwards.
class VlcChecksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousLookup = SetStringResourceLookup(&TextOf);
        // Answering IDOK at once keeps a warning from waiting for a user. The handler captures
        // this, so TearDown must take it out before the fixture is destroyed.
        m_previous = SetMessageBoxHandler([this](const MessageBoxRequest& request) {
            m_shown.push_back(request.text);
            return IDOK;
        });
        ResetVendorLibraryFiles(VendorFamily::vlc);
        SetVlcPluginFolderForTests({});
    }
    void TearDown() override
    {
        SetMessageBoxHandler(m_previous);
        SetStringResourceLookup(m_previousLookup);
        ResetVendorLibraryFiles(VendorFamily::vlc);
        // A table bound under this test's files would otherwise be kept. Forgetting it after the
        // file reset makes a later lookup start from the default files.
        ForgetVlcApi();
        SetVlcPluginFolderForTests({});
        // The path is empty unless the test called PluginFolder.
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder);
    }
    // Hands over the messages and empties the list, so each call tells only what was shown since
    // the previous one.
    std::vector<std::string> Shown() { return std::exchange(m_shown, {}); }
    static void CoreMissing()
    {
        // Only the core's entry is a bad path; libVLC itself keeps its plain name, so the failure
        // comes from the core.
        SetVendorLibraryFiles(VendorFamily::vlc, {"libvlc.so.5", kMissing});
        // The warned flags outlive a test. Cleared here, they let the first warning of this test
        // show.
        ResetVlcCheckWarnings();
    }
    // A plug-in folder holding the audio and video rows' files except those left out.
    void PluginFolder(const std::vector<std::string>& leftOut)
    {
        m_folder = std::filesystem::temp_directory_path() / ("corvane-vlc-plugins-" + std::to_string(::getpid()));
        // One test calls this repeatedly in one process, so the path repeats. A file remaining
        // from the previous case would hide that it is now left out.
        std::filesystem::remove_all(m_folder);
        // Paths are relative to the plug-in folder, and a left-out entry must match one in full.
        // An empty string matches none, which gives the complete set.
        const char* const all[] = {"demux/libau_plugin.so", "access/libfilesystem_plugin.so",
                                   "stream_out/libstream_out_transcode_plugin.so",
                                   "stream_out/libstream_out_smem_plugin.so", "codec/libavcodec_plugin.so",
                                   "video_chroma/libswscale_plugin.so", "video_output/libvmem_plugin.so"};
        for (const char* file : all) {
            if (std::find(leftOut.begin(), leftOut.end(), file) != leftOut.end())
                continue;
            const std::filesystem::path path = m_folder / file;
            std::filesystem::create_directories(path.parent_path());
            // An empty file is enough, since the checks go by a plug-in's presence and do not load
            // it.
            std::ofstream(path) << "";
        }
        SetVlcPluginFolderForTests(m_folder.string());
    }

    std::vector<std::string> m_shown;
    MessageBoxHandler m_previous;
    StringResourceLookup m_previousLookup = nullptr;
    std::filesystem::path m_folder;
};

// This test does not skip: it needs libVLC, its core and its plug-ins installed on the machine.
TEST_F(VlcChecksTest, TheInstalledLibvlcPassesBothChecksAndBindsItsTable)
{
    EXPECT_NE(VlcPluginFolder().find("vlc/plugins"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(VlcPluginFolder() + "/demux/libau_plugin.so"));
    EXPECT_TRUE(CheckVlcAudioDlls(true, true));
    EXPECT_TRUE(CheckVlcVideoDlls(true, true));
    EXPECT_TRUE(Shown().empty());
    const VlcApi* api = GetVlcApi();
    ASSERT_NE(api, nullptr);
    EXPECT_NE(api->libvlc_video_get_size, nullptr);
}

// The order of the calls matters, because the flag set by one check decides what the next one
// shows. The first argument is warn, the second once.
TEST_F(VlcChecksTest, AMissingCoreWarnsOncePerCheckAndWarnOffSetsNoFlag)
{
    CoreMissing();
    // Without warn: nothing shown, and the flag stays clear for the next call.
    EXPECT_FALSE(CheckVlcAudioDlls(false, true));
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(CheckVlcAudioDlls(true, true));
    EXPECT_EQ(Shown(), std::vector<std::string>{"text 19216"});
    EXPECT_FALSE(CheckVlcAudioDlls(true, true));
    EXPECT_TRUE(Shown().empty());
    // The video check has its own flag and its own message.
    EXPECT_FALSE(CheckVlcVideoDlls(true, true));
    EXPECT_EQ(Shown(), std::vector<std::string>{"text 19217"});
    EXPECT_FALSE(CheckVlcVideoDlls(true, true));
    EXPECT_TRUE(Shown().empty());
    // Without once the message comes every time.
    EXPECT_FALSE(CheckVlcAudioDlls(true, false));
    // The audio flag is already set by the calls above, yet the message comes again.
    EXPECT_EQ(Shown().size(), 1u);
    // The table is not bound either.
    ForgetVlcApi();
    EXPECT_EQ(GetVlcApi(), nullptr);
}

TEST_F(VlcChecksTest, TheMessageHasAWordingWhileTheStringTableIsEmpty)
{
    // Without a lookup no id has a text, so the wording must come from the check itself. It has to
    // name the package to install.
    SetStringResourceLookup(nullptr);
    CoreMissing();
    EXPECT_FALSE(CheckVlcAudioDlls(true, true));
    const std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("vlc-plugin-base"), std::string::npos);
}

TEST_F(VlcChecksTest, EachChecksItsOwnPlugins)
{
    struct Case {
        const char* leftOut;
        bool audio;
        bool video;
    };
    // Two files count for video alone, one for audio alone, and the file access plug-in for both.
    // The first row leaves nothing out and shows that the set is sufficient.
    const Case cases[] = {
        {"", true, true},
        {"codec/libavcodec_plugin.so", true, false},
        {"video_output/libvmem_plugin.so", true, false},
        {"stream_out/libstream_out_smem_plugin.so", false, true},
        {"access/libfilesystem_plugin.so", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leftOut);
        PluginFolder({c.leftOut});
        // With warn off the loop shows nothing and leaves the flags clear, so the warning expected
        // further down can still appear.
        EXPECT_EQ(CheckVlcAudioDlls(false, true), c.audio);
        EXPECT_EQ(CheckVlcVideoDlls(false, true), c.video);
    }
    EXPECT_TRUE(Shown().empty());
    // A plug-in installed after the warning is found by the next call.
    PluginFolder({"codec/libavcodec_plugin.so"});
    EXPECT_FALSE(CheckVlcVideoDlls(true, true));
    EXPECT_EQ(Shown().size(), 1u);
    // The codec folder is missing, because PluginFolder creates only the folders of files it
    // writes.
    std::filesystem::create_directories(m_folder / "codec");
    std::ofstream(m_folder / "codec/libavcodec_plugin.so") << "";
    // The flag silences a repeated message but does not store the result: the folder is looked at
    // again.
    EXPECT_TRUE(CheckVlcVideoDlls(true, true));
}

// The libraries a deliverable's dynamic section needs, as readelf lists them.
std::vector<std::string> NeededLibraries(const std::string& file)
{
    std::vector<std::string> needed;
    const std::string command = "readelf -d '" + file + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return needed;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        const std::string text = line;
        if (text.find("(NEEDED)") == std::string::npos)
            continue;
        // A row ending in "Shared library: [libc.so.6]" yields libc.so.6, the text between the
        // brackets.
        const size_t open = text.find('['), close = text.find(']');
        if (open != std::string::npos && close > open)
            needed.push_back(text.substr(open + 1, close - open - 1));
    }
    ::pclose(pipe);
    return needed;
}

// A needed library that is absent stops a program from starting at all, so libVLC may only be
// loaded at run time.
TEST(VlcDeliverables, NoDeliverableNeedsAVlcLibrary)
{
    std::vector<std::string> files;
#ifdef CORVANE_PLEXA3_32_FILE
    files.push_back(CORVANE_PLEXA3_32_FILE);
#endif
#ifdef CORVANE_PLEXA2_32_FILE
    files.push_back(CORVANE_PLEXA2_32_FILE);
#endif
    if (files.empty())
        GTEST_SKIP() << "no 32-bit deliverable in this build";
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::vector<std::string> needed = NeededLibraries(file);
        // An empty list also results when readelf could not run, and the loop below would then
        // pass without testing anything.
        ASSERT_FALSE(needed.empty());
        // The search is for part of the name, so libvlccore is caught as well.
        for (const std::string& name : needed)
            EXPECT_EQ(name.find("libvlc"), std::string::npos) << name;
    }
}

} // namespace
