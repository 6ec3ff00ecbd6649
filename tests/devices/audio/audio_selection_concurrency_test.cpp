// A selection trigger that arrives on a device's thread: a timed event inside a block
// sends the index to Audio Select, and nothing opens or changes until the UI side drains
// what it asked for; the block allocates nothing.
#include "engine/protocol/services/CTimedEventBase.h"
#include "engine/protocol/services/EngineLock.h"
#include "tests/devices/audio/AudioSelectionBench.h"
#include "tests/shell/plugin/AllocationCount.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Fires the index source's output at its time, as a timed value reaching a schematic.
class SendIndexEvent final : public CTimedEventBase {
public:
    SendIndexEvent(CValueInst* source, double time) : CTimedEventBase(source, time), m_source(source) {}
    void Execute() override { Trigger(m_source); }

private:
    CValueInst* m_source;
};

class AudioSelectionConcurrencyTest : public ::testing::Test, protected AudioSelectionBench {
protected:
    AudioSelectionConcurrencyTest() { devices.dsoundControl.AddDevice("Speakers", 0, 2); }
};

TEST_F(AudioSelectionConcurrencyTest, ATriggerInsideADeviceBlockOpensNothingBeforeTheNextUiDrain)
{
    auto* dsOut = Make<CInstStreamDirectSoundOut>(CInstStreamDirectSoundOut::kTypeId);
    auto* select = MakeFed<CInstAudioSelect>(546);
    index->intValue = 0;
    MakeEndPoints(0, 1);
    CValueInst* level = Make<CValueInst>(kGreenSource);
    Link(level, 0, hostOut, 0);
    Synth().Recompile(true);
    paths.calls.clear();

    const double dt = 1.0 / Synth().GetSampleRate();
    Synth().PostTimedEvent(new SendIndexEvent(index, Synth().GetEventTime() + 10.5 * dt));
    int allocations = 0;
    std::thread device([&] {
        EngineLockScope lock; // as the device block holds it
        allocation_count::t_allocations = 0;
        allocation_count::t_counting = true;
        Render(0, kBlock, 1);
        allocation_count::t_counting = false;
        allocations = allocation_count::t_allocations;
    });
    device.join();
    EXPECT_EQ(select->R2L_GetInt(Synth().NextCallId(), 0), -1);
    EXPECT_EQ(dsOut->GetSelectedIndex(), -1);
    EXPECT_TRUE(paths.calls.empty());
#ifndef CORVANE_SANITIZED
    EXPECT_EQ(allocations, 0);
#endif

    UiThread::RunOneDrain();
    EXPECT_EQ(dsOut->GetSelectedIndex(), 0);
    EXPECT_EQ(select->R2L_GetInt(Synth().NextCallId(), 0), 0);
    ASSERT_FALSE(paths.calls.empty());
    EXPECT_EQ(paths.calls.front(), "OpenDirectSound");
}

} // namespace
