// The host parameters of a schematic with a preset manager: what the host sees, host
// values and program changes, automation inside blocks, and the state.
#include "tests/shell/plugin/PluginBench.h"
#include "platform/vst3/Vst3Strings.h"
#include "tools/vst3host/ComponentHandler.h"
#include "tools/vst3host/MemoryStream.h"
#include "tools/vst3host/ParameterChanges.h"
#include "toolbox/ModuleTree.h"

#include <gtest/gtest.h>

#include <thread>

using namespace vst3;

namespace {

class PluginParams : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bench.Catalogue().Define(kPresetManagerTypeId, {}, {});
        m_bench.Make(kPresetManagerTypeId, m_bench.Root());
        // The writer finds the manager through its module.
        m_bench.Root()->SetPresetManager(m_services.Slot());
        m_services.presets = true;
        m_plugin = m_bench.Build();
        m_bench.Root()->SetPresetManager(nullptr);
        ASSERT_NE(m_plugin, nullptr);
        ASSERT_EQ(m_plugin->initialize(nullptr), kResultOk);
        ASSERT_EQ(m_plugin->setComponentHandler(m_handler.get()), kResultOk);
    }
    void TearDown() override
    {
        if (m_plugin) {
            m_plugin->terminate();
            m_plugin->release();
        }
    }

    PluginBench m_bench;
    RecordingServices m_services;
    ComPtr<ComponentHandler> m_handler = ComPtr<ComponentHandler>::Adopt(new ComponentHandler);
    CVst3Synth* m_plugin = nullptr;
};

TEST_F(PluginParams, TheHostSeesTheProgramsAndTheValues)
{
    ASSERT_EQ(m_plugin->getParameterCount(), 3);
    ParameterInfo info = {};
    ASSERT_EQ(m_plugin->getParameterInfo(0, info), kResultOk);
    EXPECT_EQ(info.id, 0u);
    EXPECT_EQ(info.stepCount, 2);
    EXPECT_EQ(info.flags, ParameterInfo::kCanAutomate | ParameterInfo::kIsList |
                              ParameterInfo::kIsProgramChange);
    ASSERT_EQ(m_plugin->getParameterInfo(1, info), kResultOk);
    EXPECT_EQ(info.id, 0x8000u);
    EXPECT_EQ(Utf16ToUtf8(FieldText(info.title)), "Cutoff");
    EXPECT_EQ(Utf16ToUtf8(FieldText(info.units)), "Hz");
    EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, 0.25);
    EXPECT_EQ(info.flags, ParameterInfo::kCanAutomate);
    ASSERT_EQ(m_plugin->getParameterInfo(2, info), kResultOk);
    EXPECT_EQ(info.id, 0x8001u);

    String128 text = {};
    ASSERT_EQ(m_plugin->getParamStringByValue(0, 0.5, text), kResultOk);
    EXPECT_EQ(Utf16ToUtf8(FieldText(text)), "Bass");
    ASSERT_EQ(m_plugin->getProgramName(0, 2, text), kResultOk);
    EXPECT_EQ(Utf16ToUtf8(FieldText(text)), "Lead");
    EXPECT_DOUBLE_EQ(m_plugin->plainParamToNormalized(0, 2), 1.0);
    EXPECT_DOUBLE_EQ(m_plugin->normalizedParamToPlain(0, 1.0), 2.0);
}

TEST_F(PluginParams, HostValuesReachTheManagerAndAreNotEchoed)
{
    m_services.onSetParameter = [&] { m_plugin->PerformEdit(1, 0.6f); };
    ASSERT_EQ(m_plugin->setParamNormalized(0x8001, 0.6), kResultOk);
    ASSERT_EQ(m_services.uiValues.size(), 1u);
    EXPECT_EQ(m_services.uiValues[0].first, 1);
    EXPECT_FLOAT_EQ(m_services.uiValues[0].second, 0.6f);
    EXPECT_DOUBLE_EQ(m_plugin->getParamNormalized(0x8001), 0.6);
    EXPECT_TRUE(m_handler->Calls().empty());
    EXPECT_EQ(m_plugin->setParamNormalized(0x9000, 0.5), kResultFalse);
    // The engine's own edit, outside a host change, is reported.
    m_plugin->PerformEdit(1, 0.4f);
    ASSERT_EQ(m_handler->Calls().size(), 1u);
    EXPECT_EQ(m_handler->Calls()[0].id, 0x8001u);
}

