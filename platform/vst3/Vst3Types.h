#pragma once
// The basic types and result codes every VST 3 interface uses, with the widths and
// values a Linux host expects. Methods use the platform's normal C++ calling convention.
#include <cstddef>
#include <cstdint>

namespace vst3 {

// Layout checks name both targets: 32-bit x86 aligns 64-bit fields of a struct to 4.
constexpr size_t ByBits(size_t on64, size_t on32)
{
    return sizeof(void*) == 8 ? on64 : on32;
}

using int8 = int8_t;
using uint8 = uint8_t;
using int16 = int16_t;
using uint16 = uint16_t;
using int32 = int32_t;
using uint32 = uint32_t;
using int64 = int64_t;
using uint64 = uint64_t;

using tresult = int32;
using TBool = uint8;
using char16 = char16_t;
using TChar = char16;
using String128 = TChar[128];
// A zero-terminated 8-bit text handed in by the caller (class ids, view names).
using FIDString = const char*;
using CString = const char*;

// Result codes as non-Windows builds define them.
enum : tresult {
    kNoInterface = -1,
    kResultOk = 0,
    kResultTrue = kResultOk,
    kResultFalse = 1,
    kInvalidArgument = 2,
    kNotImplemented = 3,
    kInternalError = 4,
    kNotInitialized = 5,
    kOutOfMemory = 6,
};

using ParamID = uint32;
using ParamValue = double;
using UnitID = int32;
using ProgramListID = int32;
using TSamples = int64;
using TQuarterNotes = double;
using SampleRate = double;
using Sample32 = float;
using Sample64 = double;
using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;
using KnobMode = int32;
using SpeakerArrangement = uint64;

enum MediaTypes : MediaType { kAudio = 0, kEvent = 1 };
enum BusDirections : BusDirection { kInput = 0, kOutput = 1 };
enum BusTypes : BusType { kMain = 0, kAux = 1 };
enum IoModes : IoMode { kSimple = 0, kAdvanced = 1, kOfflineProcessing = 2 };

// Speaker bits of an arrangement; a stereo bus is left and right, a mono bus the
// centre speaker alone.
namespace speaker {
constexpr SpeakerArrangement kL = 1ull << 0;
constexpr SpeakerArrangement kR = 1ull << 1;
constexpr SpeakerArrangement kM = 1ull << 19;
constexpr SpeakerArrangement kEmpty = 0;
constexpr SpeakerArrangement kMono = kM;
constexpr SpeakerArrangement kStereo = kL | kR;
} // namespace speaker

// The number of speakers in an arrangement.
constexpr int32 SpeakerCount(SpeakerArrangement arrangement)
{
    int32 count = 0;
    for (; arrangement != 0; arrangement &= arrangement - 1)
        ++count;
    return count;
}

} // namespace vst3
