// The state of a product with three programs and two parameters has one stored layout in
// the 32-bit and the x86-64 deliverables: the bytes below were saved by both builds for the
// same values, each build saves them again, and either build restores them.
#include "tests/shell/plugin/PresetProduct.h"
#include "tools/vst3host/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace vst3;

namespace {

// Cutoff 0.3 in the first of three programs, then the second chosen and its Res set to 0.6:
// the state the 32-bit and the x86-64 build both saved.
const std::vector<uint8_t> kStoredState = {
    0x61, 0x00, 0x00, 0x00, 0x2F, 0x43, 0x2F, 0x01, 0x00, 0x00, 0x00, 0x57,
    0x71, 0x43, 0x61, 0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01,
    0x00, 0x00, 0x00, 0x09, 0x50, 0x72, 0x6F, 0x67, 0x72, 0x61, 0x6D, 0x20,
    0x31, 0x09, 0x50, 0x72, 0x6F, 0x67, 0x72, 0x61, 0x6D, 0x20, 0x32, 0x09,
    0x50, 0x72, 0x6F, 0x67, 0x72, 0x61, 0x6D, 0x20, 0x33, 0x02, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x9A, 0x99, 0x99,
    0x3E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x9A, 0x99, 0x19,
    0x3F, 0x00, 0x00, 0x00, 0x00,
};

// The bytes written as the table above, for a failure's message.
std::string Hex(const std::vector<uint8_t>& bytes)
{
    std::string text;
    char digits[8];
    for (uint8_t b : bytes) {
        std::snprintf(digits, sizeof digits, "0x%02X, ", b);
        text += digits;
    }
    return text;
}

class PluginStateLayout : public ::testing::Test {
protected:
    CVst3Synth* Instance()
    {
        CVst3Synth* plugin = CVst3Synth::Create();
        if (plugin) {
            EXPECT_EQ(plugin->initialize(nullptr), kResultOk);
        }
        return plugin;
    }

    PluginBench m_bench;
    PresetProduct m_product{m_bench};
};

TEST_F(PluginStateLayout, KnownValuesSaveAsTheStoredBytesAndTheStoredBytesRestoreThem)
{
    PluginBench::Install(m_bench.Stream());
    {
        PluginRef plugin(Instance());
        ASSERT_TRUE(plugin);
        ASSERT_EQ(plugin->setParamNormalized(0x8000, 0.3), kResultOk);
        ASSERT_EQ(plugin->setParamNormalized(0, 0.5), kResultOk);
        ASSERT_EQ(plugin->setParamNormalized(0x8001, 0.6), kResultOk);
        ComPtr<MemoryStream> saved = ComPtr<MemoryStream>::Adopt(new MemoryStream);
        ASSERT_EQ(plugin->getState(saved.get()), kResultOk);
        EXPECT_EQ(saved->Bytes(), kStoredState) << Hex(saved->Bytes());
        plugin->terminate();
    }
    PluginRef fresh(Instance());
    ASSERT_TRUE(fresh);
    ComPtr<MemoryStream> in = ComPtr<MemoryStream>::Adopt(new MemoryStream(kStoredState));
    ASSERT_EQ(fresh->setState(in.get()), kResultOk);
    EXPECT_DOUBLE_EQ(fresh->getParamNormalized(0), 0.5);
    EXPECT_DOUBLE_EQ(fresh->getParamNormalized(0x8000), 0.0) << "the second program's own cutoff";
    EXPECT_DOUBLE_EQ(fresh->getParamNormalized(0x8001), double(0.6f));
    // The cutoff was set in the first program.
    ASSERT_EQ(fresh->setParamNormalized(0, 0.0), kResultOk);
    EXPECT_DOUBLE_EQ(fresh->getParamNormalized(0x8000), double(0.3f));
    fresh->terminate();
}

}  // namespace
