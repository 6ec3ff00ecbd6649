/*
 * Decides whether a build may overwrite what is already at its product path. ConfirmTarget lists
 * the existing files the build would replace, refuses with a message if one of them cannot be
 * replaced, and otherwise leaves the answer to the user. Nothing is changed on disk here.
 */
#include "toolbox/export/ExportTargets.h"

#include "base/Files.h"
#include "catalogue/StringResources.h"
#include "platform/win/MessageBox.h"
#include "toolbox/export/COverwriteFileDlg.h"

#include <filesystem>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr unsigned kInUseText = 19205;
constexpr unsigned kInUseTailText = 19206;

CString TextOr(unsigned id, const char* fallback)
{
    const CString text = LoadStringResource(id);
    return text.IsEmpty() ? CString(fallback) : text;
}

// The files a build of path replaces: the file, or a bundle's libraries.
std::vector<fs::path> ReplacedFiles(const CString& path)
{
    const fs::path target = NativePath(path);
    std::error_code error;
    // A directory is taken for a bundle. One that holds neither library yields an empty list, so
    // ConfirmTarget lets the build go on without a question.
    if (!fs::is_directory(target, error))
        return fs::exists(target, error) ? std::vector<fs::path>{target} : std::vector<fs::path>{};
    std::vector<fs::path> files;
    const fs::path contents = target / "Contents";
    for (const char* machine : {"x86_64-linux", "i386-linux"}) {
        // For Foo.vst3 this gives Contents/x86_64-linux/Foo.so. It must stay in step with
        // Vst3BundleLibraryPath, or the check would miss the file the build writes.
        fs::path library = contents / machine / target.filename();
        library.replace_extension(".so");
        if (fs::is_regular_file(library, error))
            files.push_back(library);
    }
    return files;
}

// A file the writer can replace: its folder takes the renamed new file, and no other
// process holds it locked.
bool CanReplace(const fs::path& file)
{
    // Renaming a new file over the old one needs write and search rights on the folder, so the
    // file's own permission bits are not asked for.
    if (access(file.parent_path().c_str(), W_OK | X_OK) != 0)
        return false;
    try {
        return IsFileNotLocked(file.c_str());
    } catch (const std::exception&) {
        return true; // gone meanwhile: nothing to replace
    }
}

bool ConfirmTarget(const CString& path)
{
    if (path.IsEmpty())
        return true;
    const std::vector<fs::path> files = ReplacedFiles(path);
    if (files.empty())
        return true;
    for (const fs::path& file : files) {
        if (CanReplace(file))
            continue;
        // Names the product's path, also when the blocked file is a library inside the bundle. The
        // first blocked file ends the check, so one message appears at most.
        const CString text = TextOr(kInUseText, "The file ") + path +
                             TextOr(kInUseTailText, " is in use and cannot be replaced. Close what holds it "
                                                    "and export again.");
        AfxMessageBox(text.GetString(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return AskOverwriteFile(path);
}

} // namespace

// The module is not used, and both kinds share one check because ReplacedFiles recognises a bundle
// by its being a directory.
bool ConfirmExeExportTarget(CInstCustom*, const CString& path) { return ConfirmTarget(path); }

bool ConfirmVstExportTarget(CInstCustom*, const CString& path) { return ConfirmTarget(path); }
