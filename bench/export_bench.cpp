// From a new plug-in instance of an exported product to its first rendered block: the
// example synth, and a schematic of 1000 components. The product is exported once; each
// iteration loads the bundle, makes the instance and renders one 64-sample block. Beside
// it, what the library's entry checks of the same products before it offers a class.
#include "engine/modules/CInstCustom.h"
#include "shell/CEmbeddedArchiveReader.h"
#include "shell/SchematicHead.h"
#include "engine/synth/CSynth.h"
#include "toolbox/export/Vst3Export.h"
#include "tools/examples/ExampleSchematics.h"
#include "tools/vst3host/RenderSession.h"
#include "tools/vst3host/Vst3Instance.h"
#include "tools/vst3host/Vst3Module.h"
#include "tools/hostcommon/WavFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ExportedBundle(int components)
{
    const fs::path folder = fs::temp_directory_path() / ("corvane-export-bench-" + std::to_string(components));
    fs::create_directories(folder);
    ExampleSchematic example = components > 0 ? MakeLargeSchematic(folder.c_str(), components)
                                              : MakeExampleSynth(folder.c_str());
    const CString bundle = Vst3ProductPath(example.settings, true);
    if (!BuildVst3Plugin(*example.module, bundle, example.settings, true))
        return std::string();
    return bundle.GetString();
}

void CreationToFirstBlock(benchmark::State& state)
{
    const std::string bundle = ExportedBundle(int(state.range(0)));
    if (bundle.empty()) {
        state.SkipWithError("the export failed");
        return;
    }
    const std::string wav = (fs::temp_directory_path() / "corvane-export-bench.wav").string();
    RenderSettings settings;
    settings.blockSize = 64;
    settings.frames = 64;
    settings.sampleRate = 44100;
    for (auto _ : state) {
        Vst3Module module(bundle);
        Vst3Instance instance(module, 0);
        WavWriter output(wav, 2, settings.sampleRate, WavSampleFormat::Float32);
        RenderSession session(instance, settings);
        session.Render({}, nullptr, output);
    }
}

// The archive read from the product's library file and the head of its schematic read.
void EntryCheck(benchmark::State& state)
{
    const std::string bundle = ExportedBundle(int(state.range(0)));
    if (bundle.empty()) {
        state.SkipWithError("the export failed");
        return;
    }
    const CString library = Vst3Module::LibraryPath(bundle).c_str();
    for (auto _ : state) {
        CEmbeddedArchiveReader reader(library);
        if (reader.Fault() || reader.MemoryFiles().empty()) {
            state.SkipWithError("the product is damaged");
            return;
        }
        SchematicHead head = ReadSchematicHead(*reader.MemoryFiles().front());
        benchmark::DoNotOptimize(head.fault);
    }
}

} // namespace

// 0: the example synth.
BENCHMARK(CreationToFirstBlock)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(EntryCheck)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);
