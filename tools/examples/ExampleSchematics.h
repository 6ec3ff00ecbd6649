#pragma once
// Example schematics built in code through the engine's own interfaces, as the editor
// would build them, each inside an engine of its own, ready to export.
#include "platform/mfc/CString.h"
#include "base/COptions.h"

#include <memory>

class CInst;
class CInstCustom;
class CSynth;

// Registers the component classes and installs the catalogue, once per process.
void PrepareExampleEngine();

// One example: its engine, the module to export and the export settings of its product.
struct ExampleSchematic {
    std::unique_ptr<CSynth> synth;
    CInstCustom* module = nullptr; // owned by the engine's top module
    Vst3ExportSettings settings;
};

// The sine of the large schematic, at the sample rate it was made for.
constexpr double kExampleToneHz = 440.0;
constexpr double kExampleSampleRate = 44100.0;

// The outputs of the voices' poly start point the example reads.
constexpr int kVoiceFrequencyOutput = 0;
constexpr int kVoiceVelocityOutput = 2;
// One voice in DSP code: a phase at the voice's frequency (a fraction of half the sample
// rate), a sine-like parabola that the tone blends towards the brighter saw of the same
// phase, and a level that rises while the envelope's stage is before its release. The
// phase drops its whole part, so it stays below one also for notes above the sample rate,
// which step more than a cycle a sample.
inline constexpr const char* kExampleVoiceText =
    "polyin freq; polyin vel; polyin stage; streamin gain; streamin tone; polyout out;\r\n"
    "float ph, lvl, x, y;\r\n"
    "ph = ph + freq * 0.5;\r\n"
    "ph = ph - floor(ph);\r\n"
    "x = ph * 2 - 1;\r\n"
    "y = 4 * x * (1 - max(x, 0 - x));\r\n"
    "lvl = lvl + ((stage < 3.5) & ((1 - lvl) * 0.002));\r\n"
    "out = (y + (x - y) * tone) * lvl * vel * gain * 0.5;\r\n";

// The parameters' values in the example's one program.
constexpr float kExampleGain = 0.5f;
constexpr float kExampleTone = 0.3f;
// The example synth's front panel, in grid squares.
constexpr float kExamplePanelWidth = 30.0f;
constexpr float kExamplePanelHeight = 12.0f;

// A component of the type made through the factory in the example's module, at (x, y)
// of the schematic; throws when the factory has none.
CInst* CreateInExample(ExampleSchematic& example, int type, int x, int y);

// A polyphonic synthesizer: host MIDI in, MIDI to voices, voices to poly, a stream
// envelope feeding a DSP code oscillator that also applies the gain, the poly-to-mono sum
// on the host output channels L and R; a preset manager with the parameters "Gain" and
// "Tone", both read by the code; a front panel with a knob for each.
ExampleSchematic MakeExampleSynth(const CString& folder);
// A module of count components (code components and their links), for measurements.
ExampleSchematic MakeLargeSchematic(const CString& folder, int count);
