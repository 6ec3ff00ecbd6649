/*
 * Forwards the plug-in core's engine calls to the synth, the preset manager and the process-wide
 * host transport functions, through one services object that can be swapped at run time.
 * PluginEngine reads an atomic pointer on each call and falls back to a built-in object while that
 * pointer is null; SetPluginEngineServices exchanges the pointer. Apart from forwarding, the
 * default object adds the engine lock around live parameter values, the program name and chunk
 * reading, and checks sizes and types where the engine's differ from the core's. A separate atomic
 * counter tells whether a schematic is being loaded anywhere in the process.
 */
#include "shell/plugin/PluginEngineServices.h"

#include "engine/synth/CSynth.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/protocol/services/HostTransport.h"
#include "shell/presets/CInstPresetManager.h"
#include "shell/presets/CInstVSTDelayCompensation.h"

#include <atomic>

namespace {

// Holds no state of its own: the synth, component or manager comes in with each call that needs
// one, so a single object serves all plug-in instances of the process.
class EngineServices final : public IPluginEngineServices {
public:
    void SetCodeMemorySize(int bytes) override { SetMaxCodeSize(bytes); }

    void LoadBitmapPool(CSynth* synth, CArchive& ar) override { synth->GetBitmapPool().Load(ar); }
    // Every bitmap that no component took while the schematic was built.
    void PurgeUnusedBitmaps(CSynth* synth) override { synth->GetBitmapPool().PurgeUnused(true); }
    void ReopenMidiDevices(CSynth*) override {}
    int GetDelayCompensationLatency(CInst* component) override
    {
        // The cast gives null for a null component as well as for one of another type, and both
        // then count as a latency of 0.
        auto* delay = dynamic_cast<CInstVSTDelayCompensation*>(component);
        return delay ? delay->GetLatency() : 0;
    }

    void LinkHostAudioInput(CSynth* synth, CInst* root, int input, const CString& name) override
    {
        synth->LinkHostAudioInput(root, input, name);
    }
    void LinkHostAudioOutput(CSynth* synth, CInst* root, int output, const CString& name) override
    {
        synth->LinkHostAudioOutput(root, output, name);
    }
    void LinkHostMidiInput(CSynth* synth, CInst* root, int input, const CString& name) override
    {
        synth->LinkHostMidiInput(root, input, name);
    }
    void LinkHostMidiOutput(CSynth* synth, CInst* root, int output, const CString& name) override
    {
        synth->LinkHostMidiOutput(root, output, name);
    }
    int GetPluginInputChannelCount(CSynth* synth) override { return synth->GetPluginInputChannelCount(); }
    void SetHostInputChannelCount(CSynth* synth, int channels) override
    {
        synth->SetHostInputChannelCount(channels);
    }
    int GetPluginOutputChannelCount(CSynth* synth) override
    {
        return synth->GetPluginOutputChannelCount();
    }
    CString GetInputBusName(CSynth* synth, int index) override { return synth->GetInputBusName(index); }
    CString GetOutputBusName(CSynth* synth, int index) override { return synth->GetOutputBusName(index); }
    bool HasHostMidiInput(CSynth* synth) override { return synth->HasHostMidiInput(); }
    bool HasHostMidiOutput(CSynth* synth) override { return synth->HasHostMidiOutput(); }
    CString GetMidiInName(CSynth* synth) override { return synth->GetMidiInName(); }
    CString GetMidiOutName(CSynth* synth) override { return synth->GetMidiOutName(); }

    void Render(CSynth* synth, float** inputs, float** outputs, int first, int count,
                int outputChannels) override
    {
        synth->Render(inputs, outputs, first, count, false, outputChannels);
    }
    void ReceiveHostMidi(CSynth* synth, CMidiMessage& message) override
    {
        synth->ReceiveHostMidi(&message);
    }
    void SetSamplePosition(CSynth* synth, int32_t position) override
    {
        synth->SetSamplePosition(position);
    }
    void SetAudioActive(CSynth* synth, bool active) override { synth->SetAudioRunning(active); }
    void SetSampleRate(CSynth* synth, float rate) override { synth->SetSampleRate(rate, false); }

    // The leading :: picks the free function. Without it the name would resolve to this member,
    // which would call itself without end; the same holds for the other HostSync_ forwarders.
    void HostSync_SetOffline(bool offline) override { ::HostSync_SetOffline(offline); }
    void HostSync_SetPlaying(bool playing) override { ::HostSync_SetPlaying(playing); }
    void HostSync_SetTempo(double tempo) override { ::HostSync_SetTempo(tempo); }
    void HostSync_SetPpqPosition(double position) override { ::HostSync_SetPpqPosition(position); }
    void HostSync_SetBarStartPosition(double position) override
    {
        ::HostSync_SetBarStartPosition(position);
    }
    void HostSync_SetTimeSigNumerator(double value) override { ::HostSync_SetTimeSigNumerator(value); }
    void HostSync_SetTimeSigDenominator(double value) override
    {
        ::HostSync_SetTimeSigDenominator(value);
    }
    void HostSync_NotifyAll() override { ::HostSync_NotifyAll(); }
    void HostSync_SetHostInfo(const CString& name, const CString& version, int value) override
    {
        ::HostSync_SetHostInfo(name, version, value);
    }

