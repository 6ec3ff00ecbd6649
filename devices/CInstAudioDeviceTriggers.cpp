/*
 * Turns triggers into changes of the engine's device selection and passes device state changes on
 * as triggers. An incoming trigger only asks for a UI request; RunUiRequest later reads the index
 * where there is one, finds the end point that owns the row and toggles it. Queries on an output
 * skip the request and read the end points directly. The request is active only while the
 * component is joined, so it is switched off before the base class leaves and on after the base
 * class has joined.
 */
#include "devices/CInstAudioDeviceTriggers.h"

#include "base/ModulePath.h"
#include "base/RunMode.h"
#include "catalogue/StringResources.h"
#include "devices/AsioDriverHost.h"
#include "devices/AudioDeviceListing.h"
#include "devices/CInstStreamAsioIn.h"
#include "devices/CInstStreamAsioOut.h"
#include "devices/CInstStreamDirectSoundIn.h"
#include "devices/CInstStreamDirectSoundOut.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/EngineServices.h"

namespace {

// Toggling the selected row deselects it; an end point without one is left alone.
void DeselectSelectedRow(CInstAudioDeviceSelector* endPoint)
{
    if (endPoint && endPoint->GetSelectedIndex() != -1)
        endPoint->ToggleOption(endPoint->GetSelectedIndex());
}

// A row beyond the rows changes nothing.
void ToggleRow(CInstAudioDeviceSelector* endPoint, int row)
{
    if (endPoint && row >= 0 && row < int(endPoint->GetOptions().size()))
        endPoint->ToggleOption(row);
}

bool HasLinkedInput(CInst& component)
{
    // The connector itself may be missing, which counts as not linked.
    CConnectorIn* in = component.GetInputConnector(0);
    return in && in->GetLinkCount() > 0;
}

} // namespace

// ---- The shared trigger --------------------------------------------------------------------

CInstAudioDeviceTrigger::CInstAudioDeviceTrigger(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                                 int16_t y)
    : CInstAudioDeviceListener(typeId, synth, parent, x, y)
{
}

void CInstAudioDeviceTrigger::L2R_TriggerId(CallId, int16_t)
{
    // The index is not captured here. RunUiRequest reads it when it runs, so a value that changed
    // in between is the one used.
    if (Engine())
        Ask();
}

void CInstAudioDeviceTrigger::OnAudioStateChanged()
{
    if (CConnectorOut* out = GetOutputConnector(0))
        out->L2R_TriggerId(NextTriggerId());
}

void CInstAudioDeviceTrigger::Unregister()
{
    // Off before the base class leaves: work that is still posted must not run against an engine
    // the component is giving up.
    m_request.SetActive(false);
    CInstAudioDeviceListener::Unregister();
}

void CInstAudioDeviceTrigger::Register()
{
    CInstAudioDeviceListener::Register();
    // On only after the base class has joined, the reverse of Unregister.
    m_request.SetActive(true);
}

void CInstAudioDeviceTrigger::OnRemove()
{
    // Removal and reinsertion keep the same order as Unregister and Register, since a removed
    // component may still have work posted.
    m_request.SetActive(false);
    CInstAudioDeviceListener::OnRemove();
}

void CInstAudioDeviceTrigger::OnReinsert()
{
    CInstAudioDeviceListener::OnReinsert();
    m_request.SetActive(true);
}

int CInstAudioDeviceTrigger::ReadIndex()
{
    CConnectorIn* in = GetInputConnector(0);
    // A missing connector reads as 0, which names the first row; it takes a negative value to
    // deselect.
    return in ? in->R2L_GetInt(NextTriggerId()) : 0;
}

void CInstAudioDeviceTrigger::RedrawView()
{
    IEngineServices* engine = Engine();
    if (engine && GetRunMode() != kRunModeExecutable && !GetDeviceSwitch())
        engine->InvalidateView(nullptr, false, Gdiplus::Rect(), false, false);
}

// ---- Audio Select --------------------------------------------------------------------------

