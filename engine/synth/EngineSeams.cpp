#include "engine/synth/EngineSeams.h"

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

void MidiDevices_RemoveReceiver(IMIDIInReceiver* receiver)
{
    NotifyEngineSeam("MidiDevices_RemoveReceiver", receiver);
}

void AsioOnSynthDestroyed(CSynth* synth)
{
    NotifyEngineSeam("AsioOnSynthDestroyed", synth);
}

void DSoundOnSynthDestroyed(CSynth* synth)
{
    NotifyEngineSeam("DSoundOnSynthDestroyed", synth);
}

void VoiceManagerReleaseAllVoices(CInstFPVoices* voices)
{
    NotifyEngineSeam("CInstFPVoices::ReleaseAllVoices", voices);
}

void PolyStartReleaseAllVoices(IPolyStreamStartPoint* start)
{
    NotifyEngineSeam("IPolyStreamStartPoint::ReleaseAllVoices", start);
}

void TransportComponentMarkChanged(CInst* component)
{
    NotifyEngineSeam("CInstIsPlayingBool::MarkChanged", component);
}

void PostTimedValueEvent(CSynth*, CInst* component, int, float)
{
    NotifyEngineSeam("CSynth::PostTimedEvent", component);
}

void TransportComponentRefresh(CInst* component)
{
    NotifyEngineSeam("CInstIsPlayingBool::OnTick", component);
}

void OptionSelectorToggleOption(CInst* selector, int)
{
    NotifyEngineSeam("CInstOptionSelector::ToggleOption", selector);
}

void MidiInputSelectorOpenDevice(CInst* selector, int)
{
    NotifyEngineSeam("IMidiInputListener::OpenMidiInDevice", selector);
}

void ModuleCallEditHookRecursive(CInstCustom* module)
{
    NotifyEngineSeam("CInstCustom::CallEditHookRecursive", module);
}

void SchematicRecompile(CSynth* synth)
{
    NotifyEngineSeam("CSynth::Recompile", synth);
}

