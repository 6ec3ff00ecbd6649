// Code components in series, rendered with what the registers hold carried from one
// component's code into the next and with every component's code appended whole: the
// samples must be the same bits. The chains mix feed-forward steps, state kept across
// samples, assembler text with labels, jumps and calls of its own, and fan-outs.
#include "engine/sound/CodeBuffer.h"
#include "stream/io/CInstFPOut.h"
#include "stream/primitives/CInstStreamCode.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

namespace {

// Renders each chain twice through the engine, once with the register carry on and once with it
// off, and compares the two results bit by bit. Rendered sets the switch, builds a new bench, lets
// it compile and render, then puts the earlier setting back. The bench turns each step's text into
// a component, links it to the one before and taps the last two for the two output channels. The
// switch is shared state outside the bench, so it must be set before the bench compiles.
constexpr int kSamples = 64;
constexpr int kDsp = CInstStreamCode::kDspTypeId;
constexpr int kAsm = CInstStreamCode::kAsmTypeId;

struct Step {
    int type;
    const char* text;
};

struct Chain {
    const char* what;
    std::vector<Step> steps; // the first is the source; each feeds the next
};

// The output is taken before the phase advances, so sample n is n * 0.0625: 0, 0.0625, 0.125 and
// so on up to 3.9375, all exact in a float.
const char* const kRamp = "streamout o; float ph;\r\no = ph; ph = ph + 0.0625;\r\n";
// Neither constant has an exact binary form, so each step rounds and a changed intermediate can
// show in the bits. An input of 0.0625 gives about 0.0625375.
const char* const kMulAdd = "streamin x; streamout o;\r\no = x * 0.999 + 0.0001;\r\n";

// Every chain needs at least two steps, because Render also taps the one before the last. In the
// assembler texts cmp eax,eax sets the zero flag, so jz is taken and jnz falls through: both ways
// past a label are run.
const Chain kChains[] = {
    {"feed-forward steps", {{kDsp, kRamp}, {kDsp, kMulAdd}, {kDsp, kMulAdd}, {kDsp, kMulAdd}, {kDsp, kMulAdd}}},
    {"state read before it is written",
     {{kDsp, kRamp},
      {kDsp, "streamin x; streamout o; float s;\r\ns = s * 0.5 + x;\r\no = s;\r\n"},
      {kDsp, "streamin x; streamout o; float d;\r\no = x - d; d = x;\r\n"},
      {kDsp, kMulAdd}}},
    {"assembler with a label and a jump",
     {{kDsp, kRamp},
      {kAsm, "streamin in0; streamout out0; float k = 0.5;\r\nmovaps xmm0,in0;\r\nmulps xmm0,k;\r\n"
             "movaps out0,xmm0;\r\n"},
      {kAsm, "streamin in0; streamout out0; float k = 2;\r\nmovaps xmm1,in0;\r\ncmp eax,eax;\r\njz skip;\r\n"
             "movaps xmm1,k;\r\nskip:\r\naddps xmm1,in0;\r\nmovaps out0,xmm1;\r\n"},
      {kAsm, "streamin in0; streamout out0;\r\nloop:\r\nmovaps xmm0,in0;\r\nmovaps out0,xmm0;\r\n"},
      {kDsp, kMulAdd}}},
    {"assembler leaving other registers",
     {{kDsp, kRamp},
      {kAsm, "streamin in0; streamout out0; float k = 3;\r\nmovaps xmm2,in0;\r\nmovaps xmm3,k;\r\n"
             "mulps xmm3,xmm2;\r\nmovaps out0,xmm3;\r\n"},
      {kAsm, "streamin in0; streamout out0; float k = 0.25;\r\nmovaps xmm5,k;\r\nmovaps xmm3,in0;\r\n"
             "movaps xmm0,in0;\r\nmulps xmm0,xmm5;\r\nsubps xmm0,xmm3;\r\nmovaps out0,xmm0;\r\n"},
      {kDsp, kMulAdd}}},
    {"stores after the hand-over and registers left alone",
     {{kDsp, kRamp},
      {kAsm, "streamin in0; streamout out0; float k = 3; float s;\r\nmovaps xmm2,in0;\r\nmulps xmm2,k;\r\n"
             "movaps out0,xmm2;\r\nmovaps xmm1,s;\r\naddps xmm1,xmm2;\r\nmovaps s,xmm1;\r\n"},
      {kAsm, "streamin in0; streamout out0; float t;\r\nmovaps xmm0,in0;\r\ncmp eax,eax;\r\njnz skip;\r\n"
             "movaps xmm4,t;\r\nmovaps t,xmm4;\r\nskip:\r\naddps xmm0,in0;\r\nmovaps out0,xmm0;\r\n"},
      {kAsm, "streamin in0; streamout out0;\r\nmovaps xmm3,in0;\r\nmovaps out0,xmm3;\r\ncmp eax,eax;\r\n"
             "jnz over;\r\nxorps xmm3,xmm3;\r\nover:\r\n"},
      {kDsp, kMulAdd}}},
    {"stages",
     {{kDsp, kRamp},
      {kDsp, "streamin x; streamout o; float a;\r\nstage(1) { a = x * 2; }\r\nstage(2) { o = a + x; }\r\n"},
      {kDsp, kMulAdd}}},
};

// GoogleTest finds this by argument-dependent lookup and names a failing chain by its description
// instead of dumping its bytes.
void PrintTo(const Chain& c, std::ostream* os)
{
    *os << c.what;
}

class ChainBench : public ModuleBench {
public:
    ChainBench()
    {
        Catalogue().Define(kAsm, {}, {ctString});
        Catalogue().Define(kDsp, {}, {ctString});
        Catalogue().Define(CInstFPOut::kTypeId, {ctMono, ctMono}, {ctString});
        Catalogue().Register<CInstStreamCode>(kAsm);
        Catalogue().Register<CInstStreamCode>(kDsp);
        Catalogue().Register<CInstFPOut>(CInstFPOut::kTypeId);
    }

