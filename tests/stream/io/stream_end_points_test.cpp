// The stream end points no output pulls: a float array of recent samples, a sampled
// float, the bridge from a mono stream into every voice, and the sample position reader.
#include "tests/stream/voices/PolyBench.h"

#include <gtest/gtest.h>

namespace {

// 1, 2, 3, ... from the first sample on.
constexpr const char* kCounter = "streamout o; float c;\r\nc = c + 1; o = c;\r\n";

TEST(StreamEndPointsTest, AFloatArrayOfSizeFourAfterSixSamplesReadsTheLastFourOldestFirst)
{
    ScopedEngineSettings settings;
    PolyBench bench;
    CInstStreamCode* counter = bench.Code(kCounter);
    auto* array = bench.Create<CInstStreamToFloatArray>(PolyBench::kFloatArrayType);
    CValueInst* size = bench.Value(PolyBench::kIntType);
    CInstFPOut* output = bench.Output();
    ASSERT_EQ(array->GetChannelCount(), 1);
    Connect(counter, 1, array, 0);
    Connect(size, 0, array, 1);
    Connect(counter, 1, output, 0);

    // The size is clamped, not refused.
    const std::pair<int, int> sizes[] = {{0, 1}, {-5, 1}, {100000, 44100}, {4, 4}};
    for (auto [asked, kept] : sizes) {
        size->intValue = asked;
        array->L2R_TriggerId(array->NextTriggerId(), 1);
        EXPECT_EQ(array->GetSize(), kept) << asked;
        EXPECT_EQ(array->R2L_GetFloatArray(0, 0)->size(), size_t(kept));
    }
    bench.Recompile();
    EXPECT_EQ(bench.Run(output, 6), (std::vector<float>{1, 2, 3, 4, 5, 6}));
    array->L2R_TriggerId(array->NextTriggerId(), 2);
    EXPECT_EQ(*array->R2L_GetFloatArray(0, 0), (std::vector<float>{3, 4, 5, 6}));
}

TEST(StreamEndPointsTest, AStreamToFloatSendsOnlyWhenTheValueChanged)
{
    ScopedEngineSettings settings;
    PolyBench bench;
    CInstStreamCode* counter = bench.Code(kCounter);
    auto* toFloat = bench.Create<CInstStreamToFloat>(CInstStreamToFloat::kTypeId);
    auto* probe = bench.Create<CProbeInst>(PolyBench::kProbeType);
    CInstFPOut* output = bench.Output();
    Connect(counter, 1, toFloat, 0);
    Connect(toFloat, 0, probe, 0);
    bench.Recompile();
    bench.Run(output, 3);
    const size_t before = probe->triggers.size();
    toFloat->L2R_TriggerId(toFloat->NextTriggerId(), 1);
    toFloat->L2R_TriggerId(toFloat->NextTriggerId(), 1);
    EXPECT_EQ(probe->triggers.size(), before + 1);
    EXPECT_EQ(toFloat->R2L_GetFloat(0, 0), 3.0f);
    bench.Run(output, 1);
    toFloat->L2R_TriggerId(toFloat->NextTriggerId(), 0); // either input acts
    EXPECT_EQ(probe->triggers.size(), before + 2);
    EXPECT_EQ(toFloat->R2L_GetFloat(0, 0), 4.0f);
}

TEST(StreamEndPointsTest, AMonoStepReachesEveryVoiceOneSampleLate)
{
    ScopedEngineSettings settings;
    PolyBench bench;
    CInstStreamCode* counter = bench.Code(kCounter);
    auto* bridge = bench.Create<CInstStreamMonoToPoly>(CInstStreamMonoToPoly::kTypeId);
    CInstVoicesToPoly* voices = bench.Voices();
    CInstStreamCode* voice = bench.Code("polyin x; polyin v; polyout y;\r\ny = x + v * 0;\r\n");
    auto* sum = bench.EndPoint<CInstStreamPolyToMono>();
    CInstFPOut* output = bench.Output();
    Connect(counter, 1, bridge, 0);
    Connect(bridge, 0, voice, 0);
    Connect(voices, 2, voice, 1);
    Connect(voice, 1, sum, 0);
    Connect(sum, 0, output, 0);
    Connect(counter, 1, output, 1);
    bench.Recompile();
    for (int id = 1; id <= 2; ++id)
        voices->L2R_VoiceNew(voices->NextTriggerId(), id, 60, 100, 0, nullptr, 0);
    const std::vector<float> poly = bench.Run(output, 5);
    const float* mono = output->GetRightBuffer();
    // The first sample hears the cell's first lanes (1 and 2); then each the sample before.
    EXPECT_EQ(poly[0], 1.0f + 2.0f);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(poly[size_t(i)], 2 * mono[i - 1]) << i;
}

TEST(StreamEndPointsTest, TwoSamplePositionReadersFollowTheirOwnEngines)
{
    ScopedEngineSettings settings;
    PolyBench first;
    auto* firstReader = first.Create<CInstStreamSamplePos>(CInstStreamSamplePos::kTypeId);
    CInstFPOut* firstOutput = first.Output();
    Connect(firstReader, 0, firstOutput, 0);
    first.Recompile();
    PolyBench second;
    auto* secondReader = second.Create<CInstStreamSamplePos>(CInstStreamSamplePos::kTypeId);
    CInstFPOut* secondOutput = second.Output();
    Connect(secondReader, 0, secondOutput, 0);
    second.Synth().SetSamplePosition(500);
    second.Recompile();
    EXPECT_EQ(second.Run(secondOutput, 2), std::vector<float>(2, 500.0f));
    EXPECT_EQ(first.Run(firstOutput, 2), std::vector<float>(2, 0.0f));

    // Without an engine the reader points at its zero fallback.
    CInstStreamSamplePos detached(CInstStreamSamplePos::kTypeId, nullptr, nullptr, 0, 0);
    EXPECT_EQ(*static_cast<const double*>(detached.GetCellTarget()), 0.0);
}

} // namespace
