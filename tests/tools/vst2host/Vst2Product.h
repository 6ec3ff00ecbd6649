#pragma once
// Products of the real VST 2 deliverable made in the test: a module written as an
// exported product's stream and appended to the plug-in library, as the export does, and
// a host instance of one.
#include "catalogue/ComponentFactory.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/synth/CSynth.h"
#include "platform/mfc/CMemFile.h"
#include "shell/CEmbeddedArchiveWriter.h"
#include "shell/CSchematicArchive.h"
#include "shell/presets/CInstPresetFloat.h"
#include "shell/presets/CInstPresetManager.h"
#include "shell/presets/CInstPresetString.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ScratchFolder.h"
#include "toolbox/export/Vst2Export.h"
#include "tools/examples/ExampleSchematics.h"
#include "tools/vst2host/Vst2Instance.h"
#include "tools/vst2host/Vst2Library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vst2_test {

namespace fs = std::filesystem;

class TempFolder : public ScratchFolder {
public:
    TempFolder() : ScratchFolder("corvane-vst2host") {}
};

inline Vst2ExportSettings Settings(const std::string& name, int exportType = 0)
{
    Vst2ExportSettings settings;
    settings.exportType = exportType;
    settings.name = name.c_str();
    settings.vendor = "Plexa Vendor";
    settings.pluginId = "abcd";
    settings.version = 7;
    return settings;
}

// The product file folder/name.so holding module, made of pluginLibrary (the test
// build's, for a host that moves its clock).
inline std::string WriteProductOf(const TempFolder& folder, const std::string& name,
                                  const std::function<void(CArchive&)>& write,
                                  const char* pluginLibrary = CORVANE_PLEXA2_LIBRARY)
{
    CMemFile schematic(1024);
    {
        CSchematicArchive container(&schematic, false);
        write(container.GetArchive());
    }
    schematic.SeekToBegin();
    const std::string path = folder / (name + ".so");
    CEmbeddedArchiveWriter writer(pluginLibrary, "");
    writer.AddFileObject(&schematic, "mod.cvx");
    EXPECT_EQ(writer.Write(path.c_str()), CEmbeddedArchiveWriter::kWritten);
    return path;
}

inline std::string WriteProduct(const TempFolder& folder, const std::string& name, CInstCustom& module,
                                const Vst2ExportSettings& settings, const char* pluginLibrary = CORVANE_PLEXA2_LIBRARY)
{
    return WriteProductOf(
        folder, name, [&](CArchive& ar) { WriteVst2Stream(ar, module, settings); }, pluginLibrary);
}

// The product's stream as the export writes it, before it is packed.
inline std::vector<BYTE> Vst2StreamBytes(CInstCustom& module, const Vst2ExportSettings& settings)
{
    return ArchiveBytes([&](CArchive& ar) { WriteVst2Stream(ar, module, settings); });
}

// The product whose schematic is the stream given, byte for byte.
inline std::string WriteStreamProduct(const TempFolder& folder, const std::string& name,
                                      const std::vector<BYTE>& stream)
{
    return WriteProductOf(folder, name, [&](CArchive& ar) { ar.Write(stream.data(), UINT(stream.size())); });
}

// A product's schematic in a fresh engine: a root module and Make to add components.
class Product {
public:
    Product()
    {
        PrepareExampleEngine();
        root = static_cast<CInstCustom*>(Make(synth.GetTopModule(), 1, 10, 10));
    }
    CInst* Make(CInstCustom* module, int typeId, int x, int y)
    {
        CInst* component = CreateInstByTypeId(uint32_t(typeId), &synth, module, x, y);
        module->GetContents().AddComponent(component);
        return component;
    }
    CInst* Make(int typeId, int x, int y) { return Make(root, typeId, x, y); }
    void Link(CInst* from, int output, CInst* to, int input) { root->AddLink(from, int16_t(output), to, int16_t(input)); }
    std::string Write(const TempFolder& folder, const std::string& name, int exportType = 0)
    {
        root->ArrangeConnectors();
        // Attached as in the editor, so the preset storage counts what it holds.
        synth.AttachNewInstances();
        return WriteProduct(folder, name, *root, Settings(name, exportType));
    }

