#pragma once
// The racing component on an engine bench with the tests' telemetry kit: its catalogue
// row, a Boolean feeding input 0, probes on its outputs and a drain that waits.
#include "engine/events/SyncEventQueue.h"
#include "tests/components/hardware/ValueBench.h"
#include "tests/components/system/info/FakeTelemetry.h"

#include <chrono>
#include <functional>
#include <thread>

namespace racing_test {

constexpr int kRacingType = 1090;

class RacingBench : public hardware_test::ValueBench {
protected:
    RacingBench() { m_bench.Catalogue().Define(kRacingType, {ctBoolean}, {ctBoolean, ctString}); }
    ~RacingBench() override
    {
        DestroyOwned();
        SyncEventQueue::Get().Drain();
    }

    CTestRacing* MakeRacing(CValueInst** read = nullptr)
    {
        auto* racing = MakeOwned<CTestRacing>(kRacingType);
        racing->shared = &m_shared;
        CValueInst* value = LinkBool(racing, 0, false);
        if (read)
            *read = value;
        return racing;
    }
    // A reading that has received its first record, with a probe on both outputs that has
    // recorded nothing yet.
    CTestRacing* Receiving(CValueInst*& read, CProbeInst*& probe)
    {
        m_sdk.SetLayout(4, {{TelemetryType::int32, 0, 1, "Gear"}});
        CTestRacing* racing = MakeRacing(&read);
        probe = Probe(racing, 2);
        Set(racing, read, true);
        m_sdk.Publish({1, 0, 0, 0});
        EXPECT_TRUE(DrainUntil([&] { return racing->R2L_GetBoolean(0, 0); }));
        probe->triggers.clear();
        return racing;
    }
    static void Set(CInst* racing, CValueInst* read, bool value)
    {
        read->boolValue = value;
        TriggerInput(racing, 0);
    }
    // Drains the posted events until done holds; false after five seconds.
    static bool DrainUntil(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            SyncEventQueue::Get().Drain();
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    CFakeTelemetrySdk m_sdk;
    CSharedTelemetry m_shared{m_sdk};
};

} // namespace racing_test
