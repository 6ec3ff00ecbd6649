/*
 * Gives the VST 3 shell one access point to engine services, which is either an installed
 * implementation or a built-in fallback. The fallback renders nothing and has no presets, but it
 * remembers per engine which audio channels and MIDI ends were linked, so that the host can be
 * told their number and names. Link calls write these records and the count and name queries read
 * them, both under one mutex, until ForgetEngine drops them. A separate process-wide counter tells
 * whether a schematic is being loaded.
 */
#include "shell/plugin/Vst3EngineServices.h"

#include "engine/CConnectorBase.h"
#include "engine/CConnectorIn.h"
#include "engine/CConnectorOut.h"
#include "engine/CSynth.h"
#include "engine/HostTransport.h"

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

namespace {

// The names the load gives to the host's channels and MIDI ends, per engine.
struct HostEnds {
    // One entry per linked channel in link order, so the position is the bus index and the size is
    // the channel count. Names are kept as given and trimmed only when read.
    std::vector<CString> inputs;
    std::vector<CString> outputs;
    bool midiIn = false;
    bool midiOut = false;
    CString midiInName;
    CString midiOutName;
};

CString TrimRight(CString text)
{
    text.TrimRight();
    return text;
}

// An index outside the list gives an empty name: with two names, 0 and 1 are answered, while -1
// and 2 are not.
CString NameAt(const std::vector<CString>& names, int index)
{
    return index >= 0 && size_t(index) < names.size() ? TrimRight(names[size_t(index)]) : CString();
}

class StandInServices final : public IVst3EngineServices {
public:
    void SetCodeMemorySize(int bytes) override { SetMaxCodeSize(bytes); }

    // Reads past the pool without keeping it, so that the archive stands at whatever follows. The
    // pool is a count, then a length and that many bytes for each entry: two entries of 3 and 5
    // bytes take 4 + (4 + 3) + (4 + 5) = 20 bytes.
    void LoadBitmapPool(CSynth*, CArchive& ar) override
    {
        INT count = 0;
        ar >> count;
        // Tested before the cast below, which would turn a negative count into a huge unsigned
        // one.
        if (count < 0)
            throw CArchiveException(CArchiveException::badIndex);
        // Each entry takes at least the 4 bytes of its length field, even when it is empty.
        ar.CheckCountFits(ULONGLONG(count), 4);
        for (INT i = 0; i < count; ++i) {
            INT length = 0;
            ar >> length;
            if (length < 0)
                throw CArchiveException(CArchiveException::badIndex);
            ar.CheckCountFits(ULONGLONG(length), 1);
            SkipBytes(ar, UINT(length));
        }
    }
    void PurgeUnusedBitmaps(CSynth*) override {}
    void ReopenMidiDevices(CSynth*) override {}
    void RelinkWirelessOutputs(CSynth*) override {}
    int GetDelayCompensationLatency(CInst*) override { return 0; }

    void LinkHostAudioInput(CSynth* synth, CConnectorIn*, const CString& name) override
    {
        Change(synth, [&](HostEnds& ends) { ends.inputs.push_back(name); });
    }
    void LinkHostAudioOutput(CSynth* synth, CConnectorOut*, const CString& name) override
    {
        Change(synth, [&](HostEnds& ends) { ends.outputs.push_back(name); });
    }
    void LinkHostMidiInput(CSynth* synth, CConnectorIn*, const CString& name) override
    {
        // Unlike the audio links, which add a channel each time, a second MIDI link only replaces
        // the name.
        Change(synth, [&](HostEnds& ends) {
            ends.midiIn = true;
            ends.midiInName = name;
        });
    }
    void LinkHostMidiOutput(CSynth* synth, CConnectorOut*, const CString& name) override
    {
        Change(synth, [&](HostEnds& ends) {
            ends.midiOut = true;
            ends.midiOutName = name;
        });
    }
    int GetPluginInputChannelCount(CSynth* synth) override
    {
        return int(Read(synth).inputs.size());
    }
    int GetPluginOutputChannelCount(CSynth* synth) override
    {
        return int(Read(synth).outputs.size());
    }
    CString GetInputBusName(CSynth* synth, int index) override
    {
        return NameAt(Read(synth).inputs, index);
    }
    CString GetOutputBusName(CSynth* synth, int index) override
    {
        return NameAt(Read(synth).outputs, index);
    }
    bool HasHostMidiInput(CSynth* synth) override { return Read(synth).midiIn; }
    bool HasHostMidiOutput(CSynth* synth) override { return Read(synth).midiOut; }
    CString GetMidiInName(CSynth* synth) override { return TrimRight(Read(synth).midiInName); }
    CString GetMidiOutName(CSynth* synth) override { return TrimRight(Read(synth).midiOutName); }
    // The records are keyed by the engine's address. Were one left behind, a later engine
    // allocated at the same address would start with the old channels and add its own after them.
    // Forgetting an engine that has no record does nothing.
    void ForgetEngine(CSynth* synth) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ends.erase(synth);
    }

