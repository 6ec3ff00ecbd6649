#pragma once
// Our own declarations of the VST 2 plug-in interface as hosts and plug-ins meet in
// memory: the plug-in record a host receives from the entry, the opcodes of both call
// directions, the flags, and the records passed by pointer. Written from public
// descriptions of the binary interface (field order, widths and values); the
// static_asserts below pin every size and offset the interface fixes, for 64-bit and
// 32-bit x86 alike.
#include <cstddef>
#include <cstdint>

namespace vst2 {

using Intptr = intptr_t;

struct Effect;

using HostCallback = Intptr (*)(Effect* effect, int32_t opcode, int32_t index, Intptr value,
                                void* ptr, float opt);
using DispatcherProc = Intptr (*)(Effect* effect, int32_t opcode, int32_t index, Intptr value,
                                  void* ptr, float opt);
using ProcessProc = void (*)(Effect* effect, float** inputs, float** outputs, int32_t frames);
using ProcessDoubleProc = void (*)(Effect* effect, double** inputs, double** outputs,
                                   int32_t frames);
using SetParameterProc = void (*)(Effect* effect, int32_t index, float value);
using GetParameterProc = float (*)(Effect* effect, int32_t index);
// The entry a plug-in library exports (as "VSTPluginMain" and "main").
using EntryProc = Effect* (*)(HostCallback host);

// 'VstP', the first field of every plug-in record.
constexpr int32_t kEffectMagic = 0x56737450;
// The interface version a 2.4 plug-in and host answer.
constexpr int32_t kVstVersion = 2400;

// The plug-in record: what the host holds of a plug-in instance.
struct Effect {
    int32_t magic;
    DispatcherProc dispatcher;
    ProcessProc process; // the accumulating form
    SetParameterProc setParameter;
    GetParameterProc getParameter;
    int32_t numPrograms;
    int32_t numParams;
    int32_t numInputs;
    int32_t numOutputs;
    int32_t flags;
    Intptr reserved1;
    Intptr reserved2;
    int32_t initialDelay;
    int32_t realQualities;
    int32_t offQualities;
    float ioRatio;
    void* object; // the plug-in's own object
    void* user;   // the host's
    int32_t uniqueID;
    int32_t version;
    ProcessProc processReplacing;
    ProcessDoubleProc processDoubleReplacing;
    char future[56];
};

// Effect::flags.
enum EffectFlags : int32_t {
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12,
};

// The host's calls into the plug-in's dispatcher.
enum EffectOpcode : int32_t {
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    effGetChunk = 23,
    effSetChunk = 24,
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetProgramNameIndexed = 29,
    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,
    effSetSpeakerArrangement = 42,
    effSetBypass = 44,
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,
    effGetParameterProperties = 56,
    effGetVstVersion = 58,
    effGetSpeakerArrangement = 69,
    effStartProcess = 71,
    effStopProcess = 72,
};

// The plug-in's calls into the host callback.
enum HostOpcode : int32_t {
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterIOChanged = 13,
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterCanDo = 37,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
};

// What effGetPlugCategory answers.
enum PlugCategory : int32_t { kPlugCategUnknown = 0, kPlugCategEffect = 1, kPlugCategSynth = 2 };

// What audioMasterGetCurrentProcessLevel answers.
enum ProcessLevel : int32_t {
    kVstProcessLevelUnknown = 0,
    kVstProcessLevelUser = 1,
    kVstProcessLevelRealtime = 2,
    kVstProcessLevelPrefetch = 3,
    kVstProcessLevelOffline = 4,
};

// The widths of the text buffers the interface passes.
constexpr int kVstMaxProgNameLen = 24;
constexpr int kVstMaxParamStrLen = 8;
constexpr int kVstMaxVendorStrLen = 64;
constexpr int kVstMaxProductStrLen = 64;
constexpr int kVstMaxEffectNameLen = 32;

// One event of a list; its type says which record it is.
struct Event {
    int32_t type;
    int32_t byteSize; // of the record behind these two fields
    int32_t deltaFrames;
    int32_t flags;
    char data[16];
};

enum EventType : int32_t { kVstMidiType = 1, kVstSysExType = 6 };

struct MidiEvent {
    int32_t type;
    int32_t byteSize;
    int32_t deltaFrames;
    int32_t flags;
    int32_t noteLength;
    int32_t noteOffset;
    char midiData[4];
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

// A list of events; the host's and the plug-in's lists have room for numEvents pointers.
struct Events {
    int32_t numEvents;
    Intptr reserved;
    Event* events[2];
};

// Calls visit with each MIDI event of a list in order; a null list, a count below 1, null
// entries and events of other types are skipped. The list has room for numEvents
// pointers, whatever its declared size.
template <class Visit>
void ForEachMidiEvent(const Events* events, Visit visit)
{
    if (!events)
        return;
    Event* const* list = events->events;
    for (int32_t i = 0; i < events->numEvents; ++i) {
        const Event* event = list[i];
        if (event && event->type == kVstMidiType)
            visit(*reinterpret_cast<const MidiEvent*>(event));
    }
}

// The transport a host answers audioMasterGetTime with.
struct TimeInfo {
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    int32_t timeSigNumerator;
    int32_t timeSigDenominator;
    int32_t smpteOffset;
    int32_t smpteFrameRate;
    int32_t samplesToNextClock;
    int32_t flags;
};

enum TimeInfoFlags : int32_t {
    kVstTransportChanged = 1 << 0,
    kVstTransportPlaying = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording = 1 << 3,
    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13,
    kVstSmpteValid = 1 << 14,
    kVstClockValid = 1 << 15,
};

struct Rect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

struct PinProperties {
    char label[64];
    int32_t flags;
    int32_t arrangementType;
    char shortLabel[8];
    char future[48];
};

enum PinFlags : int32_t { kVstPinIsActive = 1 << 0, kVstPinIsStereo = 1 << 1, kVstPinUseSpeaker = 1 << 2 };

struct ParameterProperties {
    float stepFloat;
    float smallStepFloat;
    float largeStepFloat;
    char label[64];
    int32_t flags;
    int32_t minInteger;
    int32_t maxInteger;
    int32_t stepInteger;
    int32_t largeStepInteger;
    char shortLabel[8];
    int16_t displayIndex;
    int16_t category;
    int16_t numParametersInCategory;
    int16_t reserved;
    char categoryLabel[24];
    char future[16];
};

enum ParameterFlags : int32_t {
    kVstParameterIsSwitch = 1 << 0,
    kVstParameterUsesIntegerMinMax = 1 << 1,
    kVstParameterUsesFloatStep = 1 << 2,
    kVstParameterUsesIntStep = 1 << 3,
};

struct SpeakerProperties {
    float azimuth;
    float elevation;
    float radius;
    float reserved;
    char name[64];
    int32_t type;
    char future[28];
};

struct SpeakerArrangement {
    int32_t type;
    int32_t numChannels;
    SpeakerProperties speakers[8];
};

// ---- The layout the interface fixes ----------------------------------------------------

constexpr bool kPointers64 = sizeof(void*) == 8;
// An offset that differs between the two targets: (64-bit, 32-bit).
constexpr size_t At(size_t offset64, size_t offset32)
{
    return kPointers64 ? offset64 : offset32;
}

static_assert(offsetof(Effect, magic) == 0);
static_assert(offsetof(Effect, dispatcher) == At(8, 4));
static_assert(offsetof(Effect, process) == At(16, 8));
static_assert(offsetof(Effect, setParameter) == At(24, 12));
static_assert(offsetof(Effect, getParameter) == At(32, 16));
static_assert(offsetof(Effect, numPrograms) == At(40, 20));
static_assert(offsetof(Effect, numParams) == At(44, 24));
static_assert(offsetof(Effect, numInputs) == At(48, 28));
static_assert(offsetof(Effect, numOutputs) == At(52, 32));
static_assert(offsetof(Effect, flags) == At(56, 36));
static_assert(offsetof(Effect, reserved1) == At(64, 40));
static_assert(offsetof(Effect, reserved2) == At(72, 44));
static_assert(offsetof(Effect, initialDelay) == At(80, 48));
static_assert(offsetof(Effect, ioRatio) == At(92, 60));
static_assert(offsetof(Effect, object) == At(96, 64));
static_assert(offsetof(Effect, user) == At(104, 68));
static_assert(offsetof(Effect, uniqueID) == At(112, 72));
static_assert(offsetof(Effect, version) == At(116, 76));
static_assert(offsetof(Effect, processReplacing) == At(120, 80));
static_assert(offsetof(Effect, processDoubleReplacing) == At(128, 84));
static_assert(offsetof(Effect, future) == At(136, 88));
static_assert(sizeof(Effect) == At(192, 144));

static_assert(sizeof(Event) == 32 && offsetof(Event, data) == 16);
static_assert(sizeof(MidiEvent) == 32);
static_assert(offsetof(MidiEvent, noteLength) == 16 && offsetof(MidiEvent, midiData) == 24);
static_assert(offsetof(MidiEvent, detune) == 28 && offsetof(MidiEvent, noteOffVelocity) == 29);
static_assert(offsetof(Events, reserved) == At(8, 4));
static_assert(offsetof(Events, events) == At(16, 8));
static_assert(sizeof(Events) == At(32, 16));

static_assert(offsetof(TimeInfo, tempo) == 32 && offsetof(TimeInfo, cycleEndPos) == 56);
static_assert(offsetof(TimeInfo, timeSigNumerator) == 64 && offsetof(TimeInfo, flags) == 84);
static_assert(sizeof(TimeInfo) == 88);

static_assert(sizeof(Rect) == 8 && offsetof(Rect, right) == 6);

static_assert(offsetof(PinProperties, flags) == 64 && offsetof(PinProperties, shortLabel) == 72);
static_assert(sizeof(PinProperties) == 128);

static_assert(offsetof(ParameterProperties, label) == 12);
static_assert(offsetof(ParameterProperties, flags) == 76);
static_assert(offsetof(ParameterProperties, shortLabel) == 96);
static_assert(offsetof(ParameterProperties, category) == 106);
static_assert(offsetof(ParameterProperties, categoryLabel) == 112);
static_assert(sizeof(ParameterProperties) == 152);

static_assert(offsetof(SpeakerProperties, name) == 16 && offsetof(SpeakerProperties, type) == 80);
static_assert(sizeof(SpeakerProperties) == 112);
static_assert(offsetof(SpeakerArrangement, speakers) == 8);
static_assert(sizeof(SpeakerArrangement) == 8 + 8 * 112);

} // namespace vst2
