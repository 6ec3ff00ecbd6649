#include "engine/synth/EngineSeams.h"

#include "engine/events/CTimedEventRubyValue.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/synth/CSynth.h"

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

void PolyStartReleaseAllVoices(IPolyStreamStartPoint* start)
{
    NotifyEngineSeam("IPolyStreamStartPoint::ReleaseAllVoices", start);
}

void PostTimedValueEvent(CSynth* synth, CInst* component, int output, float value)
{
    NotifyEngineSeam("CSynth::PostTimedEvent", component);
    CConnectorOut* connector = component ? component->GetOutputConnector(int16_t(output)) : nullptr;
    if (!synth || !connector)
        return;
    auto* event = new CTimedEventValue(component, synth->GetEventTime());
    event->SetConnector(connector);
    event->m_index = output;
    event->m_value = RubyImmediateFloat(value);
    synth->PostTimedEvent(event);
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

void EngineKeyDown(CSynth* synth, unsigned, unsigned, unsigned)
{
    NotifyEngineSeam("CSynth::OnKeyDown", synth);
}

void EngineKeyUp(CSynth* synth, unsigned, unsigned, unsigned)
{
    NotifyEngineSeam("CSynth::OnKeyUp", synth);
}
