/*
 * Builds two example modules by creating components through the type-id factory, linking them by
 * output and input index and filling in their export settings. NewExample starts both: it prepares
 * the engine, makes a CSynth and puts an empty module into its top module, which the Make
 * functions then fill. The links go by number, so the input indexes used here have to follow the
 * order of the declarations in the DSP code texts. The returned ExampleSchematic owns the engine,
 * and its raw module pointer holds only as long as that engine lives.
 */
#include "tools/examples/ExampleSchematics.h"

#include "tools/examples/ExamplePanel.h"

#include "catalogue/ComponentFactory.h"
#include "catalogue/all/AllComponentClasses.h"
#include "engine/modules/CInstCustom.h"
#include "engine/synth/CSynth.h"
#include "engine/modules/ModuleContents.h"
#include "shell/presets/CInstPresetFloat.h"
#include "shell/presets/CInstPresetString.h"
#include "stream/voices/CInstMidiToVoices.h"
#include "stream/primitives/CInstStreamCode.h"
#include "stream/voices/CInstStreamEnvelope.h"
#include "stream/voices/CInstStreamPolyToMono.h"
#include "stream/voices/CInstVoicesToPoly.h"
#include "engine/protocol/CMultiLineStateData.h"

#include <cmath>
#include <mutex>
#include <numbers>
#include <stdexcept>
#include <string>

namespace {

constexpr int kModuleType = 1;
constexpr int kModuleInputType = 138; // takes the type of what it feeds inside
constexpr int kModuleOutputType = 9;
constexpr int kModuleGuiType = 1191;
constexpr int kPresetManagerType = 190;
constexpr int kPresetFloatType = 189;
constexpr int kPresetStringType = 536;
// Not a type id like those above but the input of a preset float that the name string is linked
// to.
constexpr int kPresetFloatName = 2;
// Goes into the settings' exportType, in place of the 0 that NewExample sets.
constexpr int kInstrumentSubCategory = 19;

CInst* Create(CSynth& synth, CInstCustom* parent, int type, int x, int y)
{
    // A null from the factory becomes an exception here, so callers use the result without a test
    // of their own.
    CInst* component = CreateInstByTypeId(uint32_t(type), &synth, parent, x, y);
    if (!component)
        throw std::runtime_error("no component of type " + std::to_string(type));
    parent->GetContents().AddComponent(component);
    return component;
}

CInstStreamCode* CreateCode(CSynth& synth, CInstCustom* parent, const std::string& text, int x, int y)
{
    // The dynamic_cast checks that the factory's class matches the type id before the text is
    // applied; a mismatch throws instead of reaching ApplyEditState.
    auto* code = dynamic_cast<CInstStreamCode*>(Create(synth, parent, CInstStreamCode::kDspTypeId, x, y));
    if (!code)
        throw std::runtime_error("the DSP code component is not a code component");
    CMultiLineStateData state;
    state.text = text.c_str();
    code->ApplyEditState(state);
    return code;
}

ExampleSchematic NewExample(const CString& name, const CString& folder)
{
    // Has to come before the first Create, which looks the type up among the registered classes.
    PrepareExampleEngine();
    ExampleSchematic example;
    example.synth = std::make_unique<CSynth>();
    CSynth& synth = *example.synth;
    // The static_cast is unchecked: it relies on kModuleType being the id of CInstCustom. The
    // casts to the preset classes in MakeExampleSynth rest on their ids in the same way.
    example.module = static_cast<CInstCustom*>(Create(synth, synth.GetTopModule(), kModuleType, 10, 10));
    example.module->SetName(name);
    example.settings.exportType = 0; // effect
    example.settings.name = name;
    example.settings.vendor = "Corvane Examples";
    example.settings.email = "examples@example.invalid";
    example.settings.url = "https://example.invalid";
    example.settings.folder = folder;
    example.settings.version = 1;
    return example;
}

// The host output channels L and R of the module.
void AddStereoOutput(ExampleSchematic& example, CInst* source, int output)
{
    CSynth& synth = *example.synth;
    // Both channels are linked to the same output of the source, so a mono signal is heard on L
    // and R alike. The two connectors sit at y 2 and 4, and are arranged once both exist and are
    // named.
    for (int channel = 0; channel < 2; ++channel) {
        CInst* out = Create(synth, example.module, kModuleOutputType, 30, 2 + 2 * channel);
        out->SetName(channel ? "R" : "L");
        example.module->AddLink(source, output, out, 0);
    }
    example.module->ArrangeConnectors();
}

// A sine by the coupled-form recursion: exact in frequency and stable in level.
std::string SineText(double hz, double gain)
{
    // For 440 Hz at 44100 samples a second this is 2 * sin(0.031345) = 0.062679. In the text
    // below, the line for c has to use the s just updated: with the old s, the level would grow by
    // a factor of sqrt(1 + step * step) every sample.
    const double step = 2.0 * std::sin(std::numbers::pi * hz / kExampleSampleRate);
    return "streamout out;\r\nfloat s; float c = 1;\r\n"
           "s = s + " + std::to_string(step) + " * c;\r\n"
           "c = c - " + std::to_string(step) + " * s;\r\n"
           "out = s * " + std::to_string(gain) + ";\r\n";
}

} // namespace

