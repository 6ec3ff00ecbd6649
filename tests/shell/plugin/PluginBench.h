/*
 * Builds real plug-in instances inside the test process and lets a test observe or replace what
 * they ask of the engine. PluginBench holds a root module; boundary components are added to it
 * first, then Stream writes the module to bytes, Install makes those bytes the process-wide
 * schematic and CVst3Synth::Create reads it. A component added after Stream is therefore missing
 * from the instance. RecordingServices swaps itself in as the engine services for its lifetime,
 * logs rendering and host MIDI instead of passing them on, and can play the part of a preset
 * manager. PluginRef gives up the instance's reference at the end of the scope.
 */
#pragma once
// Plug-in instances built in the test process from schematics made in code: the root
// module with its boundary components is written as an exported product's stream, the
// stream becomes the process-wide schematic, and the engine services are watched.
#include "catalogue/types/ConnectorType.h"
#include "devices/host/CInstMidiVstInput.h"
#include "devices/host/CInstMidiVstOutput.h"
#include "devices/host/CInstStreamVstInput.h"
#include "devices/host/CInstStreamVstOutput.h"
#include "engine/protocol/CMidiMessage.h"
#include "engine/modules/CInstAllIn.h"
#include "engine/modules/CInstAllOut.h"
#include "engine/protocol/services/IPresetManager.h"
#include "platform/mfc/CMemFile.h"
#include "base/COptions.h"
#include "shell/PluginStartup.h"
#include "shell/plugin/CVst3Synth.h"
#include "shell/plugin/PluginEngineServices.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"
#include "toolbox/export/Vst3StreamWriter.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Records what the plug-in asks of the engine; the rest goes to the services it
// replaced. Render and MIDI are recorded without allocating while reserved room lasts.
class RecordingServices final : public IPluginEngineServices {
public:
    // One record serves both kinds; the fields that belong to the other kind are stored as 0, so
    // look at kind before reading them.
    struct Call {
        enum Kind { render, midi } kind;
        CSynth* synth;
        int first, count; // render
        int status, channel, data1, data2; // midi
    };

    // SetPluginEngineServices hands back the services that were in place, and these are kept both
    // for forwarding and for putting back. The reserved 4096 records are shared by render and MIDI
    // calls; the next one makes the vector reallocate, which a test counting allocations would
    // notice.
    RecordingServices() : m_base(SetPluginEngineServices(this)) { calls.reserve(4096); }
    // Puts back what the constructor found, so nested recorders must be destroyed in the reverse
    // order of their making.
    ~RecordingServices() override { SetPluginEngineServices(m_base); }

    std::vector<Call> calls;
    // Runs on the thread that renders, after the call is logged and with the mutex free again.
    // Since Render does not forward, this is the place for a test to fill the output buffers.
    std::function<void(float** in, float** out, int first, int count)> onRender;
    // Answered for whichever module is asked about, so a test can set the delay it wants without
    // building one.
    int latency = 0;
    int offlineCount = 0;
    std::vector<std::string> hostInfo;

    void SetCodeMemorySize(int bytes) override { m_base->SetCodeMemorySize(bytes); }
    // Told once the stored bitmap pool is read, before the schematic is built.
    std::function<void(CSynth*)> onBitmapsLoaded;
    void LoadBitmapPool(CSynth* s, CArchive& ar) override
    {
        // The stored pool is read first, so the callback sees it filled.
        m_base->LoadBitmapPool(s, ar);
        if (onBitmapsLoaded)
            onBitmapsLoaded(s);
    }
    void PurgeUnusedBitmaps(CSynth* s) override { m_base->PurgeUnusedBitmaps(s); }
    void ReopenMidiDevices(CSynth* s) override { m_base->ReopenMidiDevices(s); }
    int GetDelayCompensationLatency(CInst*) override { return latency; }
    void LinkHostAudioInput(CSynth* s, CInst* r, int i, const CString& n) override
    {
        m_base->LinkHostAudioInput(s, r, i, n);
    }
    void LinkHostAudioOutput(CSynth* s, CInst* r, int i, const CString& n) override
    {
        m_base->LinkHostAudioOutput(s, r, i, n);
    }
    void LinkHostMidiInput(CSynth* s, CInst* r, int i, const CString& n) override
    {
        m_base->LinkHostMidiInput(s, r, i, n);
    }
    void LinkHostMidiOutput(CSynth* s, CInst* r, int i, const CString& n) override
    {
        m_base->LinkHostMidiOutput(s, r, i, n);
    }
    int GetPluginInputChannelCount(CSynth* s) override { return m_base->GetPluginInputChannelCount(s); }
    int GetPluginOutputChannelCount(CSynth* s) override { return m_base->GetPluginOutputChannelCount(s); }
    void SetHostInputChannelCount(CSynth* s, int c) override { m_base->SetHostInputChannelCount(s, c); }
    CString GetInputBusName(CSynth* s, int i) override { return m_base->GetInputBusName(s, i); }
    CString GetOutputBusName(CSynth* s, int i) override { return m_base->GetOutputBusName(s, i); }
    bool HasHostMidiInput(CSynth* s) override { return m_base->HasHostMidiInput(s); }
    bool HasHostMidiOutput(CSynth* s) override { return m_base->HasHostMidiOutput(s); }
    CString GetMidiInName(CSynth* s) override { return m_base->GetMidiInName(s); }
    CString GetMidiOutName(CSynth* s) override { return m_base->GetMidiOutName(s); }