TEST_F(PluginParams, AProgramChangeSwitchesOnlyToAnotherProgram)
{
    ASSERT_EQ(m_plugin->setParamNormalized(0, 0.0), kResultOk); // already current
    EXPECT_TRUE(m_services.selections.empty());
    EXPECT_TRUE(m_handler->Calls().empty());
    ASSERT_EQ(m_plugin->setParamNormalized(0, 1.0), kResultOk);
    EXPECT_EQ(m_services.selections, std::vector<int>({2}));
    EXPECT_DOUBLE_EQ(m_plugin->getParamNormalized(0x8000), double(0.5f + 0.2f));
    ASSERT_EQ(m_handler->Calls().size(), 1u);
    EXPECT_EQ(m_handler->Calls()[0].flags, kParamValuesChanged);
}

// Automation inside a block: the last value of each host parameter goes to the manager
// on the audio thread; the controller follows at the host's next call on its thread.
TEST_F(PluginParams, AutomationInABlockIsApplied)
{
    ComPtr<ParameterChanges> changes = ComPtr<ParameterChanges>::Adopt(new ParameterChanges);
    int32 index = 0;
    const auto add = [&](ParamID id, std::vector<double> points) {
        IParamValueQueue* queue = changes->addParameterData(id, index);
        for (size_t p = 0; p < points.size(); ++p)
            queue->addPoint(int32(p * 8), points[p], index);
    };
    add(0x8000, {0.1, 0.3});
    add(0x8001, {0.9});
    add(0x7FFF, {0.5}); // not a host parameter
    add(0x8002, {0.5}); // none with that number
    add(0x8000, {0.35}); // into the same queue, behind its own time: held at the position reached
    ProcessData data = {};
    data.numSamples = 16;
    data.inputParameterChanges = changes.get();
    std::thread audio([&] { m_plugin->process(data); });
    audio.join();
    // Every point in time order, ties in queue order, each heard at once.
    const std::vector<std::pair<int, float>> expected = {{0, 0.1f}, {1, 0.9f}, {0, 0.3f}, {0, 0.35f}};
    EXPECT_EQ(m_services.audioValues, expected);
    EXPECT_DOUBLE_EQ(m_plugin->getParamNormalized(0x8000), 0.35);
    EXPECT_DOUBLE_EQ(m_plugin->getParamNormalized(0x8001), 0.9);
    EXPECT_EQ(m_services.announced, std::vector<int>({0, 1, 0, 0}));

    // A program change in a block is made on our UI thread, and an offline block waits
    // for it: the next block plays the new program without a call of the host's between.
    changes->Clear();
    add(0, {1.0});
    data.processMode = kOffline;
    std::thread again([&] {
        m_plugin->process(data);
        changes->Clear();
        m_plugin->process(data);
    });
    again.join();
    EXPECT_EQ(m_services.selections, std::vector<int>({2}));
    // The host's parameter objects follow at its next call on its thread.
    EXPECT_TRUE(m_handler->Calls().empty());
    m_plugin->getParameterCount();
    ASSERT_EQ(m_handler->Calls().size(), 1u);
    EXPECT_EQ(m_handler->Calls()[0].flags, kParamValuesChanged);
    EXPECT_DOUBLE_EQ(m_plugin->getParamNormalized(0), 1.0);
}

TEST_F(PluginParams, StateIsALengthAndTheChunk)
{
    m_services.chunk = {7, 8, 9};
    ComPtr<MemoryStream> saved = ComPtr<MemoryStream>::Adopt(new MemoryStream);
    ASSERT_EQ(m_plugin->getState(saved.get()), kResultOk);
    EXPECT_EQ(saved->Bytes(), std::vector<uint8_t>({3, 0, 0, 0, 7, 8, 9}));

    struct Case {
        std::vector<uint8_t> bytes;
        tresult result;
    } cases[] = {
        {{2, 0, 0, 0, 5, 6}, kResultOk},
        {{9, 0, 0, 0, 5, 6}, kResultFalse},          // longer than the stream
        {{0xFF, 0xFF, 0xFF, 0xFF, 5}, kResultFalse}, // negative
        {{0x00, 0x00, 0x00, 0x7F, 5}, kResultFalse}, // far beyond the stream
        {{0, 0, 0, 0}, kResultFalse},                // an empty chunk is refused
        {{1, 0}, kResultFalse},
    };
    for (const Case& c : cases) {
        m_services.chunk.clear();
        ComPtr<MemoryStream> stream = ComPtr<MemoryStream>::Adopt(new MemoryStream(c.bytes));
        EXPECT_EQ(m_plugin->setState(stream.get()), c.result) << int(c.bytes[0]);
    }
    EXPECT_EQ(m_plugin->setState(nullptr), kResultFalse);
}

} // namespace
