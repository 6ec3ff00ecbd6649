#include "toolbox/export/ExeExport.h"

#include "base/ChildReaper.h"
#include "base/Files.h"
#include "base/Folders.h"
#include "base/ProcessRunner.h"
#include "base/RunMode.h"
#include "codegen/asm/image/CodeSaveTarget.h"
#include "components/gui/window/CInstExeBackCol.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/protocol/services/ExportProgress.h"
#include "engine/protocol/services/HostTransport.h"
#include "engine/synth/CEngineRegistry.h"
#include "engine/synth/CSynth.h"
#include "platform/mfc/CMemFile.h"
#include "toolbox/export/ExportIcon.h"
#include "toolbox/export/ProductExport.h"
#include "toolbox/export/Vst3StreamWriter.h"

#include <filesystem>
#include <stdlib.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr UINT kStreamGrowth = 100000;
constexpr unsigned kExeExportTitleText = 19202;
constexpr int kExeBackgroundTypeId = 1055;

int CountNestedModules(const CInstCustom& module)
{
    int count = 0;
    for (CInst* component : module.GetContents().GetComponents())
        if (component && component->IsModule())
            count += 1 + CountNestedModules(*static_cast<CInstCustom*>(component));
    return count;
}

bool WriteProduct(CInstCustom& module, const CString& path, const ExeExportSettings& settings, bool is64,
                  ExportProgress& progress)
{
    CMemFile stream(kStreamGrowth);
    {
        // The code components store images for the product's processor.
        const CodeSaveTargetScope target(is64 ? 2 : 1);
        if (!WriteExecutableProductStream(stream, module, settings) || progress.IsCancelled())
            return false;
    }
    const ExecutableTemplateCopy copy(GetExeRuntimePath(is64));
    if (copy.Path().IsEmpty())
        return false;
    if (settings.packer)
        CompressRuntimeCopy(GetUpxPath(), copy.Path());
    // A Linux program has no resources: the icon travels as an entry of its own. The
    // record's path is the one the dialog showed, the default icon's when none was chosen;
    // a path naming no whole icon file adds nothing and the runtime keeps its own icon.
    ExportIconEntry icon(settings.iconPath);
    return WriteProductFile(NativePath(path), copy.Path(), stream, module, settings.embedDlls, is64,
                            [&](CEmbeddedArchiveWriter& writer) { icon.AddTo(writer); });
}

} // namespace

ExecutableHeader ExecutableHeaderFor(CInstCustom& module, const ExeExportSettings& settings)
{
    ExecutableHeader header;
    header.title = settings.name;
    header.zoom = ParentViewZoom(module);
    const Gdiplus::RectF panel = module.GetGuiRect();
    header.width = panel.Width * header.zoom;
    header.height = panel.Height * header.zoom;
    const bool options[ExecutableHeader::kOptionCount] = {settings.fullScreen,  settings.deviceMenu,
                                                          settings.contextMenu, settings.startAudio,
                                                          settings.escapeQuits, settings.loadingScreen};
    for (int i = 0; i < ExecutableHeader::kOptionCount; ++i)
        header.SetOption(ExecutableHeader::Option(i), options[i]);
    header.moduleCount = CountNestedModules(module);
    header.noWaveTableFiles = !settings.wavetableFiles;
    // The code memory size, as the plug-in streams carry it: readers size compiled code
    // with it.
    header.codeMemorySize = int32_t(GetMaxCodeSize());
    header.rubyTimeout = GetOptions().rubyTimeout;
    CSynth* synth = module.GetSynth();
    header.triggerLimitMode = synth ? synth->GetRegistry()->GetTriggerLimitMode() : 0;
    return header;
}

ExecutableBackground ExecutableBackgroundOf(CInstCustom& module)
{
    ExecutableBackground background;
    if (auto* source = dynamic_cast<CInstExeBackCol*>(module.FindInstanceByType(kExeBackgroundTypeId))) {
        const Gdiplus::ARGB colour = source->GetColour();
        background.red = uint8_t(colour >> 16);
        background.green = uint8_t(colour >> 8);
        background.blue = uint8_t(colour);
    }
    return background;
}

void WriteExecutableStream(CArchive& ar, CInstCustom& module, const ExeExportSettings& settings)
{
    ExecutableHeaderFor(module, settings).Save(ar);
    WriteCommonBody(ar, module);
    ExecutableBackgroundOf(module).Save(ar);
}

bool WriteExecutableProductStream(CMemFile& file, CInstCustom& module, const ExeExportSettings& settings)
{
    WriteProductStream(file, module, [&](CArchive& ar) { WriteExecutableStream(ar, module, settings); });
    const ExportProgress* progress = ProgressOf(&module);
    return !(progress && progress->IsCancelled());
}

CString ExecutableProductPath(const ExeExportSettings& settings, bool is64)
{
    return BuildExeExportPath(settings, is64 ? " (64)" : "");
}

ExecutableTemplateCopy::ExecutableTemplateCopy(const CString& runtime)
{
    std::string pattern = (fs::path(NativePath(GetProductDataFolder())) / "plexsrc-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        return;
    close(fd);
    m_path = pattern;
    std::error_code error;
    const fs::path source = NativePath(runtime);
    m_copied = fs::copy_file(source, m_path, fs::copy_options::overwrite_existing, error) && !error;
    if (m_copied)
        fs::permissions(m_path, fs::status(source, error).permissions(), error);
}

ExecutableTemplateCopy::~ExecutableTemplateCopy()
{
    if (!m_path.empty()) {
        std::error_code error;
        fs::remove(m_path, error);
    }
}

CString ExecutableTemplateCopy::Path() const { return m_copied ? CString(m_path.c_str()) : CString(); }

void CompressRuntimeCopy(const CString& compressor, const CString& file)
{
    if (access(NativePath(compressor).c_str(), X_OK) != 0)
        return;
    RunProgram({compressor, CString("--compress-resources=0"), file}, GetInstallFolder(), !IsFLStudioRunMode());
}

pid_t OpenExecutableProduct(const CString& product)
{
    const pid_t pid = StartProgram({product}, GetPathFolder(product));
    if (pid > 0)
        ChildReaper::Instance().Adopt(pid);
    return pid;
}

bool BuildExecutable(CInstCustom& module, const CString& path, const ExeExportSettings& settings, bool is64,
                     IProgressBar* bar)
{
    return RunProductBuild(module, bar, {kExeExportTitleText, "Executable Export", 0, "Couldn't create Executable!"},
                           [&](ExportProgress& progress) {
                               return WriteProduct(module, path, settings, is64, progress);
                           });
}
