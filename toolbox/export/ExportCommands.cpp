/*
 * Runs the two export commands from dialog to finished product. Each command pauses the central
 * tickers, shows its dialog, and turns the dialog's two records into product paths. In those pairs
 * index 0 is the 32-bit product and index 1 the 64-bit one. The two VST kinds share BuildTicked,
 * which receives the path and build functions as arguments. The executable command repeats the
 * same steps itself because it needs each build's result to decide what to start.
 */
#include "toolbox/export/ExportCommands.h"

#include "engine/events/IWindowsTicker.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleExportSeam.h"
#include "engine/synth/CSynth.h"
#include "platform/window/CWaitCursor.h"
#include "toolbox/export/CExportExecutableDlg.h"
#include "toolbox/export/CExportVst.h"
#include "toolbox/export/ExeExport.h"
#include "toolbox/export/ExportTargets.h"
#include "toolbox/export/ProductExport.h"
#include "toolbox/export/Vst2Export.h"
#include "toolbox/export/Vst3Export.h"
#include "view/CSchematicWnd.h"

namespace {

// Both bitnesses of one kind: every ticked target confirmed before the first build, then
// the 32-bit build and the 64-bit one; a failed or cancelled build leaves the other.
template <class Record, class PathOf, class Build>
void BuildTicked(CInstCustom& module, const Record (&records)[2], PathOf pathOf, Build build)
{
    if (!records[0].exportTarget && !records[1].exportTarget)
        return;
    const CString paths[2] = {pathOf(records[0], false), pathOf(records[1], true)};
    // One refused target ends the whole command, so the other bitness is not built either.
    for (int i = 0; i < 2; ++i)
        if (records[i].exportTarget && !ConfirmVstExportTarget(&module, paths[i]))
            return;
    // Set only after the questions above. WriteProductStream opens a second scope inside this one;
    // each scope restores the value it found, so the flag stays set until this one ends.
    const ExportingScope exporting(module.GetSynth());
    const CWaitCursor busy(module.GetSynth() ? module.GetSynth()->GetView() : nullptr);
    // The null bar makes RunProductBuild open a progress window of its own for each build.
    for (int i = 0; i < 2; ++i)
        if (records[i].exportTarget)
            build(module, paths[i], records[i], i == 1, nullptr);
}

} // namespace

void ExportVstCommand(CInstCustom& module)
{
    const CentralTickerPause pause;
    CExportVst dialog(module);
    if (!GetDialogHandler().RunForm(FormRequest{"Export VST", &dialog}))
        return;
    // Runs after every accepted dialog, even when no target is ticked.
    module.CheckDriverDlls();
    const VstExportSettings& records = dialog.Records();
    if (dialog.GetKind() == CExportVst::Kind::Vst2)
        BuildTicked(module, records.vst2, &Vst2ProductPath, &BuildVst2Plugin);
    else
        BuildTicked(module, records.vst3, &Vst3ProductPath, &BuildVst3Plugin);
}

void ExportExecutableCommand(CInstCustom& module)
{
    const CentralTickerPause pause;
    CExportExecutableDlg dialog(module);
    if (!GetDialogHandler().RunForm(FormRequest{"Export Executable", &dialog}))
        return;
    module.CheckDriverDlls();
    const std::array<ExeExportSettings, 2>& records = dialog.Records();
    if (!records[0].exportTarget && !records[1].exportTarget)
        return;
    const CString paths[2] = {ExecutableProductPath(records[0], false), ExecutableProductPath(records[1], true)};
    for (int i = 0; i < 2; ++i)
        if (records[i].exportTarget && !ConfirmExeExportTarget(&module, paths[i]))
            return;
    // Stays false for an unticked, failed or cancelled build, so an older file at that path is not
    // started by mistake. The products start only after the block below has closed, when both
    // builds are over and the export flag is restored.
    bool built[2] = {false, false};
    {
        const ExportingScope exporting(module.GetSynth());
        const CWaitCursor busy(module.GetSynth() ? module.GetSynth()->GetView() : nullptr);
        for (int i = 0; i < 2; ++i)
            if (records[i].exportTarget)
                built[i] = BuildExecutable(module, paths[i], records[i], i == 1);
    }
    for (int i = 0; i < 2; ++i)
        if (built[i] && records[i].launchOnCompletion)
            OpenExecutableProduct(paths[i]);
}

// Both functions have the same signature, so swapping them here would still compile.
void InstallExportCommands() { InstallModuleExportCommands({&ExportExecutableCommand, &ExportVstCommand}); }
