/*
 * Decides whether libVLC and the plug-in files of the audio or video chain are present, and warns
 * the user if not. Both public checks run Check with their own row and warned flag. Check loads
 * the library, then looks for the row's files under VlcPluginFolder, which a test can point
 * elsewhere. The folder override has its own lock, and the flags are atomics.
 */
#include "components/x86/video/VlcChecks.h"

#include "catalogue/StringResources.h"
#include "components/hardware/VendorLibrary.h"
#include "platform/win/MessageBox.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <span>
#include <system_error>

#include <dlfcn.h>

namespace {

// The plug-ins of each media chain, by their files under libVLC's plug-in folder. The
// video output wrapper of older releases lives in libvlccore in libVLC 3, so the video
// row has no file for it.
constexpr const char* kAudioPlugins[] = {
    "demux/libau_plugin.so",
    "access/libfilesystem_plugin.so",
    "stream_out/libstream_out_transcode_plugin.so",
    "stream_out/libstream_out_smem_plugin.so",
};
constexpr const char* kVideoPlugins[] = {
    "demux/libau_plugin.so",
    "codec/libavcodec_plugin.so",
    "access/libfilesystem_plugin.so",
    "video_chroma/libswscale_plugin.so",
    "video_output/libvmem_plugin.so",
};

// What distinguishes one check from the other: the files to look for, relative to the plug-in
// folder, and the message shown when something is missing.
struct CheckRow {
    std::span<const char* const> plugins;
    unsigned messageId;
    // The text the message stands for while the string table is empty.
    const char* messageText;
};

const CheckRow kAudioRow = {
    kAudioPlugins, 19216,
    "libVLC or one of its plug-ins could not be loaded, so the VLC audio input plays nothing. "
    "Install the packages libvlc5, libvlccore9 and vlc-plugin-base to use it."};
const CheckRow kVideoRow = {
    kVideoPlugins, 19217,
    "libVLC or one of its plug-ins could not be loaded, so the VLC video input plays nothing. "
    "Install the packages libvlc5, libvlccore9 and vlc-plugin-base to use it."};

std::atomic<bool> g_audioWarned{false};
std::atomic<bool> g_videoWarned{false};

std::mutex& FolderLock()
{
    static std::mutex lock;
    return lock;
}

std::string& FolderOverride()
{
    static std::string folder;
    return folder;
}

std::string LoadedLibvlcFolder()
{
    const char* const name[] = {"libvlc_new"};
    FARPROC address[1] = {};
    if (!BindVendorFunctions(VendorFamily::vlc, name, address))
        return {};
    // dladdr names the file that holds libvlc_new, so the folder is that of the copy really
    // loaded, wherever the loader found it.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(address[0]), &info) || !info.dli_fname)
        return {};
    return std::filesystem::path(info.dli_fname).parent_path().string();
}

bool PluginsPresent(const CheckRow& row)
{
    const std::string folder = VlcPluginFolder();
    // Without this, an empty folder would turn the plug-in names into paths relative to the
    // current directory.
    if (folder.empty())
        return false;
    for (const char* plugin : row.plugins) {
        // The overload with an error code does not throw for an unreadable path; such a file
        // counts as missing.
        std::error_code error;
        if (!std::filesystem::is_regular_file(std::filesystem::path(folder) / plugin, error))
            return false;
    }
    return true;
}

bool Check(const CheckRow& row, std::atomic<bool>& warned, bool warn, bool once)
{
    if (LoadVendorLibrary(VendorFamily::vlc) && PluginsPresent(row))
        return true;
    if (!warn)
        return false;
    // The exchange comes first so that the flag is set even when once is false: a message shown
    // that way also silences a later call with once set. With once false the message appears again
    // on each failing call.
    if (warned.exchange(true) && once)
        return false;
    CString text = LoadStringResource(row.messageId);
    if (text.IsEmpty())
        text = row.messageText;
    AfxMessageBox(text, MB_OK);
    return false;
}

} // namespace

bool CheckVlcAudioDlls(bool warn, bool once)
{
    return Check(kAudioRow, g_audioWarned, warn, once);
}

bool CheckVlcVideoDlls(bool warn, bool once)
{
    return Check(kVideoRow, g_videoWarned, warn, once);
}

std::string VlcPluginFolder()
{
    {
        // Held just for the override; the lock is released before libVLC's own folder is looked
        // up.
        std::lock_guard lock(FolderLock());
        if (!FolderOverride().empty())
            return FolderOverride();
    }
    const std::string folder = LoadedLibvlcFolder();
    // For a library in /usr/lib the answer is /usr/lib/vlc/plugins; an empty folder stays empty,
    // so callers can tell that nothing was found.
    return folder.empty() ? folder : folder + "/vlc/plugins";
}

void SetVlcPluginFolderForTests(std::string folder)
{
    {
        std::lock_guard lock(FolderLock());
        FolderOverride() = std::move(folder);
    }
    // A new folder can change a check's outcome, so its message may be shown once more.
    ResetVlcCheckWarnings();
}

void ResetVlcCheckWarnings()
{
    g_audioWarned.store(false);
    g_videoWarned.store(false);
}
