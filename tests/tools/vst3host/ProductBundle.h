#pragma once
// Products of the real deliverable made in the test: a module written as an exported
// product's stream and appended to the plug-in library, as the export does.
#ifdef CORVANE_PLEXA3_LIBRARY
#include "HostTestSupport.h"

#include "catalogue/ComponentFactory.h"
#include "engine/modules/CInstCustom.h"
#include "engine/synth/CSynth.h"
#include "engine/modules/ModuleContents.h"
#include "shell/presets/CInstPresetFloat.h"
#include "shell/presets/CInstPresetString.h"
#include "platform/mfc/CMemFile.h"
#include "shell/CEmbeddedArchiveWriter.h"
#include "shell/CSchematicArchive.h"
#include "base/COptions.h"
#include "toolbox/export/Vst3Export.h"
#include "toolbox/export/Vst3StreamWriter.h"
#include "tools/examples/ExampleSchematics.h"
#include "tests/support/EngineBench.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "tools/vst3host/RenderSession.h"
#include "tools/vst3host/Vst3Instance.h"
#include "tools/vst3host/Vst3Module.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace host_test {

// The bundle folder/name.vst3 holding module as its schematic, and with userLibraries
// the files of its user-library components, as the export adds them.
// The bundle folder/name.vst3 whose schematic is what write stores; with userLibraries
// the files of module's user-library components as well; pluginLibrary: the plug-in library
// it is made of (the test build's, for a host that moves its clock).
inline std::string WriteBundleOf(const TempFolder& folder, const std::string& name,
                                 const std::function<void(CArchive&)>& write, CInstCustom* userLibraries,
                                 const char* pluginLibrary = CORVANE_PLEXA3_LIBRARY)
{
    CMemFile schematic(1024);
    {
        CSchematicArchive container(&schematic, false);
        write(container.GetArchive());
    }
    schematic.SeekToBegin();
    const fs::path bundle = folder.Path() / (name + ".vst3");
    const fs::path library = bundle / "Contents" / Vst3Module::MachineFolder() / (name + ".so");
    fs::create_directories(library.parent_path());
    CEmbeddedArchiveWriter writer(pluginLibrary, "");
    writer.AddFileObject(&schematic, "mod.cvx");
    if (userLibraries)
        AddUserDlls(*userLibraries, writer);
    EXPECT_EQ(writer.Write(library.c_str()), CEmbeddedArchiveWriter::kWritten);
    return bundle.string();
}

inline std::string WriteProductBundle(const TempFolder& folder, const std::string& name,
                                      CInstCustom& module, const Vst3ExportSettings& settings,
                                      bool userLibraries = false, const char* library = CORVANE_PLEXA3_LIBRARY)
{
    return WriteBundleOf(
        folder, name, [&](CArchive& ar) { WriteVst3Stream(ar, module, settings); },
        userLibraries ? &module : nullptr, library);
}

// The product's stream as the export writes it, before it is packed.
inline std::vector<BYTE> Vst3StreamBytes(CInstCustom& module, const Vst3ExportSettings& settings)
{
    return ArchiveBytes([&](CArchive& ar) { WriteVst3Stream(ar, module, settings); });
}

// The bundle whose schematic is the stream given, byte for byte.
inline std::string WriteStreamBundle(const TempFolder& folder, const std::string& name,
                                     const std::vector<BYTE>& stream)
{
    return WriteBundleOf(
        folder, name, [&](CArchive& ar) { ar.Write(stream.data(), UINT(stream.size())); }, nullptr);
}

// The export settings of a test product: an effect of "Plexa Vendor" under this name,
// class id and version.
inline Vst3ExportSettings ProductSettings(const std::string& name, uint32_t classId, int version = 1)
{
    Vst3ExportSettings settings;
    settings.exportType = 0;
    settings.name = name.c_str();
    settings.vendor = "Plexa Vendor";
    settings.version = version;
    settings.classId.Data1 = classId;
    return settings;
}

// The bundle of root, its connectors arranged, as the test product name.
inline std::string WriteNamedBundle(const TempFolder& folder, const std::string& name, uint32_t classId,
                                    CInstCustom& root, int version = 1)
{
    root.ArrangeConnectors();
    return WriteProductBundle(folder, name, root, ProductSettings(name, classId, version));
}

// The example synth as a product: a gain and a tone parameter, notes in, L and R out.
inline std::string WriteExampleBundle(const TempFolder& folder)
{
    ExampleSchematic example = MakeExampleSynth(folder.Path().c_str());
    return WriteProductBundle(folder, "Example", *example.module, example.settings);
}

