#include "engine/protocol/services/EngineSeams.h"

#include "engine/events/CTimedEventValueRoom.h"
#include "engine/modules/CInstCustom.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/IAudioDeviceEndPoints.h"
#include "engine/sound/IPolyStreamStartPoint.h"
#include "engine/synth/CAudioDevicePaths.h"
#include "engine/synth/CSynth.h"
#include "engine/protocol/services/EngineListeners.h"

#include "engine/wireless/CInstWirelessOut.h"

#include "platform/win/Hook.h"

namespace {

Hook<void(const char*, const void*)>& Observer()
{
    static auto* hook = new Hook<void(const char*, const void*)>; // used until exit
    return *hook;
}

} // namespace

void NotifyEngineSeam(const char* seam, const void* subject)
{
    if (auto observer = Observer().Get())
        (*observer)(seam, subject);
}

EngineSeamObserver SetEngineSeamObserver(EngineSeamObserver observer)
{
    return Observer().Set(std::move(observer));
}

void WirelessOutUnlinkTargets(CInstWirelessOut* output)
{
    NotifyEngineSeam("CInstWirelessOut::UnlinkTargets", output);
    if (output)
        output->UnlinkTargets();
}

void AsioOnSynthDestroyed(CSynth* synth)
{
    NotifyEngineSeam("AsioOnSynthDestroyed", synth);
    if (CAudioDevicePaths* devices = synth ? synth->GetAudioDevices() : nullptr)
        devices->OnSynthDestroyed();
}

void DSoundOnSynthDestroyed(CSynth* synth)
{
    NotifyEngineSeam("DSoundOnSynthDestroyed", synth);
    if (CAudioDevicePaths* devices = synth ? synth->GetAudioDevices() : nullptr)
        devices->OnSynthDestroyed();
}

void DSoundSetActiveSynth(CSynth* synth)
{
    NotifyEngineSeam("DSoundSetActiveSynth", synth);
    if (CAudioDevicePaths* devices = synth ? synth->GetAudioDevices() : nullptr)
        devices->TakeDirectSound();
}

void AsioSetActiveSynth(CSynth* synth)
{
    NotifyEngineSeam("AsioSetActiveSynth", synth);
    if (CAudioDevicePaths* devices = synth ? synth->GetAudioDevices() : nullptr)
        devices->TakeAsio();
}

void PolyStartReleaseAllVoices(IPolyStreamStartPoint* start)
{
    NotifyEngineSeam("IPolyStreamStartPoint::ReleaseAllVoices", start);
    if (start)
        start->ReleaseVoices();
}

void PostTimedValueEvent(CSynth* synth, CInst* component, CTimedEventValueRoom& room, int output, float value)
{
    NotifyEngineSeam("CSynth::PostTimedEvent", component);
    CConnectorOut* connector = component ? component->GetOutputConnector(int16_t(output)) : nullptr;
    if (!synth || !connector)
        return;
    CTimedEventRoomValue* event = room.Take();
    if (!event)
        return; // counted by the room
    event->Prepare(synth->GetEventTime(), connector, output, value);
    synth->PostTimedEvent(event);
}

void OptionSelectorToggleOption(CInst* selector, int option)
{
    NotifyEngineSeam("CInstOptionSelector::ToggleOption", selector);
    if (auto* output = dynamic_cast<IDirectSoundOutputEndPoint*>(selector))
        output->ToggleRow(option);
}

void MidiInputSelectorOpenDevice(CInst* selector, int option)
{
    NotifyEngineSeam("IMidiInputListener::OpenMidiInDevice", selector);
    if (auto* listener = dynamic_cast<IMidiInputListener*>(selector))
        listener->OpenMidiInDevice(option);
}

void EngineKeyDown(CSynth* synth, unsigned key, unsigned, unsigned)
{
    NotifyEngineSeam("CSynth::OnKeyDown", synth);
    if (synth)
        synth->PlayKeyboardKeyDown(key);
}

void EngineKeyUp(CSynth* synth, unsigned key, unsigned, unsigned)
{
    NotifyEngineSeam("CSynth::OnKeyUp", synth);
    if (synth)
        synth->PlayKeyboardKeyUp(key);
}

void ModuleExportVst(CInst* module)
{
    NotifyEngineSeam("CInstCustom::ExportVst", module);
    if (auto* custom = dynamic_cast<CInstCustom*>(module))
        custom->ExportVst();
}
void ModuleExportExecutable(CInst* module)
{
    NotifyEngineSeam("CInstCustom::ExportExecutable", module);
    if (auto* custom = dynamic_cast<CInstCustom*>(module))
        custom->ExportExecutable();
}
