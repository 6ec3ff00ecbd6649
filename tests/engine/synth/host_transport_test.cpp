/*
 * Checks the host transport values, which live in process-wide state reached through free
 * functions and a value index. A setter stores its value and raises a mark when the value changed;
 * a notify pass then tells the subscribers of the raised values and lowers the marks. Subscribers
 * get the index and a call id taken from an engine. Because the state outlives a single test, the
 * fixture resets it around each one.
 */
#include "engine/protocol/services/HostTransport.h"

#include "engine/synth/CSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The inherited constructor takes the subscriber's engine, which may be null.
struct Recorder : IHostSyncSubscriber {
    using IHostSyncSubscriber::IHostSyncSubscriber;
    void OnHostSyncChanged(int index, CallId id) override { calls.emplace_back(index, id); }
    std::vector<std::pair<int, CallId>> calls;
};

class HostTransportTest : public ::testing::Test {
protected:
    // The reset before the test drops what other code in the process left, and the one after it
    // drops this test's values and its subscribers, which are locals of the test body.
    void SetUp() override { HostSync_ResetForTest(); }
    void TearDown() override { HostSync_ResetForTest(); }
};

TEST_F(HostTransportTest, FreshValuesAndTheirFloatCopies)
{
    EXPECT_EQ(HostSync_GetValue(hsTempo), 120.0);
    EXPECT_EQ(HostSync_GetValue(hsTimeSigNumerator), 4.0);
    EXPECT_EQ(HostSync_GetValue(hsTimeSigDenominator), 4.0);
    EXPECT_EQ(*HostSync_FloatAddress(hsTempo), 120.0f);
    // Storing the value already held raises nothing; 121.5 below does. That number is exact in
    // both double and float, so the copy can be compared with ==.
    HostSync_SetTempo(120.0);
    EXPECT_FALSE(HostSync_IsRaised(hsTempo));
    HostSync_SetTempo(121.5);
    EXPECT_TRUE(HostSync_IsRaised(hsTempo));
    EXPECT_EQ(*HostSync_FloatAddress(hsTempo), 121.5f);
    EXPECT_EQ(HostSync_FloatAddress(1) != nullptr, true);
    EXPECT_EQ(HostSync_FloatAddress(8), nullptr);
}

TEST_F(HostTransportTest, NanAlwaysRaisesAndZeroAdvanceDoesNot)
{
    // NaN is unequal to everything, itself included, so storing it counts as a change.
    HostSync_SetBarStartPosition(std::nan(""));
    EXPECT_TRUE(HostSync_IsRaised(hsBarStartPosition));
    HostSync_AdvancePpqPosition(0.0);
    EXPECT_FALSE(HostSync_IsRaised(hsPpqPosition));
    HostSync_AdvancePpqPosition(0.25);
    // Advances add up: 0.25 twice gives exactly 0.5.
    HostSync_AdvancePpqPosition(0.25);
    EXPECT_TRUE(HostSync_IsRaised(hsPpqPosition));
    EXPECT_EQ(HostSync_GetValue(hsPpqPosition), 0.5);
}

TEST_F(HostTransportTest, PlayingStoresEveryBitAndStoppingClears)
{
    HostSync_SetPlaying(true);
    // With all bits set the value is a NaN, which no == can confirm, so the bits are copied out
    // and compared as integers.
    const double value = HostSync_GetValue(hsPlaying);
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    EXPECT_EQ(bits, ~uint64_t(0));
    uint32_t floatBits;
    std::memcpy(&floatBits, HostSync_FloatAddress(hsPlaying), sizeof floatBits);
    EXPECT_EQ(floatBits, ~uint32_t(0));
    // The pass lowers the mark from the first call. Without it the check below could not tell
    // whether the repeated call raised it again.
    HostSync_NotifyAll();
    HostSync_SetPlaying(true);
    EXPECT_FALSE(HostSync_IsRaised(hsPlaying));
    HostSync_SetPlaying(false);
    EXPECT_TRUE(HostSync_IsRaised(hsPlaying));
    EXPECT_EQ(HostSync_GetValue(hsPlaying), 0.0);
}