    // No compiled graph runs here: the host's buffers are left as they are.
    void Render(CSynth*, float**, float**, int, int, bool) override {}
    void ReceiveHostMidi(CSynth*, CMidiMessage&) override {}
    void SetSamplePosition(CSynth*, int32_t) override {}
    void SetAudioActive(CSynth*, bool) override {}
    // Writes straight into the engine, so synth must not be null here.
    void SetSampleRate(CSynth* synth, float rate) override { synth->m_sampleRate = rate; }

    // The leading :: selects the global function; without it each of these methods would call
    // itself without end.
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

    // No instance has a preset manager here, so the calls below ignore theirs and answer with
    // zero, empty text or false.
    CInstPresetManager* AsPresetManager(CInst*) override { return nullptr; }
    void NumberParameters(CInstPresetManager*) override {}
    int GetProgramCount(CInstPresetManager*) override { return 0; }
    int GetCurrentProgram(CInstPresetManager*) override { return 0; }
    CString GetProgramName(CInstPresetManager*, int) override { return CString(); }
    int GetParameterCount(CInstPresetManager*) override { return 0; }
    CString GetParameterTitle(CInstPresetManager*, int) override { return CString(); }
    CString GetParameterUnits(CInstPresetManager*, int) override { return CString(); }
    float GetParameterValue(CInstPresetManager*, int) override { return 0.0f; }
    void SetParameter(CInstPresetManager*, int, float) override {}
    void SetParameterFromAudio(CInstPresetManager*, int, float) override {}
    void SelectProgram(CInstPresetManager*, int) override {}
    bool GetChunk(CInstPresetManager*, std::vector<BYTE>&) override { return false; }
    bool SetChunk(CInstPresetManager*, const BYTE*, size_t) override { return false; }

private:
    // Reads through a fixed buffer, so the length never decides how much memory is used: 10000
    // bytes go as 4096, 4096 and 1808.
    static void SkipBytes(CArchive& ar, UINT length)
    {
        BYTE chunk[4096];
        while (length > 0) {
            const UINT step = length < sizeof chunk ? length : UINT(sizeof chunk);
            // A short read means the archive ended inside the entry.
            if (ar.Read(chunk, step) != step)
                throw CArchiveException(CArchiveException::endOfFile);
            length -= step;
        }
    }

    // Creates the engine's record on first use. The change runs with the mutex held, so it must
    // not call Change, Read or ForgetEngine, which would lock it again.
    template <class F>
    void Change(CSynth* synth, F change)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        change(m_ends[synth]);
    }
    // Returns a copy taken under the lock, so the caller can use it while another thread links
    // more ends. An unknown engine gives an empty record, and none is added to the map.
    HostEnds Read(CSynth* synth)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_ends.find(synth);
        return found == m_ends.end() ? HostEnds() : found->second;
    }

    std::mutex m_mutex;
    std::map<CSynth*, HostEnds> m_ends;
};

StandInServices& StandIn()
{
    // Never destroyed: instances may still be torn down while the process ends.
    static StandInServices* services = new StandInServices;
    return *services;
}

// Null means that the fallback answers. The pointer is not owned.
std::atomic<IVst3EngineServices*> g_services{nullptr};
// A count and not a flag, so scopes may nest or overlap between threads: with two open, the end of
// one leaves 1 and loading still holds.
std::atomic<int> g_loadingCount{0};

} // namespace

IVst3EngineServices& Vst3Engine()
{
    // The acquire pairs with the release in SetVst3EngineServices, so a thread that sees the new
    // pointer also sees the object fully built.
    IVst3EngineServices* services = g_services.load(std::memory_order_acquire);
    return services ? *services : StandIn();
}

// Returns what was in effect before, never null, so a caller can pass it back to restore it.
// Passing null goes back to the fallback. The replaced object is not deleted.
IVst3EngineServices* SetVst3EngineServices(IVst3EngineServices* services)
{
    IVst3EngineServices* previous = g_services.exchange(services, std::memory_order_acq_rel);
    return previous ? previous : &StandIn();
}

SchematicLoadingScope::SchematicLoadingScope()
{
    g_loadingCount.fetch_add(1, std::memory_order_acq_rel);
}

SchematicLoadingScope::~SchematicLoadingScope()
{
    g_loadingCount.fetch_sub(1, std::memory_order_acq_rel);
}

bool IsSchematicLoading()
{
    return g_loadingCount.load(std::memory_order_acquire) > 0;
}
