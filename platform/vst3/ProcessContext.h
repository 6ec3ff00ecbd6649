/*
 * Lays out the record of transport state, positions, tempo and sync offsets that a processing
 * block reads in place. The state word mixes transport bits with validity bits, and a reader tests
 * a field's validity bit before using that field. Field order and widths are a binary contract,
 * and the assertions stop the build when a member moves.
 */
#pragma once
// The transport and timing a host hands to each processing block.
#include "platform/vst3/Vst3Types.h"

namespace vst3 {

struct FrameRate {
    enum FrameRateFlags : uint32 { kPullDownRate = 1 << 0, kDropRate = 1 << 1 };

    uint32 framesPerSecond;
    uint32 flags;
};

struct Chord {
    uint8 keyNote;
    uint8 rootNote;
    int16 chordMask;
};

struct ProcessContext {
    // Which of the optional fields hold values, and the transport state.
    enum StatesAndFlags : uint32 {
        kPlaying = 1 << 1,
        kCycleActive = 1 << 2,
        kRecording = 1 << 3,
        kSystemTimeValid = 1 << 8,
        kProjectTimeMusicValid = 1 << 9,
        kTempoValid = 1 << 10,
        kBarPositionValid = 1 << 11,
        kCycleValid = 1 << 12,
        kTimeSigValid = 1 << 13,
        kSmpteValid = 1 << 14,
        kClockValid = 1 << 15,
        kContTimeValid = 1 << 17,
        kChordValid = 1 << 18,
    };

    uint32 state;
    double sampleRate;
    TSamples projectTimeSamples;
    int64 systemTime;
    TSamples continousTimeSamples;
    TQuarterNotes projectTimeMusic;
    TQuarterNotes barPositionMusic;
    TQuarterNotes cycleStartMusic;
    TQuarterNotes cycleEndMusic;
    double tempo;
    int32 timeSigNumerator;
    int32 timeSigDenominator;
    Chord chord;
    int32 smpteOffsetSubframes;
    FrameRate frameRate;
    int32 samplesToNextClock;
};

static_assert(sizeof(Chord) == 4);
static_assert(sizeof(FrameRate) == 8);
// The 4-byte state is followed by 4 bytes of padding where doubles align to 8; with 4-byte
// alignment sampleRate follows at once.
static_assert(offsetof(ProcessContext, sampleRate) == ByBits(8, 4));
static_assert(offsetof(ProcessContext, projectTimeMusic) == ByBits(40, 36));
static_assert(offsetof(ProcessContext, tempo) == ByBits(72, 68));
static_assert(offsetof(ProcessContext, timeSigNumerator) == ByBits(80, 76));
static_assert(offsetof(ProcessContext, chord) == ByBits(88, 84));
static_assert(offsetof(ProcessContext, frameRate) == ByBits(96, 92));
static_assert(offsetof(ProcessContext, samplesToNextClock) == ByBits(104, 100));
// On 64-bit the last member ends at 108 and the size rounds up to 112, a multiple of 8; on 32-bit
// 100 + 4 = 104 needs no rounding.
static_assert(sizeof(ProcessContext) == ByBits(112, 104));

} // namespace vst3