    CInstPresetManager* AsPresetManager(CInst* component) override
    {
        // The run-time check makes this usable on any component: null or another type gives null.
        // PresetManagerInSlot makes no such check and relies on what fills the slot.
        return dynamic_cast<CInstPresetManager*>(component);
    }
    CInstPresetManager* PresetManagerInSlot(IPresetManager* slot) override
    {
        // The preset manager is the one class that fills a module's preset slot.
        return static_cast<CInstPresetManager*>(slot);
    }
    // An implicit upcast, the reverse of PresetManagerInSlot; null stays null in both directions.
    IPresetManager* PresetSlotOf(CInstPresetManager* manager) override { return manager; }
    void NumberParameters(CInstPresetManager* manager) override { manager->NumberParameters(); }
    int GetProgramCount(CInstPresetManager* manager) override { return manager->GetProgramCount(); }
    int GetCurrentProgram(CInstPresetManager* manager) override
    {
        return manager->GetCurrentProgram();
    }
    CString GetProgramName(CInstPresetManager* manager, int program) override
    {
        return manager->GetProgramName(program);
    }
    int GetParameterCount(CInstPresetManager* manager) override
    {
        return manager->GetParameterCount();
    }
    CString GetParameterTitle(CInstPresetManager* manager, int index) override
    {
        return manager->GetParameterTitle(index);
    }
    CString GetParameterUnits(CInstPresetManager* manager, int index) override
    {
        return manager->GetParameterUnits(index);
    }
    // The live values are also written by the audio thread, under the engine lock.
    float GetParameterValue(CInstPresetManager* manager, int index) override
    {
        EngineLockScope lock;
        return manager->GetParameterValue(index);
    }
    void SetParameter(CInstPresetManager* manager, int index, float value) override
    {
        // Held for the whole call, so a store from the audio thread cannot fall between the steps
        // of the manager's program logic.
        EngineLockScope lock;
        manager->SetParameter(index, value);
    }
    void SetParameterFromAudio(CInstPresetManager* manager, int index, float value) override
    {
        EngineLockScope lock;
        // Only stores the value. Announcing is a separate call, so a caller can store several
        // parameters first and let the triggers run when all of them are in place.
        manager->StoreParameter(index, value);
    }
    void AnnounceParameterFromAudio(CInstPresetManager* manager, int index) override
    {
        EngineLockScope lock;
        manager->AnnounceParameter(index);
    }
    void SelectProgram(CInstPresetManager* manager, int program) override
    {
        manager->SelectProgram(program, true, false);
    }
    void SetCurrentProgramName(CInstPresetManager* manager, const CString& name) override
    {
        EngineLockScope lock;
        manager->SetCurrentProgramName(name, true);
    }
    bool GetChunk(CInstPresetManager* manager, std::vector<BYTE>& chunk, bool currentOnly) override
    {
        // One snapshot: the audio thread writes the live values under the same lock.
        EngineLockScope lock;
        // The manager hands out a pointer to bytes that are not freed here. They are copied into
        // the caller's vector before the lock is released, so the result does not depend on how
        // long the manager keeps them.
        const BYTE* bytes = nullptr;
        const int32_t length = manager->GetChunk(&bytes, currentOnly);
        // On this path the caller's vector keeps its former content, so only the return value
        // tells that there is no chunk.
        if (length <= 0 || !bytes)
            return false;
        chunk.assign(bytes, bytes + length);
        return true;
    }
    bool SetChunk(CInstPresetManager* manager, const BYTE* bytes, size_t length, bool currentOnly) override
    {
        // The manager takes a signed 32-bit length. 2147483647 bytes still pass; 2147483648 would
        // turn negative in the cast below, so it is refused before the manager sees it.
        if (length > size_t(INT32_MAX))
            return false;
        return manager->SetChunk(bytes, int32_t(length), currentOnly);
    }
};

// Built on the first call that finds nothing installed, or on the first install that has to name
// what it replaced. Initialisation of a local static is thread-safe, so racing first callers get
// the same object.
EngineServices& DefaultServices()
{
    // Never destroyed: instances may still be torn down while the process ends.
    static EngineServices* services = new EngineServices;
    return *services;
}

// Null stands for the default services. The pointer does not own its object: nothing here deletes
// an installed one, so whoever installs it keeps it alive while it can still be called.
std::atomic<IPluginEngineServices*> g_services{nullptr};
std::atomic<int> g_loadingCount{0};

} // namespace

IPluginEngineServices& PluginEngine()
{
    // Pairs with the exchange in SetPluginEngineServices: a thread that sees the new pointer also
    // sees everything written to the object before it was installed.
    IPluginEngineServices* services = g_services.load(std::memory_order_acquire);
    return services ? *services : DefaultServices();
}

IPluginEngineServices* SetPluginEngineServices(IPluginEngineServices* services)
{
    // One atomic step, so two threads installing at once each get back a distinct predecessor and
    // none is lost. A reference obtained earlier from PluginEngine still points to the replaced
    // object.
    IPluginEngineServices* previous = g_services.exchange(services, std::memory_order_acq_rel);
    // Never null, so the answer can be called or passed back to restore the former state. With
    // nothing installed, installing A answers the default object; installing B then answers A.
    return previous ? previous : &DefaultServices();
}

SchematicLoadingScope::SchematicLoadingScope()
{
    // With two instances loading, the count goes 0, 1, 2; the first to finish leaves 1, so the
    // flag stays set until the second brings it back to 0.
    g_loadingCount.fetch_add(1, std::memory_order_acq_rel);
}

SchematicLoadingScope::~SchematicLoadingScope()
{
    // Runs on an exception as well, so a load that fails part-way does not leave the flag set.
    g_loadingCount.fetch_sub(1, std::memory_order_acq_rel);
}

bool IsSchematicLoading()
{
    return g_loadingCount.load(std::memory_order_acquire) > 0;
}