CInstAudioSelect::CInstAudioSelect(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstAudioDeviceTrigger(typeId, synth, parent, x, y)
{
}

CString CInstAudioSelect::GetTypeName() { return LoadStringResource(26396); }
CString CInstAudioSelect::GetTypeDescription() { return LoadStringResource(26395); }

void CInstAudioSelect::RunUiRequest()
{
    IEngineServices* engine = Engine();
    if (!engine)
        return;
    const int index = ReadIndex();
    // Listed anew for each request, because the number of DirectSound rows decides where the ASIO
    // rows begin.
    const AudioDeviceListing listing = ListAudioDevices(*engine);
    if (index < 0) {
        // Each end point is asked for its selection just before it is toggled. If deselecting the
        // first has already cleared another, that one is left alone and not toggled on again.
        DeselectSelectedRow(engine->GetAsioIn());
        DeselectSelectedRow(engine->GetAsioOut());
        DeselectSelectedRow(engine->GetDSoundOut());
    } else if (index >= listing.directSoundCount) {
        // With 3 DirectSound rows, index 5 becomes ASIO row 2, while index 2 goes to the
        // DirectSound output below. An index past the last ASIO row changes nothing.
        ToggleRow(AsioSelectionTarget(*engine), index - listing.directSoundCount);
    } else {
        ToggleRow(engine->GetDSoundOut(), index);
    }
    RedrawView();
}

int CInstAudioSelect::R2L_GetInt(CallId, int16_t)
{
    IEngineServices* engine = Engine();
    if (!engine)
        return -1;
    const CInstStreamDirectSoundOut* out = engine->GetDSoundOut();
    // A DirectSound selection is reported first; ASIO is looked at only when there is none.
    if (out && out->GetSelectedIndex() != -1)
        return out->GetSelectedIndex();
    const CInstAudioDeviceSelector* asio = AsioSelectionTarget(*engine);
    if (!asio || asio->GetSelectedIndex() == -1)
        return -1;
    // Undoes the subtraction in RunUiRequest: ASIO row 2 behind 3 DirectSound rows reads as 5.
    // Without a DirectSound output the ASIO row is the index itself.
    return asio->GetSelectedIndex() + (out ? int(out->GetOptions().size()) : 0);
}

void CInstAudioSelect::OnAttach()
{
    CInst::OnAttach();
    // Without a link, whatever the input reads would be taken as an index and toggle a row merely
    // because the component was attached.
    if (Engine() && HasLinkedInput(*this))
        Ask();
}

// ---- DS In Select --------------------------------------------------------------------------

CInstDSInSelect::CInstDSInSelect(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstAudioDeviceTrigger(typeId, synth, parent, x, y)
{
}

CString CInstDSInSelect::GetTypeName() { return LoadStringResource(21529); }
CString CInstDSInSelect::GetTypeDescription() { return LoadStringResource(21528); }

void CInstDSInSelect::RunUiRequest()
{
    IEngineServices* engine = Engine();
    if (!engine)
        return;
    const int index = ReadIndex();
    // The index addresses the capture rows directly; no ASIO rows follow them, so there is nothing
    // to subtract.
    if (index < 0)
        DeselectSelectedRow(engine->GetDSoundIn());
    else
        ToggleRow(engine->GetDSoundIn(), index);
    RedrawView();
}

int CInstDSInSelect::R2L_GetInt(CallId, int16_t)
{
    IEngineServices* engine = Engine();
    const CInstStreamDirectSoundIn* in = engine ? engine->GetDSoundIn() : nullptr;
    return in ? in->GetSelectedIndex() : -1;
}

void CInstDSInSelect::OnAttach()
{
    CInst::OnAttach();
    if (Engine() && HasLinkedInput(*this))
        Ask();
}

// ---- ASIO Panel ----------------------------------------------------------------------------

CInstASIOPanel::CInstASIOPanel(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstAudioDeviceTrigger(typeId, synth, parent, x, y)
{
}

CString CInstASIOPanel::GetTypeName() { return LoadStringResource(20588); }
CString CInstASIOPanel::GetTypeDescription() { return LoadStringResource(20587); }

void CInstASIOPanel::RunUiRequest()
{
    IEngineServices* engine = Engine();
    // Tested when the request runs and not when the trigger arrives, as the driver may have been
    // deselected in between.
    if (engine && HasAsioSelection(*engine))
        AsioShowControlPanel();
}

bool CInstASIOPanel::R2L_GetBoolean(CallId, int16_t)
{
    IEngineServices* engine = Engine();
    // The same test as in RunUiRequest, so false means that a trigger would open no panel at this
    // moment.
    return engine && HasAsioSelection(*engine);
}

// ---- Clear Audio ---------------------------------------------------------------------------

CString CInstClearAudio::GetTypeName() { return LoadStringResource(20825); }
CString CInstClearAudio::GetTypeDescription() { return LoadStringResource(20824); }

void CInstClearAudio::L2R_TriggerId(CallId, int16_t)
{
    if (Engine())
        m_request.Ask();
}

void CInstClearAudio::RunUiRequest()
{
    // The pre-compile listeners first (voices, held notes), then the audio code rebuilt
    // with a new sound process.
    if (IEngineServices* engine = Engine())
        engine->NotifyListenersLocked(true, false, false);
}

void CInstClearAudio::Unregister()
{
    // This class derives from CInst and not from the shared trigger, so it holds its own request
    // and has to repeat the switching in all four leaving and joining methods.
    m_request.SetActive(false);
    CInst::Unregister();
}

void CInstClearAudio::Register()
{
    CInst::Register();
    m_request.SetActive(true);
}

void CInstClearAudio::OnRemove()
{
    m_request.SetActive(false);
    CInst::OnRemove();
}

void CInstClearAudio::OnReinsert()
{
    CInst::OnReinsert();
    m_request.SetActive(true);
}
