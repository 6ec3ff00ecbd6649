#pragma once
// Example schematics built in code through the engine's own interfaces, as the editor
// would build them, each inside an engine of its own, ready to export.
#include "platform/mfc/CString.h"
#include "shell/COptions.h"

#include <memory>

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

// The tone's frequency at the sample rate it was made for.
constexpr double kExampleToneHz = 440.0;
constexpr double kExampleSampleRate = 44100.0;

// A synthesizer voice: a sine oscillator in DSP code at kExampleToneHz, its level set by
// a gain, on the two host output channels L and R.
ExampleSchematic MakeExampleSynth(const CString& folder);
// A module of count components (code components and their links), for measurements.
ExampleSchematic MakeLargeSchematic(const CString& folder, int count);