    // Both channels: the last step on the left, the one before it on the right (a
    // fan-out of its output).
    std::vector<float> Render(const Chain& chain)
    {
        std::vector<CInstStreamCode*> codes;
        for (const Step& step : chain.steps) {
            auto* code = Create<CInstStreamCode>(step.type);
            CMultiLineStateData state;
            state.text = step.text;
            // The text must be applied before any linking, since the catalogue gives the component
            // only a String output and the stream connectors come from the declarations.
            code->ApplyEditState(state);
            EXPECT_FALSE(code->IsErrorMarked()) << step.text;
            if (!codes.empty())
                Connect(codes.back(), 1, code, 0);
            codes.push_back(code);
        }
        CInstFPOut* output = Create<CInstFPOut>(CInstFPOut::kTypeId);
        // Output 0 is the String output, so the first declared stream output is number 1.
        Connect(codes.back(), 1, output, 0);
        Connect(codes[codes.size() - 2], 1, output, 1);
        Synth().Recompile(false);
        EXPECT_TRUE(output->IsCompiled());
        output->ProcessSamples(0, kSamples, 2);
        // Left samples take indices 0 to 63 and right samples 64 to 127, so one comparison covers
        // both channels.
        std::vector<float> samples(output->GetLeftBuffer(), output->GetLeftBuffer() + kSamples);
        samples.insert(samples.end(), output->GetRightBuffer(), output->GetRightBuffer() + kSamples);
        return samples;
    }
};

std::vector<float> Rendered(const Chain& chain, bool carry)
{
    const bool previous = SetCodeRegisterCarry(carry);
    ScopedEngineSettings settings;
    ChainBench bench;
    std::vector<float> samples = bench.Render(chain);
    SetCodeRegisterCarry(previous);
    return samples;
}

class CodeChainCarry : public ::testing::TestWithParam<Chain> {};

TEST_P(CodeChainCarry, RendersTheSameBitsAsWholeCopies)
{
    const std::vector<float> carried = Rendered(GetParam(), true);
    const std::vector<float> whole = Rendered(GetParam(), false);
    ASSERT_EQ(carried.size(), whole.size());
    // Comparing bytes is stricter than comparing floats, which would let 0 and -0 pass as equal.
    // The size check above keeps memcmp inside both buffers.
    EXPECT_EQ(std::memcmp(carried.data(), whole.data(), carried.size() * sizeof(float)), 0);
    // The chain sounds at all: the ramp moves every sample.
    EXPECT_NE(whole[1], whole[2]);
}

INSTANTIATE_TEST_SUITE_P(Chains, CodeChainCarry, ::testing::ValuesIn(kChains));

} // namespace
