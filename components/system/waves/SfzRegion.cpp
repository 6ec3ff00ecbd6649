/*
 * Turns SFZ opcodes into the settings of one region. ApplySfzOpcode searches the int opcodes
 * first, where a kind decides how the text is read, and then the float names, whose position is
 * also the storage slot. A match clears unset; an unmatched name changes nothing. Opcodes take
 * effect in the order they are applied, so a later one overwrites what an earlier one set, and the
 * constructor supplies the values no opcode touches.
 */
#include "components/system/waves/SfzRegion.h"

#include "platform/win/Crt.h"

#include <algorithm>
#include <iterator>

namespace {

enum class ValueKind { Integer, Note, Key, LoopMode, Count };

struct IntOpcode {
    const char* name;
    ValueKind kind;
    SfzInt target;
};

// The target is read for the Integer and Note kinds only; Key, LoopMode and Count name their slots
// in ApplyInt.
constexpr IntOpcode kIntOpcodes[] = {
    {"lochan", ValueKind::Integer, sfzLoChan},
    {"hichan", ValueKind::Integer, sfzHiChan},
    {"lokey", ValueKind::Note, sfzLoKey},
    {"hikey", ValueKind::Note, sfzHiKey},
    {"key", ValueKind::Key, sfzLoKey},
    {"lovel", ValueKind::Integer, sfzLoVel},
    {"hivel", ValueKind::Integer, sfzHiVel},
    {"transpose", ValueKind::Integer, sfzTranspose},
    {"tune", ValueKind::Integer, sfzTune},
    {"pitch_keycenter", ValueKind::Note, sfzKeyCenter},
    {"pitch_keytrack", ValueKind::Integer, sfzKeyTrack},
    {"loop_mode", ValueKind::LoopMode, sfzLoopMode},
    {"loop_start", ValueKind::Integer, sfzLoopStart},
    {"loop_end", ValueKind::Integer, sfzLoopEnd},
    {"count", ValueKind::Count, sfzLoopCount},
};

struct LoopModeName {
    const char* name;
    SfzLoopMode mode;
};

constexpr LoopModeName kLoopModes[] = {
    {"one_shot", sfzLoopOneShot},
    {"loop_continuous", sfzLoopContinuous},
    {"loop_sustain", sfzLoopSustain},
};

// In SfzInt order, so a new setting needs its default at the same position.
constexpr std::array<int32_t, kSfzIntCount> kIntDefaults = {1, 16, 0, 127, 0, 127, 0, 0, 0, 0, 0, 0, 60, 100};
// Positions of ampeg_sustain and fileg_sustain in kSfzFloatBusNames; they must move with that
// list.
constexpr int kAmpSustain = 6;
constexpr int kFilterSustain = 17;

// Semitones of the note letters A to G.
constexpr int kLetterSemitones[] = {9, 11, 0, 2, 4, 5, 7};

int OctaveSemitones(char c)
{
    // Octave 4 gives 12 * (4 + 1) = 60, the value of c4; a character outside 0 to 8 adds nothing.
    return c >= '0' && c <= '8' ? 12 * (c - '0' + 1) : 0;
}

void ApplyInt(SfzRegion& region, const IntOpcode& opcode, const CString& value)
{
    switch (opcode.kind) {
    case ValueKind::Integer:
        region.ints[opcode.target] = crt::atol(value);
        break;
    case ValueKind::Note:
        region.ints[opcode.target] = ParseNoteName(value);
        break;
    case ValueKind::Key:
        region.ints[sfzLoKey] = region.ints[sfzHiKey] = region.ints[sfzKeyCenter] = ParseNoteName(value);
        break;
    case ValueKind::LoopMode:
        // An unknown mode name matches no row and leaves the mode as it was.
        for (const LoopModeName& mode : kLoopModes)
            if (value == mode.name)
                region.ints[sfzLoopMode] = mode.mode;
        break;
    case ValueKind::Count:
        // A count also forces one shot: loop_continuous followed by a count of 2 ends as one shot,
        // whereas a loop_mode applied afterwards wins.
        region.ints[sfzLoopCount] = crt::atol(value);
        region.ints[sfzLoopMode] = sfzLoopOneShot;
        break;
    }
}

} // namespace

const std::array<const char*, kSfzIntCount> kSfzIntBusNames = {
    "lochan", "hichan", "lokey", "hikey", "lovel", "hivel", "loopstart", "loopend",
    "loopmode", "loopcount", "transpose", "tune", "pitch_keycenter", "pitch_keytrack",
};

const std::array<const char*, kSfzFloatCount> kSfzFloatBusNames = {
    "volume", "pan",
    "ampeg_delay", "ampeg_attack", "ampeg_hold", "ampeg_decay", "ampeg_sustain", "ampeg_release",
    "amplfo_delay", "amplfo_freq", "amplfo_depth",
    "cutoff", "resonance",
    "fileg_delay", "fileg_attack", "fileg_hold", "fileg_decay", "fileg_sustain", "fileg_release", "fileg_depth",
    "fillfo_delay", "fillfo_freq", "fillfo_depth",
    "effect1", "effect2",
};

SfzRegion::SfzRegion() : ints(kIntDefaults)
{
    floats[kAmpSustain] = 100.0f;
    floats[kFilterSustain] = 100.0f;
}

bool ApplySfzOpcode(SfzRegion& region, std::string_view name, const CString& value)
{
    for (const IntOpcode& opcode : kIntOpcodes) {
        if (name == opcode.name) {
            ApplyInt(region, opcode, value);
            region.unset = false;
            return true;
        }
    }
    const auto found = std::find_if(kSfzFloatBusNames.begin(), kSfzFloatBusNames.end(),
                                    [&](const char* opcode) { return name == opcode; });
    if (found == kSfzFloatBusNames.end())
        return false;
    region.floats[size_t(std::distance(kSfzFloatBusNames.begin(), found))] = float(crt::atof(value));
    region.unset = false;
    return true;
}

int32_t ParseNoteName(const CString& value)
{
    // Zero may be the number 0 or text that is no number, so both go on; a lone "0" then ends at
    // the length check, again as 0.
    if (const int32_t number = crt::atol(value); number != 0)
        return number;
    CString text = value;
    text.Trim();
    if (text.GetLength() < 2)
        return 0;
    // Setting bit 0x20 folds an ASCII capital to lower case, so C4 equals c4. The accidental is
    // not folded.
    const char letter = char(text[0] | 0x20);
    int note = letter >= 'a' && letter <= 'g' ? kLetterSemitones[letter - 'a'] : 0;
    const char accidental = text[1];
    if (accidental == '#')
        ++note;
    else if (accidental == 'b')
        --note;
    else
        note += OctaveSemitones(accidental);
    // After an accidental the octave is the third character: db4 is 2 - 1 + 60 = 61.
    if (text.GetLength() >= 3)
        note += OctaveSemitones(text[2]);
    return note;
}
