/*
 * Builds a VST 2 product from a module. BuildVst2Plugin runs WriteProduct under RunProductBuild;
 * WriteProduct saves the header and the common body into memory, then has WriteProductFile join
 * that stream to the runtime of the chosen bitness. The product file is touched only after the
 * save has finished without a cancel. WriteVst2Stream fixes the order inside the stream.
 */
#include "toolbox/export/Vst2Export.h"

#include "codegen/asm/image/CodeSaveTarget.h"
#include "catalogue/StringResources.h"
#include "engine/modules/CInstCustom.h"
#include "engine/protocol/services/ExportProgress.h"
#include "engine/synth/CSynth.h"
#include "engine/protocol/services/HostTransport.h"
#include "platform/mfc/CMemFile.h"
#include "platform/win/MessageBox.h"
#include "shell/CEmbeddedArchiveWriter.h"
#include "shell/CSchematicArchive.h"
#include "shell/Vst2PluginHeader.h"
#include "shell/presets/CInstPresetManager.h"
#include "base/Files.h"
#include "base/Folders.h"
#include "toolbox/export/ProductExport.h"
#include "toolbox/ModuleTree.h"
#include "toolbox/export/Vst3Export.h"
#include "toolbox/export/Vst3StreamWriter.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr UINT kStreamGrowth = 100000;
constexpr unsigned kVst2ExportTitleText = 19198;
constexpr unsigned kVst2ExportFailedText = 19199;

// A module without a parent uses its own zoom.
float ParentZoom(CInstCustom& module)
{
    CInstCustom* parent = module.GetParent();
    return parent ? parent->GetZoom() : module.GetZoom();
}

bool WriteProduct(CInstCustom& module, const CString& path, const Vst2ExportSettings& settings,
                  bool is64, ExportProgress& progress)
{
    CMemFile stream(kStreamGrowth);
    {
        // The code components store images for the product's processor.
        const CodeSaveTargetScope target(is64 ? 2 : 1);
        // The stream function looks the counter up through the module, while the second test asks
        // the counter of this very build. Either one stops the build before a folder or file is
        // made.
        if (!WriteVst2ProductStream(stream, module, settings) || progress.IsCancelled())
            return false;
    }
    return WriteProductFile(NativePath(path), GetVst2RuntimePath(is64), stream, module, settings.embedDlls, is64);
}

} // namespace

Vst2PluginHeader Vst2HeaderFor(CInstCustom& module, const Vst2ExportSettings& settings,
                               std::time_t now)
{
    Vst2PluginHeader header;
    if (CInstPresetManager* storage = FindPresetStorage(&module)) {
        // The header fields are 16 bits wide. A count of 40000 is stored as 32767; a plain cast
        // would turn it into -25536. A negative count becomes 0.
        header.programCount = int16_t(std::clamp<int32_t>(storage->GetProgramCount(), 0, INT16_MAX));
        header.parameterCount = int16_t(std::clamp<int32_t>(storage->GetParameterCount(), 0, INT16_MAX));
    }
    header.uniqueId = settings.pluginId;
    header.instrument = settings.exportType == 1;
    header.zoom = ParentZoom(module);
    header.effectName = settings.name;
    header.vendorName = settings.vendor;
    header.vendorVersion = settings.version;
    std::tm date{};
    // UTC, so the stored date does not depend on the machine's time zone.
    gmtime_r(&now, &date);
    header.exportDay = int16_t(date.tm_mday);
    // The C library counts months from 0 and years from 1900: January 2024 arrives as 0 and 124,
    // and is stored as 1 and 2024.
    header.exportMonth = int16_t(date.tm_mon + 1);
    header.exportYear = int16_t(date.tm_year + 1900);
    // The header keeps the opposite of the setting.
    header.noWaveTableFiles = !settings.wavetableFiles;
    // The code memory size, as the VST 3 stream carries it: readers size compiled code
    // with it.
    header.codeMemorySize = int32_t(GetMaxCodeSize());
    header.rubyTimeout = GetOptions().rubyTimeout;
    CSynth* synth = module.GetSynth();
    // Without an engine the mode is 0.
    header.triggerLimitMode = synth ? synth->GetRegistry()->GetTriggerLimitMode() : 0;
    return header;
}

void WriteVst2Stream(CArchive& ar, CInstCustom& module, const Vst2ExportSettings& settings)
{
    // The header has to come first, since the body follows it directly in the same archive. The
    // current time is taken here, which lets Vst2HeaderFor be called with a fixed date.
    Vst2HeaderFor(module, settings, std::time(nullptr)).Save(ar);
    WriteCommonBody(ar, module);
}

bool WriteVst2ProductStream(CMemFile& file, CInstCustom& module, const Vst2ExportSettings& settings)
{
    WriteProductStream(file, module, [&](CArchive& ar) { WriteVst2Stream(ar, module, settings); });
    // There may be no counter when the stream is written outside a build; the save then counts as
    // not cancelled.
    const ExportProgress* progress = ProgressOf(&module);
    return !(progress && progress->IsCancelled());
}

CString Vst2ProductPath(const Vst2ExportSettings& settings, bool is64)
{
    // The suffix gives the two bitnesses different names, so building both does not make one
    // overwrite the other.
    return BuildVstExportPath(settings, is64 ? " (64)" : "");
}

bool BuildVst2Plugin(CInstCustom& module, const CString& path, const Vst2ExportSettings& settings,
                     bool is64, IProgressBar* bar)
{
    // The braces follow the field order of ProductBuildTexts: title resource, title fallback,
    // failure resource, failure fallback.
    return RunProductBuild(module, bar, {kVst2ExportTitleText, "VST Export", kVst2ExportFailedText, "Couldn't create VST plug-in!"},
                           [&](ExportProgress& progress) {
                               return WriteProduct(module, path, settings, is64, progress);
                           });
}
