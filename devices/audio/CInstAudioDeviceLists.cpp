/*
 * Keeps device and channel names as lists owned by each component and hands them out by pointer.
 * Attaching and engine events first rebuild the list and then fire the outputs, so a receiver that
 * reads back on the trigger gets the new names. Rebuild leaves the list untouched without an
 * engine or off the UI side.
 */
#include "devices/audio/CInstAudioDeviceLists.h"

#include "catalogue/StringResources.h"
#include "devices/audio/AudioDeviceListing.h"
#include "engine/protocol/services/EngineServices.h"

// ---- The name lists ------------------------------------------------------------------------

CInstAudioDeviceNames::CInstAudioDeviceNames(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                             int16_t y)
    : CInstAudioDeviceListener(typeId, synth, parent, x, y)
{
}

void CInstAudioDeviceNames::Rebuild()
{
    IEngineServices* engine = Engine();
    if (engine && OnUiSide())
        m_names = ListNames(*engine);
}

int CInstAudioDeviceNames::R2L_GetInt(CallId, int16_t)
{
    // Off the UI side the rebuild does nothing and the count is that of the last list built.
    Rebuild();
    return int(m_names.size());
}

std::vector<CString>* CInstAudioDeviceNames::R2L_GetStringArray(CallId, int16_t output)
{
    if (output != 1)
        return nullptr;
    Rebuild();
    // The pointer leads to the member itself, so its contents change with the next rebuild.
    return &m_names;
}

void CInstAudioDeviceNames::OnAttach()
{
    CInst::OnAttach();
    Rebuild();
    FireOutputs();
}

void CInstAudioDeviceNames::OnAudioDevicesChanged()
{
    Rebuild();
    FireOutputs();
}

CInstAudioDevices::CInstAudioDevices(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstAudioDeviceNames(typeId, synth, parent, x, y)
{
    // Rebuild calls ListNames, which is pure virtual in the base, so the first fill has to wait
    // for this constructor; the base constructor could not reach the override.
    Rebuild();
}

CString CInstAudioDevices::GetTypeName() { return LoadStringResource(26389); }
CString CInstAudioDevices::GetTypeDescription() { return LoadStringResource(26388); }

std::vector<CString> CInstAudioDevices::ListNames(IEngineServices& engine)
{
    return ListAudioDevices(engine).names;
}

CInstDSInDevices::CInstDSInDevices(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstAudioDeviceNames(typeId, synth, parent, x, y)
{
    Rebuild();
}

CString CInstDSInDevices::GetTypeName() { return LoadStringResource(21522); }
CString CInstDSInDevices::GetTypeDescription() { return LoadStringResource(21521); }

std::vector<CString> CInstDSInDevices::ListNames(IEngineServices& engine)
{
    return ListCaptureDevices(engine);
}

// ---- The channel lists ---------------------------------------------------------------------

CInstAudioInOuts::CInstAudioInOuts(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstAudioDeviceListener(typeId, synth, parent, x, y)
{
    Rebuild();
}

CString CInstAudioInOuts::GetTypeName() { return LoadStringResource(25719); }
CString CInstAudioInOuts::GetTypeDescription() { return LoadStringResource(25720); }

void CInstAudioInOuts::Rebuild()
{
    IEngineServices* engine = Engine();
    if (engine && OnUiSide())
        ListDeviceChannels(*engine, m_inputs, m_outputs);
}

std::vector<CString>* CInstAudioInOuts::R2L_GetStringArray(CallId, int16_t output)
{
    // Unlike the name lists, a read here does not rebuild: the channels are as they stood at
    // construction, the last attach or the last state change.
    if (output == 0)
        return &m_inputs;
    return output == 1 ? &m_outputs : nullptr;
}

void CInstAudioInOuts::OnAttach()
{
    CInst::OnAttach();
    Rebuild(); // the end points' stored selections are known by now
    FireOutputs();
}

void CInstAudioInOuts::OnAudioStateChanged()
{
    Rebuild();
    FireOutputs();
}
