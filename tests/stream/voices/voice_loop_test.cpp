// The summing end points' voice loop as machine code against their assembler form: the
// same bits on the output and in every lane of the end point's slot, for voice counts
// that leave blocks empty, partly free and full, packed or not, with and without a hop.
#include "stream/voices/CInstStreamPolyToMono.h"
#include "stream/voices/CInstVoicesToPoly.h"
#include "tests/stream/voices/PolyBench.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kNoteOutput = 1;
constexpr int kVelocityOutput = 2;
constexpr int kSamples = 24;

struct LoopCase {
    int typeId;
    int hopSize; // 0: no hop input
};

const LoopCase kCases[] = {
    {CInstStreamPolyToMono::kTypeId, 0},
    {CInstStreamPolyToMono::kPackedTypeId, 0},
    {CInstStreamPolyToMonoHop::kTypeId, 3},
    {CInstStreamPolyToMonoHop::kPackedTypeId, 2},
};

// The output's samples, then the end point's four lanes after each sample.
std::vector<float> Render(const LoopCase& c, int voiceCount, bool machineCode)
{
    const bool previous = CInstStreamPolyToMonoBase::SetSumLoopMachineCode(machineCode);
    ScopedEngineSettings settings;
    PolyBench bench;
    bench.Catalogue().Define(CInstStreamPolyToMonoHop::kPackedTypeId, {ctPoly, ctInt}, {ctMono4});
    bench.Catalogue().Register<CInstStreamPolyToMonoHop>(CInstStreamPolyToMonoHop::kPackedTypeId);
    CInstVoicesToPoly* voices = bench.Voices();
    // A phase that runs in every lane, sounding or free, so that a free lane holds a
    // value the mask must take away; odd constants so that the order of the additions
    // shows in the bits.
    CInstStreamCode* code = bench.Code("polyin n; polyin v; polyout y; float ph;\r\n"
                                       "ph = ph + n * 0.00731 + 0.013; y = ph * v * 0.0173 + 0.1;\r\n");
    auto* endPoint = static_cast<CInstStreamPolyToMonoBase*>(bench.Create(c.typeId));
    CInstFPOut* output = bench.Output();
    Connect(voices, kNoteOutput, code, 0);
    Connect(voices, kVelocityOutput, code, 1);
    Connect(code, 1, endPoint, 0);
    Connect(endPoint, 0, output, 0);
    if (c.hopSize) {
        CValueInst* size = bench.Value(PolyBench::kIntType);
        size->intValue = c.hopSize;
        Connect(size, 0, endPoint, 1);
        endPoint->L2R_TriggerId(endPoint->NextTriggerId(), 1);
    }
    bench.Recompile();
    EXPECT_TRUE(endPoint->IsSectionCompiled());
    for (int v = 0; v < voiceCount; ++v)
        voices->L2R_VoiceNew(voices->NextTriggerId(), v + 1, 40 + 3 * v, 50 + 7 * v, 0, nullptr, 0);
    std::vector<float> values;
    const BYTE* data = bench.Synth().GetMainSoundProcess()->GetData();
    for (int s = 0; s < kSamples; ++s) {
        values.push_back(bench.Run(output, 1)[0]);
        float lanes[4];
        std::memcpy(lanes, data + endPoint->R2L_GetOffset(0, 0), sizeof lanes);
        values.insert(values.end(), lanes, lanes + 4);
    }
    CInstStreamPolyToMonoBase::SetSumLoopMachineCode(previous);
    return values;
}

TEST(VoiceLoopTest, TheMachineCodeLoopSumsTheSameBitsAsTheAssemblerForm)
{
    for (const LoopCase& c : kCases) {
        for (int voices : {0, 1, 3, 4, 5, 9}) {
            SCOPED_TRACE(testing::Message() << "type " << c.typeId << " hop " << c.hopSize << " voices " << voices);
            const std::vector<float> lean = Render(c, voices, true);
            const std::vector<float> text = Render(c, voices, false);
            ASSERT_EQ(lean.size(), text.size());
            EXPECT_EQ(std::memcmp(lean.data(), text.data(), lean.size() * sizeof(float)), 0);
            if (voices > 0) {
                EXPECT_NE(lean[0], 0.0f);
            }
        }
    }
}

TEST(VoiceLoopTest, MachineCodeIsOnByDefault)
{
    EXPECT_TRUE(CInstStreamPolyToMonoBase::SetSumLoopMachineCode(true));
}

} // namespace