    void Render(CSynth* s, float** in, float** out, int first, int count, int) override
    {
        // Not forwarded to the replaced services: the engine computes nothing, and the output
        // holds only what onRender writes. The last argument is not recorded.
        Record({Call::render, s, first, count, 0, 0, 0, 0});
        if (onRender)
            onRender(in, out, first, count);
    }
    void ReceiveHostMidi(CSynth* s, CMidiMessage& m) override
    {
        // The message's fields are copied into the record, so it stays valid after the message is
        // gone. Nothing reaches the engine, so a note sent here starts no voice.
        Record({Call::midi, s, 0, 0, m.m_status, m.m_channel, m.m_data1, m.m_data2});
    }
    void SetSamplePosition(CSynth* s, int32_t p) override { m_base->SetSamplePosition(s, p); }
    void SetAudioActive(CSynth* s, bool a) override { m_base->SetAudioActive(s, a); }
    void SetSampleRate(CSynth* s, float rate) override { m_base->SetSampleRate(s, rate); }
    // Counts only the switches to offline; a call with false leaves the number as it is.
    void HostSync_SetOffline(bool offline) override { offlineCount += offline ? 1 : 0; }
    void HostSync_SetPlaying(bool) override {}
    void HostSync_SetTempo(double) override {}
    void HostSync_SetPpqPosition(double) override {}
    void HostSync_SetBarStartPosition(double) override {}
    void HostSync_SetTimeSigNumerator(double) override {}
    void HostSync_SetTimeSigDenominator(double) override {}
    void HostSync_NotifyAll() override {}
    void HostSync_SetHostInfo(const CString& name, const CString&, int) override
    {
        hostInfo.push_back(name.GetString());
    }
    // A preset manager of the tests' own, when presets is set: its programs and values.
    bool presets = false;
    // The program count follows this list's size, so a test changes the number of programs by
    // replacing the list. The same holds for values and the parameter count.
    std::vector<std::string> programNames = {"Init", "Bass", "Lead"};
    std::vector<float> values = {0.25f, 0.75f};
    int currentProgram = 0;
    // Values set through SetParameter and through SetParameterFromAudio are logged apart, so a
    // test can tell which path a host value took.
    std::vector<std::pair<int, float>> uiValues, audioValues;
    std::vector<int> announced; // the triggers of automated parameters, fired in the block
    std::vector<int> selections;

    // The pointer is only a handle: it is the address of a char, with no CInstPresetManager behind
    // it. It may be compared but never dereferenced, which is why the methods below check for it
    // before they forward.
    CInstPresetManager* Manager() { return reinterpret_cast<CInstPresetManager*>(&m_manager); }
    // What a module's preset slot holds of the tests' own manager.
    IPresetManager* Slot() { return &m_slot; }
    // With presets off this is false even for the handle, and the call then goes to the replaced
    // services. Leave presets on for as long as an instance may hold the handle.
    bool Ours(CInstPresetManager* m) { return presets && m == Manager(); }

