#pragma once
// One region of an SFZ instrument (and the group defaults a region starts from): the
// sample path and 14 int and 25 float settings, each with its default, and the opcodes
// that set them. An opcode is matched exactly, case included.
#include "platform/mfc/CString.h"

#include <array>
#include <cstdint>
#include <string_view>

enum SfzInt : int {
    sfzLoChan, sfzHiChan, sfzLoKey, sfzHiKey, sfzLoVel, sfzHiVel, sfzLoopStart, sfzLoopEnd,
    sfzLoopMode, sfzLoopCount, sfzTranspose, sfzTune, sfzKeyCenter, sfzKeyTrack, kSfzIntCount
};
inline constexpr int kSfzFloatCount = 25;

// Loop modes: none set, one shot, continuous, sustain.
enum SfzLoopMode : int32_t { sfzLoopNone, sfzLoopOneShot, sfzLoopContinuous, sfzLoopSustain };

struct SfzRegion {
    SfzRegion();

    // Stays set until an opcode of the table has been applied; such a region is not kept.
    bool unset = true;
    CString sample;
    std::array<int32_t, kSfzIntCount> ints{};
    std::array<float, kSfzFloatCount> floats{};
};

// The names the instrument bus offers: the int settings' (the loop ones differ from their
// opcodes) and the float settings' (the same as their opcodes).
extern const std::array<const char*, kSfzIntCount> kSfzIntBusNames;
extern const std::array<const char*, kSfzFloatCount> kSfzFloatBusNames;

// Applies one opcode other than "sample"; false (region untouched) for a name outside the
// table.
bool ApplySfzOpcode(SfzRegion& region, std::string_view name, const CString& value);

// A note value: a non-zero number as it stands, else a note name such as "c4" (60),
// "db4" or "c#4" (61), "a0" (21).
int32_t ParseNoteName(const CString& value);
