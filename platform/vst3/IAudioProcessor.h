/*
 * Defines the structures and the call table through which a host drives a plug-in's audio.
 * ProcessSetup goes through setupProcessing before processing starts; each process call then
 * receives one ProcessData, whose pointers lead to that block's buses, parameter queues, events
 * and timing. The structures release nothing themselves, as they hold plain pointers.
 */
#pragma once
// Audio processing: the set-up before it, and the data of each block.
#include "platform/vst3/IEventList.h"
#include "platform/vst3/IParameterChanges.h"
#include "platform/vst3/ProcessContext.h"

namespace vst3 {

enum SymbolicSampleSizes : int32 { kSample32 = 0, kSample64 = 1 };
enum ProcessModes : int32 { kRealtime = 0, kPrefetch = 1, kOffline = 2 };

// getTailSamples of a plug-in without a tail.
constexpr uint32 kNoTail = 0;

struct ProcessSetup {
    int32 processMode;
    int32 symbolicSampleSize;
    int32 maxSamplesPerBlock;
    SampleRate sampleRate;
};

// ProcessData::symbolicSampleSize tells which union member to read: channelBuffers32 for
// kSample32, channelBuffers64 for kSample64. Either one points to an array of numChannels channel
// pointers.
struct AudioBusBuffers {
    int32 numChannels;
    uint64 silenceFlags; // bit n set: channel n is silent
    union {
        Sample32** channelBuffers32;
        Sample64** channelBuffers64;
    };
};

struct ProcessData {
    int32 processMode;
    int32 symbolicSampleSize;
    int32 numSamples;
    int32 numInputs;  // audio input buses
    int32 numOutputs; // audio output buses
    AudioBusBuffers* inputs;
    AudioBusBuffers* outputs;
    IParameterChanges* inputParameterChanges;
    IParameterChanges* outputParameterChanges;
    IEventList* inputEvents;
    IEventList* outputEvents;
    ProcessContext* processContext;
};

class IAudioProcessor : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = MakeUid(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);

    // Callers in another binary reach these methods by their position in the virtual table, so
    // their order and signatures must stay as they are.
    virtual tresult setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                       SpeakerArrangement* outputs, int32 numOuts) = 0;
    virtual tresult getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) = 0;
    virtual tresult canProcessSampleSize(int32 symbolicSampleSize) = 0;
    virtual uint32 getLatencySamples() = 0;
    virtual tresult setupProcessing(ProcessSetup& setup) = 0;
    virtual tresult setProcessing(TBool state) = 0;
    virtual tresult process(ProcessData& data) = 0;
    virtual uint32 getTailSamples() = 0;

protected:
    ~IAudioProcessor() = default;
};

// Three int32 fields end at byte 12. The double then starts at 16 where it needs 8-byte alignment,
// or at 12 where 4 bytes are enough.
static_assert(offsetof(ProcessSetup, sampleRate) == ByBits(16, 12));
static_assert(sizeof(ProcessSetup) == ByBits(24, 20));
static_assert(offsetof(AudioBusBuffers, silenceFlags) == ByBits(8, 4));
static_assert(offsetof(AudioBusBuffers, channelBuffers32) == ByBits(16, 12));
static_assert(sizeof(AudioBusBuffers) == ByBits(24, 16));
static_assert(offsetof(ProcessData, inputs) == ByBits(24, 20));
static_assert(offsetof(ProcessData, inputEvents) == ByBits(56, 36));
static_assert(offsetof(ProcessData, processContext) == ByBits(72, 44));
static_assert(sizeof(ProcessData) == ByBits(80, 48));

} // namespace vst3
