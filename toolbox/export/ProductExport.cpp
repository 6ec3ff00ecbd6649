/*
 * Holds the steps that the product kinds have in common. RunProductBuild is the outer frame: it
 * supplies the progress counter, catches whatever the build throws and reports a failure. Within
 * it a build saves the module into a memory stream through WriteProductStream, then hands that
 * stream to WriteProductFile, which puts it into a copy of the runtime template. CreatedFolders
 * lets a failed write take back the folders it made.
 */
#include "toolbox/export/ProductExport.h"

#include "catalogue/StringResources.h"
#include "engine/modules/CInstCustom.h"
#include "engine/protocol/services/ExportProgress.h"
#include "platform/win/MessageBox.h"
#include "base/COptions.h"
#include "base/Files.h"
#include "base/Folders.h"
#include "platform/mfc/CMemFile.h"
#include "shell/CEmbeddedArchiveWriter.h"
#include "toolbox/export/Vst3Export.h"
#include "shell/CSchematicArchive.h"
#include "toolbox/export/CProgressDlg.h"

#include <optional>
#include <vector>

namespace {

// The folders a build makes for its product, removed again (deepest first) when the
// build fails; folders that were there before, or that hold anything, stay.
class CreatedFolders {
public:
    // Makes folder with its missing parents; true when it is there afterwards.
    bool Create(const std::filesystem::path& folder);
    void RemoveEmpty();

private:
    // Deepest folder first. RemoveEmpty relies on this order, since a parent can be removed only
    // once its child is gone.
    std::vector<std::filesystem::path> m_made;
};

bool CreatedFolders::Create(const std::filesystem::path& folder)
{
    std::error_code error;
    // Climbs to the nearest existing folder: with /a present, /a/b/c records /a/b/c and then /a/b.
    // The list is made before anything is created, so a creation that stops halfway can still be
    // undone. The empty test ends the climb for a relative path.
    for (std::filesystem::path p = folder; !p.empty() && !std::filesystem::exists(p, error); p = p.parent_path())
        m_made.push_back(p);
    return CreateFolderTree(folder.c_str()) || std::filesystem::is_directory(folder, error);
}

void CreatedFolders::RemoveEmpty()
{
    std::error_code error;
    for (const std::filesystem::path& p : m_made)
        std::filesystem::remove(p, error); // only removes an empty folder
}

} // namespace

bool WriteProductFile(const std::filesystem::path& product, const CString& templatePath, CMemFile& stream,
                      CInstCustom& module, bool userLibraries, bool is64,
                      const std::function<void(CEmbeddedArchiveWriter&)>& addEntries)
{
    CreatedFolders folders;
    bool written = folders.Create(product.parent_path());
    if (written) {
        CEmbeddedArchiveWriter writer(templatePath, GetProductDataFolder());
        // Saving left the position at the end of the stream.
        stream.SeekToBegin();
        writer.AddFileObject(&stream, "mod.cvx");
        if (userLibraries)
            AddUserDlls(module, writer, is64);
        if (addEntries)
            addEntries(writer);
        // Every result other than kWritten counts as a failure and leads to the folder clean-up
        // below.
        written = writer.Write(product.c_str()) == CEmbeddedArchiveWriter::kWritten;
    }
    if (!written)
        folders.RemoveEmpty();
    return written;
}

void WriteProductStream(CFile& file, CInstCustom& module, const std::function<void(CArchive&)>& write)
{
    ExportingScope exporting(module.GetSynth());
    if (GetOptions().fileCompression) {
        CSchematicArchive container(&file, false);
        write(container.GetArchive());
        container.Close();
        return;
    }
    CArchive ar(&file, CArchive::store, 4096);
    // The archive buffers 4096 bytes, so it must be closed before the file holds the whole stream.
    write(ar);
    ar.Close();
}

bool RunProductBuild(CInstCustom& module, IProgressBar* bar, const ProductBuildTexts& texts,
                     const std::function<bool(ExportProgress&)>& writeProduct)
{
    bool built = false;
    bool cancelled = false;
    try {
        // Declared inside the try block so that the window is gone before the failure message
        // appears. The counter below is declared later and so destroyed first, which keeps its bar
        // valid for as long as it lives.
        std::optional<CProgressDlg> window;
        if (!bar) {
            window.emplace(module, texts.title, texts.titleFallback);
            window->Show();
            bar = &*window;
        }
        ExportProgress progress(module.GetSynth(), 0);
        progress.AttachProgressBar(bar);
        built = writeProduct(progress);
        // Read here because the counter does not outlive the block. If the build throws, this line
        // is skipped and the failure message is shown, even after a cancel.
        cancelled = progress.IsCancelled();
        if (built)
            progress.Complete();
    } catch (...) {
        // A save that threw (memory, a component's own fault) is a failed build.
        built = false;
    }
    if (!built && !cancelled) {
        CString text = LoadStringResource(texts.failed);
        if (text.IsEmpty())
            text = texts.failedFallback;
        AfxMessageBox(text.GetString(), MB_OK | MB_ICONEXCLAMATION);
    }
    return built;
}