    CSynth synth;
    CInstCustom* root = nullptr;
};

// Component type ids the products are made of.
constexpr int kUntypedIn = 138, kUntypedOut = 139, kMidiIn = 73, kMidiOut = 74;
constexpr int kMonoIn = 75, kMonoOut = 9, kStreamAdd = 15;
constexpr int kPresetManager = 190, kPresetFloat = 189, kPresetString = 536, kClock = 460;
constexpr int kAboutToClose = 1068;

// One Stream input passed to two Stream outputs.
inline std::string WritePassThrough(const TempFolder& folder, const std::string& name, int exportType = 0)
{
    Product product;
    CInst* in = product.Make(kUntypedIn, 1, 1);
    CInst* add = product.Make(kStreamAdd, 10, 1);
    CInst* left = product.Make(kUntypedOut, 30, 1);
    CInst* right = product.Make(kUntypedOut, 30, 3);
    product.Link(in, 0, add, 0);
    product.Link(add, 0, left, 0);
    product.Link(add, 0, right, 0);
    return product.Write(folder, name, exportType);
}

// Four mono channels, each input to the output of its row.
inline std::string WriteFourChannels(const TempFolder& folder, const std::string& name)
{
    Product product;
    for (int row = 0; row < 4; ++row)
        product.Link(product.Make(kMonoIn, 1, 1 + 4 * row), 0, product.Make(kMonoOut, 20, 1 + 4 * row), 0);
    return product.Write(folder, name);
}

// Host MIDI in straight to host MIDI out, beside a mono channel (the engine runs its
// blocks for its audio outputs).
inline std::string WriteMidiThrough(const TempFolder& folder)
{
    Product product;
    product.Link(product.Make(kMonoIn, 1, 5), 0, product.Make(kMonoOut, 20, 5), 0);
    product.Link(product.Make(kMidiIn, 1, 1), 0, product.Make(kMidiOut, 20, 1), 0);
    return product.Write(folder, "MidiThrough");
}

// A preset manager with 3 programs and the parameters "Cutoff" and "Res", stored with
// program current current; what drives the first one is added by extra.
template <class Extra>
inline std::string WritePresets(const TempFolder& folder, const std::string& name, Extra extra, int current = 0)
{
    Product product;
    product.Link(product.Make(kMonoIn, 1, 1), 0, product.Make(kMonoOut, 40, 1), 0);
    CInst* manager = product.Make(kPresetManager, 10, 10);
    auto* count = static_cast<CInstPresetFloat*>(product.Make(kPresetFloat, 10, 20));
    count->AdoptValues({3.0f, {3.0f}});
    product.Link(count, 0, manager, 0);
    CInst* first = nullptr;
    for (const char* title : {"Cutoff", "Res"}) {
        auto* text = static_cast<CInstPresetString*>(product.Make(kPresetString, 20, 20));
        text->AdoptValues({title, {title}});
        CInst* value = product.Make(kPresetFloat, 30, 20);
        product.Link(text, 0, value, 2);
        product.Link(manager, 0, value, 0);
        first = first ? first : value;
    }
    extra(product, first);
    // The manager takes its program count from its input, as it does once it runs.
    static_cast<CInstPresetManager*>(manager)->ApplyProgramInputs(true);
    if (current > 0)
        static_cast<CInstPresetManager*>(manager)->SelectProgram(current, false, false);
    return product.Write(folder, name);
}

inline std::string WritePresets(const TempFolder& folder, const std::string& name)
{
    return WritePresets(folder, name, [](Product&, CInst*) {});
}

// The library of a product, loaded once per path.
inline const Vst2Library& LibraryOf(const std::string& path)
{
    static std::map<std::string, std::unique_ptr<Vst2Library>> libraries;
    std::unique_ptr<Vst2Library>& library = libraries[path];
    if (!library)
        library = std::make_unique<Vst2Library>(path);
    return *library;
}

} // namespace vst2_test