// A product's schematic in a fresh engine: a root module with plug-in inputs and outputs
// named L and R, and Make to add components to a module.
class StereoProduct {
public:
    StereoProduct()
    {
        PrepareExampleEngine();
        root = static_cast<CInstCustom*>(Make(synth.GetTopModule(), 1, 10, 10));
        for (int c = 0; c < 2; ++c) {
            in[c] = Make(root, 75, 1, 1 + 2 * c);
            out[c] = Make(root, 9, 40, 1 + 2 * c);
            in[c]->SetName(c ? "R" : "L");
            out[c]->SetName(c ? "R" : "L");
        }
    }
    CInst* Make(CInstCustom* module, int typeId, int x, int y)
    {
        CInst* component = CreateInstByTypeId(uint32_t(typeId), &synth, module, x, y);
        module->GetContents().AddComponent(component);
        return component;
    }

    CSynth synth;
    CInstCustom* root = nullptr;
    CInst* in[2] = {};
    CInst* out[2] = {};
};

// A preset manager on the root and its one parameter of that title, set from an output of
// source (output 0 unless told) whenever that output fires.
inline void AddFollowingParameter(StereoProduct& product, CInst* source, const char* title, int output = 0)
{
    CInstCustom* root = product.root;
    CInst* manager = product.Make(root, 190, 10, 10);
    auto* parameterName = static_cast<CInstPresetString*>(product.Make(root, 536, 20, 10));
    parameterName->AdoptValues({title, {title}});
    CInst* parameter = product.Make(root, 189, 40, 20);
    root->AddLink(parameterName, 0, parameter, 2);
    root->AddLink(manager, 0, parameter, 0);
    root->AddLink(source, output, parameter, 1);
}

// A stereo pass-through product whose first parameter, "Connected", follows output 0 of
// the device that build adds (it returns the device); the library file of the named
// system library is placed beside the product's, where the product looks first.
template <class Build>
std::string WriteDeviceProduct(const TempFolder& folder, const std::string& name, uint32_t classId,
                               const char* library, const char* systemName, Build build)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    for (int c = 0; c < 2; ++c)
        root->AddLink(product.in[c], 0, product.out[c], 0);
    AddFollowingParameter(product, build(product), "Connected");
    const std::string bundle = WriteNamedBundle(folder, name, classId, *root);
    const fs::path beside = fs::path(bundle) / "Contents" / Vst3Module::MachineFolder() / systemName;
    fs::create_symlink(library, beside);
    return bundle;
}

// What sets the first preset float of the preset bundle from the schematic, on the
// plug-in's UI thread, at every tick: nothing, a 10 ms clock, or a custom timer that an
// after-load component starts (through a counter, which gives it its interval of 1 ms);
// or its own output whenever it changes, as a knob's drag sets back the value it shows.
enum class PresetTicker { none, clock, timerStartedAfterLoad, fedBack };

// A stereo pass-through whose preset manager takes its count (3) from a preset float and
// numbers two named preset floats, set by the ticker.
inline std::string WritePresetBundle(const TempFolder& folder,
                                     PresetTicker ticker = PresetTicker::none)
{
    StereoProduct product;
    const auto make = [&](CInstCustom* module, int typeId, int x, int y) {
        return product.Make(module, typeId, x, y);
    };
    CInstCustom* root = product.root;
    for (int c = 0; c < 2; ++c)
        root->AddLink(product.in[c], 0, product.out[c], 0);
    CInst* manager = make(root, 190, 10, 10);
    auto* count = static_cast<CInstPresetFloat*>(make(root, 189, 10, 20));
    count->AdoptValues({3.0f, {3.0f}});
    root->AddLink(count, 0, manager, 0);
    CInst* first = nullptr;
    for (const char* title : {"Cutoff", "Res"}) {
        auto* name = static_cast<CInstPresetString*>(make(root, 536, 20, 20));
        name->AdoptValues({title, {title}});
        CInst* value = make(root, 189, 30, 20);
        root->AddLink(name, 0, value, 2);
        root->AddLink(manager, 0, value, 0);
        first = first ? first : value;
    }
    if (ticker == PresetTicker::clock)
        root->AddLink(make(root, 460, 5, 30), 0, first, 1);
    if (ticker == PresetTicker::fedBack)
        root->AddLink(first, 0, first, 1);
    if (ticker == PresetTicker::timerStartedAfterLoad) {
        CInst* counter = make(root, 326, 5, 35);
        CInst* timer = make(root, 327, 5, 30);
        root->AddLink(make(root, 258, 5, 40), 0, counter, 0);
        root->AddLink(counter, 0, timer, 0);
        root->AddLink(counter, 0, timer, 1);
        root->AddLink(timer, 0, first, 1);
    }
    root->ArrangeConnectors();
    Vst3ExportSettings settings;
    settings.exportType = 0;
    settings.name = "Presets";
    settings.vendor = "Plexa Vendor";
    settings.version = 3;
    settings.classId.Data1 = 0x12345679;
    return WriteProductBundle(folder, "Presets", *root, settings);
}