    CInstPresetManager* AsPresetManager(CInst* c) override
    {
        // With presets on, whichever component is asked about counts as the manager; its type is
        // not looked at.
        return presets ? Manager() : m_base->AsPresetManager(c);
    }
    CInstPresetManager* PresetManagerInSlot(IPresetManager* slot) override
    {
        // Recognised by the slot's address alone, whether or not presets is set.
        return slot == Slot() ? Manager() : m_base->PresetManagerInSlot(slot);
    }
    IPresetManager* PresetSlotOf(CInstPresetManager* m) override
    {
        return m == Manager() ? Slot() : m_base->PresetSlotOf(m);
    }
    void NumberParameters(CInstPresetManager* m) override
    {
        if (!Ours(m))
            m_base->NumberParameters(m);
    }
    int GetProgramCount(CInstPresetManager* m) override
    {
        return Ours(m) ? int(programNames.size()) : m_base->GetProgramCount(m);
    }
    int GetCurrentProgram(CInstPresetManager* m) override
    {
        return Ours(m) ? currentProgram : m_base->GetCurrentProgram(m);
    }
    CString GetProgramName(CInstPresetManager* m, int p) override
    {
        // The index is not checked: p must lie in 0 to programNames.size() - 1.
        return Ours(m) ? CString(programNames[size_t(p)].c_str()) : m_base->GetProgramName(m, p);
    }
    int GetParameterCount(CInstPresetManager* m) override
    {
        return Ours(m) ? int(values.size()) : m_base->GetParameterCount(m);
    }
    CString GetParameterTitle(CInstPresetManager* m, int i) override
    {
        // Parameter 0 is "Cutoff" and any other index is "Res", so titles repeat if values grows
        // beyond two.
        return Ours(m) ? CString(i ? "Res" : "Cutoff") : m_base->GetParameterTitle(m, i);
    }
    CString GetParameterUnits(CInstPresetManager* m, int i) override
    {
        return Ours(m) ? CString("Hz") : m_base->GetParameterUnits(m, i);
    }
    float GetParameterValue(CInstPresetManager* m, int i) override
    {
        return Ours(m) ? values[size_t(i)] : m_base->GetParameterValue(m, i);
    }
    std::function<void()> onSetParameter; // the engine's answer to a host value
    // Logs the value but leaves values unchanged, so GetParameterValue still gives the old number.
    // A test that needs the engine to take the value over does that in onSetParameter.
    void SetParameter(CInstPresetManager* m, int i, float v) override
    {
        if (Ours(m)) {
            uiValues.emplace_back(i, v);
            if (onSetParameter)
                onSetParameter();
        }
        else
            m_base->SetParameter(m, i, v);
    }
    void SetParameterFromAudio(CInstPresetManager* m, int i, float v) override
    {
        if (Ours(m)) {
            // Shares the mutex with Record, so values from the audio thread and logged calls can
            // arrive from different threads.
            std::lock_guard<std::mutex> lock(m_mutex);
            audioValues.emplace_back(i, v);
        } else {
            m_base->SetParameterFromAudio(m, i, v);
        }
    }
    void AnnounceParameterFromAudio(CInstPresetManager* m, int i) override
    {
        if (Ours(m))
            announced.push_back(i);
        else
            m_base->AnnounceParameterFromAudio(m, i);
    }
    void SelectProgram(CInstPresetManager* m, int p) override
    {
        if (!Ours(m))
            return m_base->SelectProgram(m, p);
        // Each selection is logged, even of the program already current. The values then depend on
        // the program, so a test can see that they were read again: program 0 gives 0.5 and 0.1,
        // program 2 gives 0.7 and 0.1.
        selections.push_back(p);
        currentProgram = p;
        values = {0.5f + 0.1f * float(p), 0.1f};
    }
    void SetCurrentProgramName(CInstPresetManager* m, const CString& name) override
    {
        if (!Ours(m))
            return m_base->SetCurrentProgramName(m, name);
        // Renames the current program in place; currentProgram must be a valid index into
        // programNames.
        programNames[size_t(currentProgram)] = name.GetString();
    }
    bool GetChunk(CInstPresetManager* m, std::vector<BYTE>& c, bool currentOnly) override
    {
        if (!Ours(m))
            return m_base->GetChunk(m, c, currentOnly);
        // Hands out the bytes of chunk as they are, set by a test or by SetChunk, whatever
        // currentOnly says. An empty chunk makes the answer false.
        c = chunk;
        return !c.empty();
    }
    bool SetChunk(CInstPresetManager* m, const BYTE* b, size_t n, bool currentOnly) override
    {
        if (!Ours(m))
            return m_base->SetChunk(m, b, n, currentOnly);
        // Replaces the stored bytes without interpreting them, so programs and values stay as they
        // were. With n of 0 the old chunk is still dropped and the answer is false.
        chunk.assign(b, b + n);
        return n > 0;
    }
    std::vector<BYTE> chunk;

    // Returns a filtered copy in the order of recording. The log is read without the mutex, so
    // call this when no other thread is still recording.
    std::vector<Call> Renders() const { return Only(Call::render); }
    std::vector<Call> Midi() const { return Only(Call::midi); }

private:
    void Record(const Call& call)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        calls.push_back(call);
    }
    std::vector<Call> Only(Call::Kind kind) const
    {
        std::vector<Call> only;
        for (const Call& call : calls)
            if (call.kind == kind)
                only.push_back(call);
        return only;
    }

    IPluginEngineServices* m_base;
    std::mutex m_mutex;
    // Only its address matters, as the handle Manager gives out.
    char m_manager = 0;
    // An object with a real address and empty methods, so a module can hold it in its preset slot
    // and call it without effect.
    struct SlotStandIn final : IPresetManager {
        void ApplyProgramInputs(bool) override {}
        void NumberParameters() override {}
    } m_slot;
};

