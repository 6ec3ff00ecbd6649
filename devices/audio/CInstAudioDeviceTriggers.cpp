/*
 * Turns requests from the schematic into changes of the engine's audio device selection, and
 * reports that selection back as an index. The select components pull an index from input 0 and
 * toggle a row of the matching end point, which holds the selection itself. The other components
 * open the driver's panel or have the engine notify its listeners. When the audio state changes,
 * the shared base sends a trigger on output 0, so that receivers can read the new value.
 */
#include "devices/audio/CInstAudioDeviceTriggers.h"

#include "base/ModulePath.h"
#include "base/RunMode.h"
#include "catalogue/StringResources.h"
#include "devices/audio/AsioDriverHost.h"
#include "devices/audio/AudioDeviceListing.h"
#include "devices/audio/CInstStreamAsioIn.h"
#include "devices/audio/CInstStreamAsioOut.h"
#include "devices/audio/CInstStreamDirectSoundIn.h"
#include "devices/audio/CInstStreamDirectSoundOut.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"

namespace {

// Toggling the selected row deselects it; an end point without one is left alone.
void DeselectSelectedRow(CInstAudioDeviceSelector* endPoint)
{
    // The check matters because the toggle works both ways: it is used here only to turn off a row
    // known to be selected.
    if (endPoint && endPoint->GetSelectedIndex() != -1)
        endPoint->ToggleOption(endPoint->GetSelectedIndex());
}

// A row beyond the rows changes nothing.
void ToggleRow(CInstAudioDeviceSelector* endPoint, int row)
{
    if (endPoint && row >= 0 && row < int(endPoint->GetOptions().size()))
        endPoint->ToggleOption(row);
}

} // namespace

// ---- The shared trigger --------------------------------------------------------------------

void CInstAudioDeviceTrigger::OnAudioStateChanged()
{
    if (CConnectorOut* out = GetOutputConnector(0))
        out->L2R_TriggerId(NextTriggerId());
}

void CInstAudioDeviceTrigger::RedrawView()
{
    IEngineServices* engine = Engine();
    // The view is left alone in the standalone program and while the device switch is on, the same
    // rule as in ClearSelection.
    if (engine && GetRunMode() != kRunModeExecutable && !GetDeviceSwitch())
        engine->InvalidateView(nullptr, false, Gdiplus::Rect(), false, false);
}

void CInstAudioDeviceIndexSelect::OnAttach()
{
    CInst::OnAttach();
    CConnectorIn* in = GetInputConnector(0);
    // Joining the engine asks only when something is linked; otherwise adding an unlinked
    // component could toggle a row by itself.
    if (Engine() && in && in->GetLinkCount() > 0)
        Ask();
}

int CInstAudioDeviceIndexSelect::ReadIndex()
{
    CConnectorIn* in = GetInputConnector(0);
    // A fresh id for each read, so that a source which remembers ids does not treat it as a
    // repeat.
    return in ? in->R2L_GetInt(NextTriggerId()) : 0;
}

// ---- Audio Select --------------------------------------------------------------------------

CString CInstAudioSelect::GetTypeName() { return LoadStringResource(26396); }
CString CInstAudioSelect::GetTypeDescription() { return LoadStringResource(26395); }

void CInstAudioSelect::RunUiRequest()
{
    IEngineServices* engine = Engine();
    if (!engine)
        return;
    const int index = ReadIndex();
    const AudioDeviceListing listing = ListAudioDevices(*engine);
    // A negative index clears both ASIO end points and the DirectSound output; the DirectSound
    // input is not touched, as it has its own select component.
    if (index < 0) {
        DeselectSelectedRow(EngineAsioIn(*engine));
        DeselectSelectedRow(EngineAsioOut(*engine));
        DeselectSelectedRow(EngineDSoundOut(*engine));
    } else if (index >= listing.directSoundCount) {
        // The joint list holds the DirectSound rows first. With 3 of them, index 1 toggles
        // DirectSound row 1 and index 4 toggles ASIO row 4 - 3 = 1. An index past the last driver
        // is dropped by ToggleRow. Asking for the row already selected deselects it.
        ToggleRow(AsioSelectionTarget(*engine), index - listing.directSoundCount);
    } else {
        ToggleRow(EngineDSoundOut(*engine), index);
    }
    RedrawView();
}

int CInstAudioSelect::R2L_GetInt(CallId, int16_t)
{
    IEngineServices* engine = Engine();
    if (!engine)
        return -1;
    // The DirectSound output is asked first, so its row is the one reported if an ASIO row is
    // selected too.
    const CInstStreamDirectSoundOut* out = EngineDSoundOut(*engine);
    if (out && out->GetSelectedIndex() != -1)
        return out->GetSelectedIndex();
    const CInstAudioDeviceSelector* asio = AsioSelectionTarget(*engine);
    if (!asio || asio->GetSelectedIndex() == -1)
        return -1;
    // The reverse of the split in RunUiRequest: ASIO row 1 behind 3 DirectSound rows reads as 4.
    // Without a DirectSound output nothing is added.
    return asio->GetSelectedIndex() + (out ? int(out->GetOptions().size()) : 0);
}

// ---- DS In Select --------------------------------------------------------------------------

CString CInstDSInSelect::GetTypeName() { return LoadStringResource(21529); }
CString CInstDSInSelect::GetTypeDescription() { return LoadStringResource(21528); }

void CInstDSInSelect::RunUiRequest()
{
    IEngineServices* engine = Engine();
    if (!engine)
        return;
    const int index = ReadIndex();
    // Capture devices have a list of their own, so the index is the row itself, with no offset.
    if (index < 0)
        DeselectSelectedRow(EngineDSoundIn(*engine));
    else
        ToggleRow(EngineDSoundIn(*engine), index);
    RedrawView();
}

int CInstDSInSelect::R2L_GetInt(CallId, int16_t)
{
    IEngineServices* engine = Engine();
    const CInstStreamDirectSoundIn* in = engine ? EngineDSoundIn(*engine) : nullptr;
    // The answer -1 covers a missing engine, a missing end point and an end point with no selected
    // row.
    return in ? in->GetSelectedIndex() : -1;
}

// ---- ASIO Panel ----------------------------------------------------------------------------

CString CInstASIOPanel::GetTypeName() { return LoadStringResource(20588); }
CString CInstASIOPanel::GetTypeDescription() { return LoadStringResource(20587); }

void CInstASIOPanel::RunUiRequest()
{
    // Only an open driver has a panel: a selection that opened nothing (every plug-in)
    // would otherwise raise the layer's "no driver" box at each trigger.
    IEngineServices* engine = Engine();
    if (engine && HasAsioSelection(*engine) && AsioIsDriverOpen())
        AsioShowControlPanel();
}

bool CInstASIOPanel::R2L_GetBoolean(CallId, int16_t)
{
    // This tells of a selected row, not of an open driver, so it can be true while a trigger shows
    // no panel.
    IEngineServices* engine = Engine();
    return engine && HasAsioSelection(*engine);
}

// ---- Clear Audio ---------------------------------------------------------------------------

CString CInstClearAudio::GetTypeName() { return LoadStringResource(20825); }
CString CInstClearAudio::GetTypeDescription() { return LoadStringResource(20824); }

void CInstClearAudio::RunUiRequest()
{
    // The pre-compile listeners first (voices, held notes), then the audio code rebuilt
    // with a new sound process.
    if (IEngineServices* engine = Engine())
        engine->NotifyListenersLocked(true, false, false);
}
