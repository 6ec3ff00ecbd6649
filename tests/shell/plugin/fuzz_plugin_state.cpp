// Random bytes as the state a host gives the example synth's plug-in object. Whatever
// the plug-in answers, nothing crashes; when it refuses the bytes, every parameter value,
// the program and the state it gives back are exactly what they were before. When the
// first byte is odd the input damages a state the plug-in wrote (byte pairs of place and
// value, then a cut when the second bit is set), so the deep fields are reached at once.
#include "platform/mfc/CMemFile.h"
#include "platform/vst3/IBStream.h"
#include "shell/CPluginInfo.h"
#include "shell/PluginStartup.h"
#include "shell/plugin/CVst3Synth.h"
#include "tests/support/ScopedRunMode.h"
#include "toolbox/export/Vst3StreamWriter.h"
#include "tools/examples/ExampleSchematics.h"
#include "tools/vst3host/MemoryStream.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

CVst3Synth* MakePlugin()
{
    static ScopedRunMode runMode(kRunModeVst3);
    ExampleSchematic example = MakeExampleSynth("/tmp");
    auto file = std::make_unique<CMemFile>(1024);
    {
        CArchive ar(file.get(), CArchive::store);
        WriteVst3Stream(ar, *example.module, example.settings);
        ar.Close();
    }
    file->SeekToBegin();
    InstallSchematicForTesting(std::move(file), CPluginInfo());
    CVst3Synth* plugin = CVst3Synth::Create();
    if (!plugin || plugin->initialize(nullptr) != vst3::kResultOk)
        std::abort();
    return plugin;
}

std::vector<uint8_t> State(CVst3Synth& plugin)
{
    vst3::ComPtr<MemoryStream> stream = vst3::ComPtr<MemoryStream>::Adopt(new MemoryStream);
    if (plugin.getState(stream.get()) != vst3::kResultOk)
        std::abort();
    return stream->Bytes();
}

std::vector<double> Values(CVst3Synth& plugin)
{
    std::vector<double> values;
    for (vst3::int32 i = 0; i < plugin.getParameterCount(); ++i) {
        vst3::ParameterInfo info{};
        plugin.getParameterInfo(i, info);
        values.push_back(plugin.getParamNormalized(info.id));
    }
    return values;
}

std::vector<uint8_t> Damaged(const std::vector<uint8_t>& state, const uint8_t* data, size_t size)
{
    if (size == 0 || !(data[0] & 1))
        return std::vector<uint8_t>(data, data + size);
    std::vector<uint8_t> bytes = state;
    for (size_t i = 1; i + 1 < size; i += 2)
        bytes[data[i] % bytes.size()] = data[i + 1];
    if (data[0] & 2)
        bytes.resize(bytes.size() * size_t(data[0] >> 2) / 64);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CVst3Synth* plugin = MakePlugin();
    const std::vector<uint8_t> stateBefore = State(*plugin);
    const std::vector<double> valuesBefore = Values(*plugin);
    vst3::ComPtr<MemoryStream> stream =
        vst3::ComPtr<MemoryStream>::Adopt(new MemoryStream(Damaged(stateBefore, data, size)));
    const vst3::tresult result = plugin->setState(stream.get());
    if (result == vst3::kResultOk)
        return 0;
    if (State(*plugin) != stateBefore || Values(*plugin) != valuesBefore) {
        std::fprintf(stderr, "a refused state (%d) changed the plug-in\n", int(result));
        std::abort();
    }
    return 0;
}
