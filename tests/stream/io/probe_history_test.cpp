// The probe: a connector asks the main output's compiled code to record its value and
// copies the last 256 samples.
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "stream/io/CInstFPOut.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ScopedRunMode.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

namespace {

constexpr int kGreenSource = 962;

TEST(ProbeHistoryTest, ARecordingStartsWithTheNextSamplesAndRestartsOnAnotherWidth)
{
    ScopedRunMode mode(kRunModeEditor);
    ScopedEngineSettings settings;
    EngineBench bench;
    bench.Catalogue().Define(CInstFPOut::kTypeId, {ctMono, ctMono}, {ctString});
    bench.Catalogue().Define(kGreenSource, {}, {ctFloat});
    CInstFPOut* output = bench.Make<CInstFPOut>(CInstFPOut::kTypeId);
    CValueInst* value = bench.Make<CValueInst>(kGreenSource);
    CValueInst* right = bench.Make<CValueInst>(kGreenSource);
    value->floatValue = 0.25f;
    Link(value, 0, output, 0);
    Link(right, 0, output, 1); // its slot is the last 16 bytes of the block
    output->Recompile();
    ASSERT_TRUE(output->IsCompiled());
    CConnectorIn* probed = output->GetInputConnector(0);

    static float lanes[4][256];
    float minimum[4] = {}, maximum[4] = {};
    EXPECT_FALSE(probed->CopyHistoryFloat(lanes, minimum, maximum)); // reprograms the probe
    EXPECT_FALSE(probed->CopyHistoryFloat(lanes, minimum, maximum)); // nothing recorded yet
    output->ProcessSamples(0, 2, 2);
    value->floatValue = 0.5f;
    Trigger(value);
    output->ProcessSamples(2, 1, 2);
    ASSERT_TRUE(probed->CopyHistoryFloat(lanes, minimum, maximum));
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(lanes[j][255], 0.5f);
        EXPECT_EQ(lanes[j][254], 0.25f);
        EXPECT_EQ(minimum[j], 0.25f);
        EXPECT_EQ(maximum[j], 0.5f);
    }

    static double wide[4][256];
    EXPECT_FALSE(probed->CopyHistoryDouble(wide, nullptr, nullptr));
    EXPECT_FALSE(probed->CopyHistoryFloat(lanes, nullptr, nullptr)); // switched back: again
    output->ProcessSamples(3, 1, 2);
    EXPECT_TRUE(probed->CopyHistoryFloat(lanes, nullptr, nullptr));

    // Four doubles from the last slot would run past the block: never probed, and the
    // recording under way goes on.
    EXPECT_FALSE(output->GetInputConnector(1)->CopyHistoryDouble(wide, nullptr, nullptr));
    EXPECT_TRUE(probed->CopyHistoryFloat(lanes, nullptr, nullptr));
}

TEST(ProbeHistoryTest, AConnectorOutsideTheMainProcessIsNotProbed)
{
    ScopedEngineSettings settings;
    EngineBench bench;
    bench.Catalogue().Define(kGreenSource, {}, {ctFloat});
    CValueInst* value = bench.Make<CValueInst>(kGreenSource);
    static float lanes[4][256];
    EXPECT_FALSE(value->GetOutputConnector(0)->CopyHistoryFloat(lanes, nullptr, nullptr));
}

} // namespace