void PrepareExampleEngine()
{
    static std::once_flag once;
    // Callers on other threads wait until the first call has finished. If the registration throws,
    // the flag stays unset and the next call tries again.
    std::call_once(once, [] {
        RegisterAllComponentClasses();
        InstallComponentCatalogue();
    });
}

CInst* CreateInExample(ExampleSchematic& example, int type, int x, int y)
{
    return Create(*example.synth, example.module, type, x, y);
}

ExampleSchematic MakeExampleSynth(const CString& folder)
{
    ExampleSchematic example = NewExample("Corvane Example Synth", folder);
    example.settings.exportType = kInstrumentSubCategory;
    CSynth& synth = *example.synth;
    CInstCustom* module = example.module;

    CInst* midi = Create(synth, module, kModuleInputType, 0, 2);
    midi->SetName("MIDI");
    CInst* notes = Create(synth, module, CInstMidiToVoices::kTypeId, 4, 2);
    CInst* voices = Create(synth, module, CInstVoicesToPoly::kTypeId, 8, 2);
    CInst* envelope = Create(synth, module, CInstStreamEnvelope::kTypeId, 8, 12);
    CInstStreamCode* voice = CreateCode(synth, module, kExampleVoiceText, 14, 2);
    CInst* sum = Create(synth, module, CInstStreamPolyToMono::kTypeId, 26, 2);
    // Inputs 0 to 4 of the voice code are freq, vel, stage, gain and tone, in the order
    // kExampleVoiceText declares them. The first three are linked here, the last two through
    // codeInput in the loop below; a changed declaration order needs both places changed.
    module->AddLink(midi, 0, notes, 0);
    module->AddLink(notes, 0, voices, 0);
    module->AddLink(voices, kVoiceFrequencyOutput, voice, 0);
    module->AddLink(voices, kVoiceVelocityOutput, voice, 1);
    module->AddLink(envelope, 0, voice, 2);

    // The preset manager of one program and its two parameters, read by the voice code.
    CInst* manager = Create(synth, module, kPresetManagerType, 14, 20);
    auto* programs = static_cast<CInstPresetFloat*>(Create(synth, module, kPresetFloatType, 4, 20));
    // One program, so the list has a single entry, as do the lists of the names and values below.
    programs->AdoptValues({1.0f, {1.0f}});
    module->AddLink(programs, 0, manager, 0);
    const struct {
        const char* name;
        float value;
        int codeInput;
        float knobX;
    } parameters[] = {{"Gain", kExampleGain, 3, kExampleGainKnobX}, {"Tone", kExampleTone, 4, kExampleToneKnobX}};
    ExampleKnobParameter knobs[std::size(parameters)] = {};
    int y = 26;
    for (size_t k = 0; k < std::size(parameters); ++k) {
        const auto& p = parameters[k];
        auto* name = static_cast<CInstPresetString*>(Create(synth, module, kPresetStringType, 4, y));
        name->AdoptValues({p.name, {p.name}});
        auto* value = static_cast<CInstPresetFloat*>(Create(synth, module, kPresetFloatType, 10, y));
        value->AdoptValues({p.value, {p.value}});
        // Each parameter takes three links: the manager into input 0 of the value, the name into
        // its name input, and the value on into the voice code.
        module->AddLink(manager, 0, value, 0);
        module->AddLink(name, 0, value, kPresetFloatName);
        module->AddLink(value, 0, voice, p.codeInput);
        knobs[k] = {name, value, p.knobX};
        y += 6;
    }
    // The code's stream outputs follow its String output.
    module->AddLink(voice, 1, sum, 0);
    AddStereoOutput(example, sum, 0);
    // Comes after the loop because the panel is built from the name and value components collected
    // in knobs.
    AddExampleFrontPanel(example, knobs, int(std::size(knobs)));
    return example;
}

ExampleSchematic MakeLargeSchematic(const CString& folder, int count)
{
    ExampleSchematic example = NewExample("Corvane Large Schematic", folder);
    CSynth& synth = *example.synth;
    CInst* previous = CreateCode(synth, example.module, SineText(kExampleToneHz, 0.25), 0, 0);
    // The first code component and the two outputs make up the other three, so a count of 100
    // gives 97 stages here. A count of 3 or less adds no stage and still yields three components.
    for (int i = 1; i < count - 2; ++i) {
        // Fifty components to a row, four units apart: stage 73 lands at x 92, y 4.
        CInst* stage = CreateCode(synth, example.module, "streamin x; streamout y;\r\ny = x * 0.999;\r\n",
                                  4 * (i % 50), 4 * (i / 50));
        // Output 1 is the stream y, since output 0 is the code's String output. The stages form
        // one chain, each scaling the signal of the one before.
        example.module->AddLink(previous, 1, stage, 0);
        previous = stage;
    }
    AddStereoOutput(example, previous, 1);
    return example;
}
