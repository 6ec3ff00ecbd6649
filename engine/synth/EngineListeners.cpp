#include "engine/protocol/services/EngineListeners.h"

#include "engine/synth/CSynth.h"

namespace {

// Calls the engine's add or remove operation with the listener, when it has an engine.
template <class L> void WithEngine(L* listener, void (CSynth::*operation)(L*))
{
    if (CSynth* synth = listener->GetListenerSynth())
        (synth->*operation)(listener);
}

} // namespace

void IAudioDeviceListener::Register() { WithEngine(this, &CSynth::AddAudioDeviceListener); }
void IAudioDeviceListener::Unregister() { WithEngine(this, &CSynth::RemoveAudioDeviceListener); }
void ISampleRateListener::Register() { WithEngine(this, &CSynth::AddSampleRateListener); }
void ISampleRateListener::Unregister() { WithEngine(this, &CSynth::RemoveSampleRateListener); }
void IMidiInputListener::Register() { WithEngine(this, &CSynth::AddMidiInputListener); }
void IMidiInputListener::Unregister() { WithEngine(this, &CSynth::RemoveMidiInputListener); }
void IMidiOutputListener::Register() { WithEngine(this, &CSynth::AddMidiOutputListener); }
void IMidiOutputListener::Unregister() { WithEngine(this, &CSynth::RemoveMidiOutputListener); }
void IPreCompileListener::Register() { WithEngine(this, &CSynth::AddPreCompileListener); }
void IPreCompileListener::Unregister() { WithEngine(this, &CSynth::RemovePreCompileListener); }
void IAfterLoadListener::Register() { WithEngine(this, &CSynth::AddAfterLoadListener); }
void IAfterLoadListener::Unregister() { WithEngine(this, &CSynth::RemoveAfterLoadListener); }
void IWorkerThreadOwner::Register() { WithEngine(this, &CSynth::AddWorkerThreadOwner); }
void IWorkerThreadOwner::Unregister() { WithEngine(this, &CSynth::RemoveWorkerThreadOwner); }