TEST_F(HostTransportTest, OnePassUsesOneCallIdFromTheFirstEngineMet)
{
    CSynth synth;
    // One subscriber without an engine is listed first for the tempo (index 0) and last for the
    // numerator (index 4). It misses the first and is told of the second, as the id was chosen in
    // between.
    Recorder noEngine(nullptr), tempo(&synth), signature(&synth);
    ASSERT_TRUE(HostSync_Subscribe(hsTempo, &noEngine));
    ASSERT_TRUE(HostSync_Subscribe(hsTempo, &tempo));
    EXPECT_FALSE(HostSync_Subscribe(hsTempo, &tempo));
    ASSERT_TRUE(HostSync_Subscribe(hsTimeSigNumerator, &signature));
    ASSERT_TRUE(HostSync_Subscribe(hsTimeSigNumerator, &noEngine));
    const CallId before = synth.GetCallId();

    HostSync_SetTempo(90.0);
    HostSync_SetTimeSigNumerator(3.0);
    HostSync_NotifyAll();

    // Before an id is chosen a subscriber without engine is skipped; after, it is told.
    EXPECT_TRUE(noEngine.calls == (std::vector<std::pair<int, CallId>>{{4, before + 1}}));
    EXPECT_TRUE(tempo.calls == (std::vector<std::pair<int, CallId>>{{0, before + 1}}));
    EXPECT_TRUE(signature.calls == (std::vector<std::pair<int, CallId>>{{4, before + 1}}));
    // Two values changed, but the engine's id moved on by just one.
    EXPECT_EQ(synth.GetCallId(), before + 1);
    EXPECT_FALSE(HostSync_IsRaised(hsTempo));

    HostSync_NotifyAll(); // nothing raised: nobody told, no id taken
    EXPECT_EQ(tempo.calls.size(), 1u);
    EXPECT_EQ(synth.GetCallId(), before + 1);
}

TEST_F(HostTransportTest, UnsubscribingKeepsTheOrderOfTheOthers)
{
    CSynth synth;
    std::vector<Recorder*> order;
    struct Tagged : Recorder {
        Tagged(CSynth* s, std::vector<Recorder*>* o) : Recorder(s), order(o) {}
        void OnHostSyncChanged(int, CallId) override { order->push_back(this); }
        std::vector<Recorder*>* order;
    } x(&synth, &order), y(&synth, &order), z(&synth, &order);
    for (Recorder* r : {static_cast<Recorder*>(&x), static_cast<Recorder*>(&y),
                        static_cast<Recorder*>(&z)})
        HostSync_Subscribe(hsOffline, r);
    // Removing the first of three shows the order is kept: filling the gap with the last entry
    // would give z before y.
    EXPECT_TRUE(HostSync_Unsubscribe(hsOffline, &x));
    EXPECT_FALSE(HostSync_Unsubscribe(hsOffline, &x));
    HostSync_SetOffline(true);
    HostSync_NotifyAll();
    EXPECT_TRUE(order == (std::vector<Recorder*>{&y, &z}));
}

TEST_F(HostTransportTest, HostInfoIsKeptAndMaxCodeSizeFallsBackToTheSetting)
{
    EXPECT_FALSE(HostSync_IsHostInfoKnown());
    HostSync_SetHostInfo("Test Host", "", 0);
    EXPECT_TRUE(HostSync_IsHostInfoKnown());
    EXPECT_EQ(HostSync_GetHostText(0), CString("Test Host"));
    EXPECT_EQ(GetMaxCodeSize(), 500000);
    // The limit reads 500000 until the setting is changed, then follows it.
    SetMaxCodeSize(4096);
    EXPECT_EQ(GetMaxCodeSize(), 4096);
}

} // namespace
