/*
 * Looks up folders and file names anew at each pull and stores none of them, so a changed option
 * or schematic path shows at the next pull. Since nothing here watches for such changes, receivers
 * learn of them only through triggers: each component fires its outputs when attached, and two
 * also pass on incoming ones.
 */
#include "components/logic/CInstFolders.h"

#include "base/COptions.h"
#include "base/Files.h"
#include "base/Folders.h"
#include "base/RunMode.h"
#include "components/logic/InputPulls.h"
#include "engine/protocol/services/EngineServices.h"

namespace {

constexpr int kInstallFolderNumber = -1;

bool RunsAsDeliverable()
{
    // The range test relies on the run mode constants being ordered, with every deliverable kind
    // between the executable and VST3.
    const int32_t mode = GetRunMode();
    return mode >= kRunModeExecutable && mode <= kRunModeVst3;
}

void FireEveryOutput(CInst& component)
{
    // One id serves all outputs, so a receiver linked to several of them can recognise a single
    // event.
    const CallId id = component.NextTriggerId();
    for (int output = 0; output < component.GetOutputCount(); ++output)
        input_pulls::Fire(component, output, id);
}

} // namespace

// ---- Plug-in folder ----------------------------------------------------------------------

CString CInstPluginFolder::R2L_GetString(CallId id, int16_t)
{
    // The order sets the priority: a deliverable answers its own module's folder even if the input
    // is linked. Otherwise the link wins over the export option, and the default plug-in folder
    // comes last.
    if (RunsAsDeliverable())
        return GetModuleFolder();
    if (input_pulls::Linked(*this, 0))
        return input_pulls::Text(*this, 0, id);
    const CString folder = GetOptions().vst2Export64.folder;
    return folder.IsEmpty() ? GetVst2PluginFolder() : folder;
}

void CInstPluginFolder::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == 0)
        input_pulls::Fire(*this, 0, id);
}

void CInstPluginFolder::OnAttach()
{
    input_pulls::Fire(*this, 0, NextTriggerId());
}

// ---- Schematic folder --------------------------------------------------------------------

CString CInstSchematicFolder::R2L_GetString(CallId, int16_t output)
{
    const IEngineServices* engine = Engine();
    if (!engine)
        return CString();
    const CString path = engine->GetSchematicPath();
    switch (output) {
    case 0: return GetPathFolder(path);
    case 1: return GetPathFileName(path);
    default: return CString();
    }
}

void CInstSchematicFolder::OnAttach()
{
    FireEveryOutput(*this);
}

// ---- System folders ----------------------------------------------------------------------

CInstSystemFolders::CInstSystemFolders(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                       int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

CString CInstSystemFolders::R2L_GetString(CallId id, int16_t output)
{
    switch (output) {
    case 0: return GetDocumentsFolder();
    case 1: return GetAppDataFolder();
    case 2: {
        // The input is pulled for this output only; -1 selects the install folder, and other
        // numbers go to the shell folder lookup.
        const int number = input_pulls::Int(*this, 0, id);
        return number == kInstallFolderNumber ? GetInstallFolder() : GetShellFolder(number);
    }
    default: return CString();
    }
}

void CInstSystemFolders::L2R_TriggerId(CallId id, int16_t)
{
    // Only output 2 depends on the input, so a trigger leaves the two fixed folders alone.
    input_pulls::Fire(*this, 2, id);
}

void CInstSystemFolders::OnAttach()
{
    FireEveryOutput(*this);
}
