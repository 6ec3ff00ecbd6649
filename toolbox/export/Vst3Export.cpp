/*
 * Builds a VST 3 bundle from a module and gathers the user libraries that travel inside a product.
 * BuildVst3Plugin runs WriteProduct under RunProductBuild; the module is saved into memory first,
 * and only then is the library written at its place in the bundle. AddUserDlls is called back from
 * WriteProductFile while the archive is being filled, and serves the VST 2 export in the same way.
 */
#include "toolbox/export/Vst3Export.h"

#include "codegen/asm/image/CodeSaveTarget.h"
#include "catalogue/StringResources.h"
#include "components/system/dll/CInstExternalDll.h"
#include "engine/synth/CEngineRegistry.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/synth/CSynth.h"
#include "engine/protocol/services/ExportProgress.h"
#include "platform/mfc/CMemFile.h"
#include "platform/win/MessageBox.h"
#include "shell/CEmbeddedArchiveWriter.h"
#include "shell/CSchematicArchive.h"
#include "base/Files.h"
#include "base/Folders.h"
#include "toolbox/export/LibraryBitness.h"
#include "toolbox/export/ProductExport.h"
#include "toolbox/NameBasedGuid.h"
#include "toolbox/export/Vst3StreamWriter.h"

#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr UINT kStreamGrowth = 100000;
constexpr unsigned kVst3ExportTitleText = 19200;
constexpr unsigned kVst3ExportFailedText = 19201;
constexpr unsigned kMissingLibrariesText = 19204;
constexpr unsigned kMissingLibrariesTailText = 19221;

// The user-library components of the module tree, depth first in list order.
void CollectLibraryUsers(CInstCustom& module, std::vector<CInstExternalDll*>& users)
{
    // Nested modules are entered where they stand in the list, so their libraries come before
    // those of later components. The list may contain null entries.
    for (CInst* component : module.GetContents().GetComponents()) {
        if (!component)
            continue;
        // IsModule is what makes the unchecked cast valid.
        if (component->IsModule())
            CollectLibraryUsers(*static_cast<CInstCustom*>(component), users);
        else if (auto* user = dynamic_cast<CInstExternalDll*>(component))
            users.push_back(user);
    }
}

CString TextOr(unsigned id, const char* fallback)
{
    const CString text = LoadStringResource(id);
    return text.IsEmpty() ? CString(fallback) : text;
}

bool WriteProduct(CInstCustom& module, const CString& bundlePath, const Vst3ExportSettings& settings,
                  bool is64, ExportProgress& progress)
{
    CMemFile stream(kStreamGrowth);
    {
        // The code components store images for the product's processor.
        const CodeSaveTargetScope target(is64 ? 2 : 1);
        // A cancel during the save returns here, before anything is written to disk.
        if (!WriteVst3ProductStream(stream, module, settings) || progress.IsCancelled())
            return false;
    }

    // WriteProductFile receives the path of the inner library, so it creates the bundle, Contents
    // and machine folders as the missing parents. If the write fails, it removes the ones it made.
    return WriteProductFile(NativePath(Vst3BundleLibraryPath(bundlePath, is64)), GetVst3RuntimePath(is64), stream,
                            module, settings.embedDlls, is64);
}

} // namespace

CString Vst3ProductPath(const Vst3ExportSettings& settings, bool is64)
{
    return BuildVst3ExportPath(settings, is64 ? " (64)" : "");
}

// For /out/Foo.vst3 and the 64-bit product the result is
// /out/Foo.vst3/Contents/x86_64-linux/Foo.so. The library takes the bundle's own name with only
// the extension changed, and ReplacedFiles in ExportTargets.cpp builds the same path.
CString Vst3BundleLibraryPath(const CString& bundlePath, bool is64)
{
    const fs::path bundle = NativePath(bundlePath);
    const fs::path name = bundle.filename().replace_extension(".so");
    return (bundle / "Contents" / (is64 ? "x86_64-linux" : "i386-linux") / name).c_str();
}

// Fills a null class id from the vendor and product names, and leaves an id that is already set
// alone. The work is done on a copy, so the caller's settings keep their null id and a later
// change of either name is taken into account at the next export.
Vst3ExportSettings ProductSettings(const Vst3ExportSettings& settings)
{
    Vst3ExportSettings product = settings;
    if (IsNullGuid(product.classId))
        product.classId = MakeNameBasedGuid(product.vendor, product.name);
    return product;
}

bool WriteVst3ProductStream(CMemFile& file, CInstCustom& module,
                            const Vst3ExportSettings& settings)
{
    // Settled before the save starts, so the stream never carries the null id that stands for an
    // unset one.
    const Vst3ExportSettings product = ProductSettings(settings);
    WriteProductStream(file, module, [&](CArchive& ar) { WriteVst3Stream(ar, module, product); });
    const ExportProgress* progress = ProgressOf(&module);
    return !(progress && progress->IsCancelled());
}

void AddUserDlls(CInstCustom& module, CEmbeddedArchiveWriter& writer, bool is64)
{
    std::vector<CInstExternalDll*> users;
    CollectLibraryUsers(module, users);
    // Paths already in the archive. Two components that use the same library give one entry.
    std::set<CString> added;
    CString missing;
    for (CInstExternalDll* user : users) {
        const CString path = user->GetLibraryPath();
        // A component that keeps its library inside itself, or names none, needs no entry and is
        // not reported as missing.
        if (user->KeepsLibraryInside() || path.IsEmpty() || added.count(path))
            continue;
        // The order matters: a library is offered to the writer only after it has proved to suit
        // the product's bitness. Failing either step puts its file name on the list for the
        // message.
        if (SuitsProductBitness(path, is64) && writer.AddFilePath(path)) {
            added.insert(path);
            continue;
        }
        if (!missing.IsEmpty())
            missing += ", ";
        missing += GetPathFileName(path);
    }
    if (missing.IsEmpty())
        return;
    const CString text = TextOr(kMissingLibrariesText, "These libraries cannot be loaded and are left out: ") +
                         missing + TextOr(kMissingLibrariesTailText, "");
    // The message only informs. Nothing is returned to the caller, so the product is still written
    // without these libraries.
    AfxMessageBox(text.GetString(), MB_OK);
}

bool BuildVst3Plugin(CInstCustom& module, const CString& bundlePath,
                     const Vst3ExportSettings& settings, bool is64, IProgressBar* bar)
{
    // WriteProduct runs before this call returns, so the lambda may hold the arguments by
    // reference.
    return RunProductBuild(module, bar, {kVst3ExportTitleText, "VST 3 Export", kVst3ExportFailedText, "Couldn't create VST 3 plug-in!"},
                           [&](ExportProgress& progress) {
                               return WriteProduct(module, bundlePath, settings, is64, progress);
                           });
}