// Releases a plug-in object at the end of a scope.
struct PluginRef {
    // Takes over the caller's reference without adding one, so a fresh instance from Create or
    // Build can be passed straight in. Null is allowed.
    explicit PluginRef(CVst3Synth* p = nullptr) : plugin(p) {}
    ~PluginRef()
    {
        if (plugin)
            plugin->release();
    }
    // A copy would release the same reference a second time.
    PluginRef(const PluginRef&) = delete;
    PluginRef& operator=(const PluginRef&) = delete;
    // Does not check for null; test the object with its bool conversion first.
    CVst3Synth* operator->() const { return plugin; }
    explicit operator bool() const { return plugin != nullptr; }
    CVst3Synth* plugin;
};

// The root module of a product and the types its components take.
class PluginBench : public ModuleBench {
public:
    static constexpr int kMonoIn = 75, kMidiIn = 73, kFloatIn = 3;
    static constexpr int kMonoOut = 9, kMidiOut = 74;

    PluginBench() : m_mode(kRunModeVst3)
    {
        // The host end points the engine makes in the top module.
        Catalogue().Define(CInstStreamVstInput::kTypeId, {}, {});
        // The catalogue needs both the connector lists, inputs before outputs, and a creating
        // function for each end point. The stream end points have no connectors here; the MIDI
        // input has one MIDI output and the MIDI output has one MIDI input.
        Catalogue().RegisterCreate(CInstStreamVstInput::kTypeId, &CreateEndPoint<CInstStreamVstInput>);
        Catalogue().Define(CInstStreamVstOutput::kTypeId, {}, {});
        Catalogue().RegisterCreate(CInstStreamVstOutput::kTypeId, &CreateEndPoint<CInstStreamVstOutput>);
        Catalogue().Define(CInstMidiVstInput::kTypeId, {}, {ctMidi});
        Catalogue().RegisterCreate(CInstMidiVstInput::kTypeId, &CreateEndPoint<CInstMidiVstInput>);
        Catalogue().Define(CInstMidiVstOutput::kTypeId, {ctMidi}, {});
        Catalogue().RegisterCreate(CInstMidiVstOutput::kTypeId, &CreateEndPoint<CInstMidiVstOutput>);
        m_root = MakeModule();
    }
    template <class T>
    static CInst* CreateEndPoint(int typeId, CSynth* synth, CInstCustom* parent, int x, int y)
    {
        // The coordinates arrive as int but the end points take 16 bits, hence the explicit
        // narrowing.
        return new T(typeId, synth, parent, int16_t(x), int16_t(y));
    }

    CInstCustom* Root() { return m_root; }
    // A boundary component of the root, named as the host bus will be.
    CInst* AddInput(int typeId, const char* name, int x)
    {
        CInst* in = In(m_root, typeId, x, 1);
        in->SetName(name);
        m_root->ArrangeConnectors();
        return in;
    }
    CInst* AddOutput(int typeId, const char* name, int x)
    {
        CInst* out = Out(m_root, typeId, x, 8);
        out->SetName(name);
        m_root->ArrangeConnectors();
        return out;
    }

    // The product stream of the root as an export writes it.
    std::vector<BYTE> Stream(const Vst3ExportSettings& settings = Vst3ExportSettings())
    {
        // Writes the root as it stands at this moment; later changes need a new stream.
        return ArchiveBytes([&](CArchive& ar) { WriteVst3Stream(ar, *m_root, settings); });
    }

    // The bytes become the schematic new instances read.
    static void Install(const std::vector<BYTE>& bytes)
    {
        auto file = std::make_unique<CMemFile>(1024);
        // An empty vector installs an empty file; its data pointer may be null, so nothing is
        // written then.
        if (!bytes.empty())
            file->Write(bytes.data(), UINT(bytes.size()));
        // Writing leaves the position at the end, and a reader starting there would find no data.
        file->SeekToBegin();
        InstallSchematicForTesting(std::move(file), CPluginInfo());
    }
    CVst3Synth* Build()
    {
        // Each call writes and installs the stream again. The returned instance is not initialised
        // yet, and the caller owns its reference, usually by way of PluginRef.
        Install(Stream());
        return CVst3Synth::Create();
    }

private:
    ScopedEngineSettings m_settings;
    // Set before the constructor's body runs, so the end points are registered and the root is
    // made in the VST3 run mode. The ModuleBench base is older than both scoped members and
    // outlives them.
    ScopedRunMode m_mode;
    CInstCustom* m_root;
};
