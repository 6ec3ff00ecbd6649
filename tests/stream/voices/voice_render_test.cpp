// A poly synth through the engine's render path: host MIDI into MIDI to voices, voices
// to poly, a code phasor with the envelope in its section, the poly sum and the host
// output.
#include "tests/devices/host/RenderBench.h"
#include "tests/stream/voices/PolyBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The phasor's increment is half the pitch output (a fraction of half the rate); it is
// silent once the envelope is released. The gate's fall is the envelope's done signal.
constexpr const char* kPhasor =
    "polyin f; polyin st; polyout o; float ph;\r\n"
    "ph = ph + f * 0.5; ph = ph - floor(ph); o = (ph - 0.5) & (st < 3.5);\r\n";

class VoiceRenderTest : public ::testing::Test, protected RenderBench {
protected:
    VoiceRenderTest()
    {
        DefinePolyTypes(bench.Catalogue());
        MakeEndPoints(0, 1);
        midi = bench.Make<CInstMidiToVoices>(CInstMidiToVoices::kTypeId);
        voices = bench.Make<CInstVoicesToPoly>(CInstVoicesToPoly::kTypeId);
        Synth().LinkHostMidiInput(midi, 0, "Midi");
        Link(midi, 0, voices, 0);
        MakeEnvelopedPhasor(bench, voices, kPhasor, hostOut);
        Synth().Recompile(true);
    }
    void Send(int status, int note, int velocity)
    {
        CMidiMessage message;
        message.InitShort(BYTE(status), BYTE(note), BYTE(velocity));
        Synth().ReceiveHostMidi(&message);
    }
    // Renders whole blocks, appending the host output.
    void RenderBlocks(int blocks)
    {
        for (int b = 0; b < blocks; ++b) {
            Render(0, kBlock, 1);
            rendered.insert(rendered.end(), out[0].begin(), out[0].end());
        }
    }

    ScopedRunMode mode{kRunModeVst3};
    CInstMidiToVoices* midi = nullptr;
    CInstVoicesToPoly* voices = nullptr;
    std::vector<float> rendered;
};

TEST_F(VoiceRenderTest, Note69IsA440HzToneThatFallsSilentAfterRelease)
{
    ASSERT_TRUE(hostOut->IsCompiled());
    ASSERT_EQ(voices->GetEndPoints().size(), 1u);
    Send(0x90, 69, 100);
    RenderBlocks(16);
    ASSERT_EQ(midi->GetVoices().size(), 1u);
    ASSERT_EQ(voices->GetBlockCount(), 1);
    EXPECT_NEAR(RisingCrossingFrequency(rendered, Synth().GetSampleRate()), 440.0, 440.0 * 0.005);
    Send(0x80, 69, 0);
    rendered.clear();
    RenderBlocks(2);
    for (float value : rendered)
        ASSERT_EQ(value, 0.0f);
    EXPECT_EQ(voices->GetBlockCount(), 0); // the envelope let the voice end
    EXPECT_TRUE(midi->GetVoices().empty());
}

TEST_F(VoiceRenderTest, TwoHeldNotesSum)
{
    Send(0x90, 69, 100);
    RenderBlocks(4);
    const std::vector<float> single = rendered;
    Send(0x80, 69, 0);
    rendered.clear();
    RenderBlocks(1);

    rendered.clear();
    Send(0x90, 69, 100);
    Send(0x90, 76, 100);
    RenderBlocks(4);
    const std::vector<float> both = rendered;
    ASSERT_EQ(voices->GetBlockCount(), 1);
    // The second note alone, from the same phase: the sum of the two lanes.
    Send(0x80, 69, 0);
    Send(0x80, 76, 0);
    rendered.clear();
    RenderBlocks(1);
    rendered.clear();
    Send(0x90, 76, 100);
    RenderBlocks(4);
    for (size_t i = 0; i < both.size(); ++i)
        ASSERT_EQ(both[i], single[i] + rendered[i]) << i;
}

} // namespace
