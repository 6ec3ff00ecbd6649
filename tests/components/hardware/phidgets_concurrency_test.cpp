// Phidgets callbacks from the fake library's own thread: they post and never wait on the
// UI lock, the engine lock or a handler, and a component destroyed, or removed and put
// back, during a burst of them is never reached once it has gone.
#include "tests/components/hardware/PhidgetBench.h"

#include "engine/protocol/services/EngineLock.h"
#include "platform/win/UiLock.h"

namespace {

using namespace phidget_test;

constexpr int kBurst = 10000;
constexpr int kRecorderType = 945;

// Records the value of output 1 of the kit at each firing.
class CSensorRecorder : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId, int16_t) override { values.push_back(PullInt(this, 0)); }
    std::vector<int> values;
};

class PhidgetsConcurrencyTest : public PhidgetBench {
protected:
    void FireBurst(PhidgetHandle handle)
    {
        for (int value = 0; value < kBurst; ++value)
            FireSensor(handle, "OnSensorChange", 0, value);
    }
};

TEST_F(PhidgetsConcurrencyTest, CallbacksPostWhileTheUiThreadHoldsItsLocksAndTheDrainKeepsTheirOrder)
{
    m_bench.Catalogue().Define(kRecorderType, {ctInt}, {});
    auto* kit = Make<CInstPhidgets8_8_8>(645);
    PhidgetHandle handle = Attached(kit, 69);
    ASSERT_TRUE(kit->R2L_GetBoolean(0, 0));
    auto* recorder = m_bench.Make<CSensorRecorder>(kRecorderType);
    Link(kit, 1, recorder, 0);
    {
        UiLockGuard ui;
        EngineLockScope engine;
        FireBurst(handle);
        fake_phidget::Flush(); // returns: no callback waits on either lock
    }
    SyncEventQueue::Get().Drain();
    ASSERT_EQ(recorder->values.size(), size_t(kBurst));
    for (int value = 0; value < kBurst; ++value)
        ASSERT_EQ(recorder->values[size_t(value)], value);
}

TEST_F(PhidgetsConcurrencyTest, AComponentDestroyedOrPutBackDuringABurstIsNeverReachedOnceGone)
{
    for (int round = 0; round < 5; ++round) {
        auto* destroyed = m_bench.Make<CInstPhidgets8_8_8>(645);
        PhidgetHandle handle = Opened(destroyed, "InterfaceKit");
        fake_phidget::Attach(handle, 69, 1);
        FireBurst(handle);
        m_bench.Top()->GetContents().RemoveComponent(destroyed);
        delete destroyed;

        auto* moved = Make<CInstPhidgets2_2_2>(1026);
        PhidgetHandle movedHandle = Attached(moved, 54);
        FireBurst(movedHandle);
        m_bench.Top()->GetContents().RemoveComponent(moved);
        m_bench.Top()->GetContents().AddComponent(moved);
        moved->OnReinsert();
        FireBurst(movedHandle);
        Deliver(); // nothing reaches the destroyed one; the moved one takes its values
        EXPECT_EQ(moved->R2L_GetInt(0, 1), kBurst - 1);
        EXPECT_EQ(fake_phidget::CallsOnDeletedHandles(), 0);
    }
}

} // namespace
