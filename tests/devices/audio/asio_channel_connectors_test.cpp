// The ASIO end points' channel connectors: a refresh follows the driver's channel count
// without losing a linked connector, a stored count makes connectors for stored links
// before any driver is known, and stored counts outside 0..32 fail the load.
#include "devices/audio/AsioChannelConnectors.h"
#include "tests/support/EngineBench.h"
#include "tests/support/StoredCountCases.h"

#include <gtest/gtest.h>

namespace {

// Puts the connector list on a bare component and calls Refresh and GrowTo directly, with
// DriverName standing in for the driver's port names. Refresh takes the count as the driver's
// truth, typing the channels that exist and dropping or untyping the others, whereas GrowTo makes
// Mono connectors without asking for names. Links are what keep a connector beyond the count
// alive, so the tests link some outputs between two refreshes.
constexpr int kChannelsType = 901;
constexpr int kReceiverType = 902;

// A component whose outputs are channel connectors, as the ASIO input's are.
class ChannelOutputs : public CInst {
public:
    ChannelOutputs(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
        : CInst(typeId, synth, parent, x, y)
    {
    }
    // m_outputs belongs to the base class, which is constructed before this member, so the list
    // already exists when it is handed over here.
    AsioChannelConnectors<CConnectorOut> channels{this, m_outputs, 12};
};

CString DriverName(int channel)
{
    CString name;
    name.Format("port %d", channel);
    return name;
}

class AsioChannelConnectorsTest : public ::testing::Test {
protected:
    AsioChannelConnectorsTest()
    {
        bench.Catalogue().Define(kChannelsType, {}, {});
        bench.Catalogue().Define(kReceiverType, {ctMono}, {});
        component = bench.Make<ChannelOutputs>(kChannelsType);
    }

    // Makes a new receiver for each call, so an output linked once has a link count of exactly 1.
    void LinkOutput(int output) { Link(component, output, bench.Make<CInst>(kReceiverType), 0); }

    EngineBench bench;
    ChannelOutputs* component = nullptr;
};

TEST_F(AsioChannelConnectorsTest, FewerChannelsKeepLinkedOutputsUntypedAndPoolTheRest)
{
    component->channels.Refresh(10, DriverName);
    ASSERT_EQ(component->GetOutputCount(), 10);
    LinkOutput(3);
    LinkOutput(7);
    // Kept to show that the same connector object survives the refresh, since a replacement would
    // lose its link.
    const CConnectorOut* seventh = component->GetOutput(7);

    component->channels.Refresh(2, DriverName);
    // Output 7 is the highest linked one, so 0 to 7 stay although the driver has 2 channels.
    // Outputs 8 and 9 carry no link behind them and go to the spares, which makes 2.
    ASSERT_EQ(component->GetOutputCount(), 8);
    EXPECT_EQ(component->channels.SpareCount(), 2);
    for (int k = 0; k < 8; ++k) {
        const CConnectorOut* out = component->GetOutput(k);
        EXPECT_EQ(out->GetType(), k < 2 ? ctMono : ctTemplate) << k;
        EXPECT_EQ(out->GetName(), k < 2 ? DriverName(k) : CString(kAsioNoChannelName)) << k;
    }
    EXPECT_EQ(component->GetOutput(3)->GetLinkCount(), 1);
    EXPECT_EQ(component->GetOutput(7), seventh);
    EXPECT_EQ(seventh->GetLinkCount(), 1);

    // More channels again: the pooled connectors come back at their own places.
    component->channels.Refresh(12, DriverName);
    ASSERT_EQ(component->GetOutputCount(), 12);
    // The 8 kept outputs, the 2 spares and 2 new connectors make up the 12.
    EXPECT_EQ(component->channels.SpareCount(), 0);
    for (int k = 0; k < 12; ++k) {
        const CConnectorOut* out = component->GetOutput(k);
        // Index and vertical position must match the place in the list, also for connectors that
        // come back from the spares.
        EXPECT_EQ(out->GetIndex(), k);
        EXPECT_EQ(out->GetYOffset(), AsioChannelConnectors<CConnectorOut>::PositionY(k));
        EXPECT_EQ(out->GetType(), ctMono) << k;
        EXPECT_EQ(out->GetName(), DriverName(k)) << k;
    }
}

TEST_F(AsioChannelConnectorsTest, AStoredCountMakesConnectorsThatTheFirstRefreshUntypesWithoutADriver)
{
    component->channels.GrowTo(8);
    ASSERT_EQ(component->GetOutputCount(), 8);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(component->GetOutput(k)->GetType(), ctMono) << k;
    for (int k = 0; k < 8; ++k)
        LinkOutput(k);

    // Zero channels with output 7 linked: all eight stay for their links, but lose the Mono type
    // that GrowTo gave them.
    component->channels.Refresh(0, DriverName);
    ASSERT_EQ(component->GetOutputCount(), 8);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(component->GetOutput(k)->GetType(), ctTemplate) << k;
        EXPECT_EQ(component->GetOutput(k)->GetName(), CString(kAsioNoChannelName)) << k;
    }
}

TEST_F(AsioChannelConnectorsTest, CountsBeyondThirtyTwoChannelsAreCapped)
{
    for (int count : {33, 1000}) {
        component->channels.Refresh(count, DriverName);
        EXPECT_EQ(component->GetOutputCount(), kAsioMaxChannelConnectors) << count;
        component->channels.GrowTo(count);
        EXPECT_EQ(component->GetOutputCount(), kAsioMaxChannelConnectors) << count;
    }
    // A negative count acts as zero, and as nothing is linked here no connector remains.
    component->channels.Refresh(-4, DriverName);
    EXPECT_EQ(component->GetOutputCount(), 0);
}

TEST(AsioChannelCount, StoredCountsOutsideZeroToThirtyTwoFailTheLoad)
{
    // The bounds 0 and 32 load. As a signed INT, 0x80000000 is the lowest negative value, so it
    // tests the lower bound where 0x7FFFFFFF tests the upper.
    ExpectStoredCounts({{0, true}, {8, true}, {32, true}, {-1, false}, {33, false},
                        {INT(0x7FFFFFFF), false}, {INT(0x80000000), false}},
                       [](CArchive& ar) { return ReadAsioChannelCount(ar); });
}

} // namespace