// A link in module as the editor makes it: both ends hear of it and settle their types.
inline void Connect(CInstCustom* module, CInst* from, int output, CInst* to, int input)
{
    CLink* link = module->AddLink(from, output, to, input);
    ASSERT_NE(link, nullptr);
    link->GetStart()->OnLinksChanged();
    link->GetEnd()->OnLinksChanged();
}

// count notes, every spacing samples: on, off, on, off ..., each pair a semitone higher.
inline std::vector<TimedEvent> AlternatingNotes(int count, int spacing)
{
    std::vector<TimedEvent> notes;
    for (int i = 0; i < count; ++i) {
        TimedEvent note;
        note.sample = i * spacing;
        note.kind = i % 2 ? TimedEvent::Kind::NoteOff : TimedEvent::Kind::NoteOn;
        note.pitch = vst3::int16(60 + i / 2);
        note.velocity = 0.8f;
        notes.push_back(note);
    }
    return notes;
}

// The input (and the notes) through the bundle's plug-in, as the host writes it.
inline WavAudio RenderBundle(const TempFolder& folder, const std::string& bundle, const WavAudio& input,
                             const RenderSettings& settings, const std::vector<TimedEvent>& notes = {})
{
    Vst3Module module(bundle);
    Vst3Instance instance(module, 0);
    const std::string path = folder / "out.wav";
    {
        WavWriter writer(path, 2, settings.sampleRate, WavSampleFormat::Float32);
        RenderSession session(instance, settings);
        session.Render(notes, &input, writer);
        writer.Close();
    }
    return ReadWav(path);
}

// A bundle whose left input goes through frames and back into a stream: over a ramp in
// blocks of 256, the host hears the left input times factor one block late, and the
// right input unchanged.
inline void ExpectLeftFramedOneBlockLate(const TempFolder& folder, const std::string& bundle, float factor)
{
    constexpr int kFrames = 1024, kBlock = 256;
    RenderSettings settings;
    settings.sampleRate = 44100;
    settings.blockSize = kBlock;
    settings.frames = kFrames;
    WavAudio input{44100, {std::vector<float>(kFrames), std::vector<float>(kFrames)}};
    for (int i = 0; i < kFrames; ++i) {
        input.channels[0][size_t(i)] = float(i + 1) / 2048.0f;
        input.channels[1][size_t(i)] = -float(i + 1) / 2048.0f;
    }
    const WavAudio audio = RenderBundle(folder, bundle, input, settings);
    ASSERT_EQ(audio.channels.size(), 2u);
    ASSERT_EQ(audio.channels[0].size(), size_t(kFrames));
    EXPECT_EQ(audio.channels[1], input.channels[1]);
    for (int i = 0; i < kFrames; ++i) {
        const float expected = i < kBlock ? 0.0f : factor * input.channels[0][size_t(i - kBlock)];
        ASSERT_EQ(audio.channels[0][size_t(i)], expected) << "sample " << i;
    }
}

// The test input and what the bundle's plug-in made of it, as the host writes it.
struct RenderedBundle {
    WavAudio input;
    WavAudio output;
};

// Renders `frames` of the test input through the bundle's plug-in; `after`, when given,
// is called with the module and the instance once the render is written.
inline RenderedBundle RenderBundle(const TempFolder& folder, const std::string& bundle, int frames,
                                   const std::function<void(Vst3Module&, Vst3Instance&)>& after = {})
{
    Vst3Module module(bundle);
    Vst3Instance instance(module, 0);
    RenderSettings settings;
    settings.frames = frames;
    RenderedBundle rendered{TestInput(settings.sampleRate, size_t(frames)), {}};
    const std::string path = folder / "out.wav";
    {
        WavWriter writer(path, 2, settings.sampleRate, WavSampleFormat::Float32);
        RenderSession session(instance, settings);
        session.Render({}, &rendered.input, writer);
        writer.Close();
    }
    rendered.output = ReadWav(path);
    if (after)
        after(module, instance);
    return rendered;
}

} // namespace host_test
#endif
