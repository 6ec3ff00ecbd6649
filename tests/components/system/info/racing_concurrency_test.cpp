// Two racing components reading the one shared connection at once, started and stopped
// over and over while the simulator publishes: every worker joins, the connection is
// shut down only when the last reading leaves, and it ends with no user.
#include "tests/components/system/info/RacingBench.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace racing_test;

class RacingConcurrencyTest : public RacingBench {};

TEST_F(RacingConcurrencyTest, TwoReadingsStartAndStopWhileRecordsArrive)
{
    m_sdk.SetLayout(8, {{TelemetryType::float32, 0, 1, "Speed"}, {TelemetryType::int32, 4, 1, "Gear"}});
    CValueInst* reads[2] = {};
    CTestRacing* racings[2] = {MakeRacing(&reads[0]), MakeRacing(&reads[1])};
    std::atomic<bool> done{false};
    std::thread simulator([&] {
        std::vector<uint8_t> record(8, 0);
        for (int32_t n = 0; !done; ++n) {
            Put(record, 4, n);
            m_sdk.Publish(record);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    for (int round = 0; round < 40; ++round) {
        for (int k = 0; k < 2; ++k) {
            Set(racings[k], reads[k], true);
            SyncEventQueue::Get().Drain();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        for (int k = 0; k < 2; ++k) {
            SyncEventQueue::Get().Drain();
            Set(racings[k], reads[k], false);
        }
        // A reading that had no record yet goes on until one comes: stop it by leaving.
        for (CTestRacing* racing : racings)
            racing->Unregister();
        EXPECT_EQ(m_shared.Users(), 0) << round;
    }
    done = true;
    simulator.join();
    EXPECT_GE(m_sdk.ShutDowns(), 1);
}

} // namespace
