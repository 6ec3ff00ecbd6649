#include "tools/examples/ExampleSchematics.h"

#include "catalogue/ComponentFactory.h"
#include "devices/DeviceClasses.h"
#include "engine/CInstCustom.h"
#include "engine/CSynth.h"
#include "engine/EngineClasses.h"
#include "engine/ModuleContents.h"
#include "stream/CInstStreamCode.h"
#include "stream/CMultiLineStateData.h"
#include "stream/StreamClasses.h"

#include <cmath>
#include <mutex>
#include <numbers>
#include <stdexcept>
#include <string>

namespace {

constexpr int kModuleType = 1;
constexpr int kModuleOutputType = 9;

CInst* Create(CSynth& synth, CInstCustom* parent, int type, int x, int y)
{
    CInst* component = CreateInstByTypeId(uint32_t(type), &synth, parent, x, y);
    if (!component)
        throw std::runtime_error("no component of type " + std::to_string(type));
    parent->GetContents().AddComponent(component);
    return component;
}

CInstStreamCode* CreateCode(CSynth& synth, CInstCustom* parent, const std::string& text, int x, int y)
{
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
    PrepareExampleEngine();
    ExampleSchematic example;
    example.synth = std::make_unique<CSynth>();
    CSynth& synth = *example.synth;
    example.module = static_cast<CInstCustom*>(Create(synth, synth.GetTopModule(), kModuleType, 10, 10));
    example.module->SetName(name);
    example.settings.exportType = 0;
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
    std::call_once(once, [] {
        RegisterEngineClasses(&RegisterInstClass);
        RegisterStreamClasses(&RegisterInstClass);
        RegisterDeviceClasses(&RegisterInstClass);
        InstallComponentCatalogue();
    });
}

ExampleSchematic MakeExampleSynth(const CString& folder)
{
    ExampleSchematic example = NewExample("Corvane Example Synth", folder);
    CInstStreamCode* voice = CreateCode(*example.synth, example.module, SineText(kExampleToneHz, 0.25), 5, 2);
    // The code's stream outputs follow its String output.
    AddStereoOutput(example, voice, 1);
    return example;
}

ExampleSchematic MakeLargeSchematic(const CString& folder, int count)
{
    ExampleSchematic example = NewExample("Corvane Large Schematic", folder);
    CSynth& synth = *example.synth;
    CInst* previous = CreateCode(synth, example.module, SineText(kExampleToneHz, 0.25), 0, 0);
    for (int i = 1; i < count - 2; ++i) {
        CInst* stage = CreateCode(synth, example.module, "streamin x; streamout y;\r\ny = x * 0.999;\r\n",
                                  4 * (i % 50), 4 * (i / 50));
        example.module->AddLink(previous, 1, stage, 0);
        previous = stage;
    }
    AddStereoOutput(example, previous, 1);
    return example;
}
