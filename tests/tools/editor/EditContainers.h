#pragma once
// Containers of a module "Edit" as the editor's tests make them in code, and the plain
// stream of a saved container, to compare what the editor saved with what was built.
#include "catalogue/ComponentFactory.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/synth/CSynth.h"
#include "platform/mfc/CMemFile.h"
#include "shell/CSchematicArchive.h"
#include "tests/support/ScratchFolder.h"
#include "toolbox/export/Vst3StreamWriter.h"
#include "tools/examples/ExampleSchematics.h"
#include "tools/hostcommon/HostFiles.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace editor_test {

// The container of module, written as the editor's save writes it; answers its path.
inline std::string WriteContainerOf(const ScratchFolder& folder, const std::string& name, CInstCustom& module,
                                    const Vst3ExportSettings& settings)
{
    CMemFile memory(1024);
    {
        CSchematicArchive container(&memory, false);
        WriteVst3Stream(container.GetArchive(), module, settings);
    }
    std::vector<uint8_t> bytes(size_t(memory.GetLength()));
    memory.SeekToBegin();
    memory.Read(bytes.data(), UINT(bytes.size()));
    const std::string path = folder / name;
    WriteFileBytes(path, bytes);
    return path;
}

// The container of a module "Edit" that fill puts components into, written as the
// editor's save writes it; answers its path.
inline std::string WriteEditModuleContainer(const ScratchFolder& folder, const std::string& name,
                                            const std::function<void(ExampleSchematic&)>& fill)
{
    PrepareExampleEngine();
    ExampleSchematic example;
    example.synth = std::make_unique<CSynth>();
    CSynth& synth = *example.synth;
    example.module = static_cast<CInstCustom*>(CreateInstByTypeId(1, &synth, synth.GetTopModule(), 10, 10));
    synth.GetTopModule()->GetContents().AddComponent(example.module);
    example.module->SetName("Edit");
    fill(example);
    example.settings.name = "Edit";
    return WriteContainerOf(folder, name, *example.module, example.settings);
}

// The container of the example synth as a module of its own, placed in a schematic whose
// root holds nothing else: the module an export from the editor selects.
inline std::string WriteExampleSynthContainer(const ScratchFolder& folder, const std::string& name)
{
    ExampleSchematic example = MakeExampleSynth(folder.Path().c_str());
    return WriteContainerOf(folder, name, *example.synth->GetTopModule(), example.settings);
}

// The plain stream of a saved container: the file itself, or the entry of its zip.
inline std::vector<uint8_t> StreamOf(const std::string& path)
{
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != 'K')
        return bytes;
    CMemFile file(1024);
    file.Write(bytes.data(), UINT(bytes.size()));
    file.SeekToBegin();
    CSchematicArchive container(&file, true, CSchematicArchive::Failures::Kept);
    std::vector<uint8_t> stream;
    uint8_t chunk[4096];
    for (UINT n; (n = container.GetArchive().Read(chunk, sizeof chunk)) > 0;)
        stream.insert(stream.end(), chunk, chunk + n);
    return stream;
}

} // namespace editor_test
