// The spare-connector helper on its own: growth at the index limit, trimming of the
// unlinked end, and the two orders in which parked connectors return.
#include "engine/protocol/SpareConnectors.h"
#include "tests/support/EngineBench.h"
#include "tests/support/StoredCountCases.h"

#include <gtest/gtest.h>

namespace {

// One side of a component: the live list the helper grows, deleted with the side.
template <class Connector> struct Side {
    Side(CInst* owner, SpareOrder order, int minimum) : spares(owner, live, 6, minimum, order)
    {
        live.push_back(new Connector(owner, 0, 6, 3));
    }
    ~Side()
    {
        for (Connector* connector : live)
            delete connector;
    }
    std::vector<Connector*> live;
    SpareConnectors<Connector> spares;
};

TEST(SpareConnectors, ForcedGrowthTrimAndReturnKeepIndexesAndPositions)
{
    for (SpareOrder order : {SpareOrder::FromEnd, SpareOrder::FromFront}) {
        EngineBench bench;
        CInst* owner = bench.Make<CInst>(1);
        Side<CConnectorOut> side(owner, order, 2);
        // A stored link at index 3 grows the side to reach it, the spare after it.
        CConnectorOut* third = side.spares.ForLink(3, ctFloat);
        ASSERT_NE(third, nullptr);
        ASSERT_EQ(side.live.size(), 5u);
        for (size_t k = 0; k < side.live.size(); ++k) {
            EXPECT_EQ(side.live[k]->GetIndex(), int(k));
            EXPECT_EQ(side.live[k]->GetYOffset(), SpareConnectors<CConnectorOut>::PositionY(int(k)));
        }
        EXPECT_EQ(side.live[3]->GetType(), ctFloat);
        EXPECT_EQ(side.live[4]->GetType(), ctTemplate);
        const std::vector<CConnectorOut*> before = side.live;

        // Nothing is linked: all but one go.
        side.spares.Trim();
        ASSERT_EQ(side.live.size(), 1u);
        EXPECT_EQ(side.spares.ParkedCount(), 4);

        // Forced growth brings the parked ones back, each at its old index.
        side.spares.ForLink(2, ctFloat);
        for (size_t k = 0; k < side.live.size(); ++k)
            EXPECT_EQ(side.live[k], before[k]) << k;
    }
}

TEST(SpareConnectors, IndexesBeyondThePositionLimitAreRefused)
{
    EngineBench bench;
    CInst* owner = bench.Make<CInst>(1);
    Side<CConnectorIn> side(owner, SpareOrder::FromEnd, 3);
    EXPECT_EQ(side.spares.ForLink(-1, ctFloat), nullptr);
    EXPECT_EQ(side.spares.ForLink(kMaxSpareConnectorIndex + 1, ctFloat), nullptr);
    EXPECT_EQ(side.live.size(), 1u);
    // The last index still fits the signed 16-bit position.
    EXPECT_LE(3 + 2 * kMaxSpareConnectorIndex, 32767);
    EXPECT_GT(3 + 2 * (kMaxSpareConnectorIndex + 1), 32767);
}

TEST(SpareConnectors, StoredCountsOutsideTheIndexRangeFailWithTheArchivesError)
{
    ExpectStoredCounts({{0, true}, {kMaxSpareConnectorIndex, true}, {-1, false},
                        {kMaxSpareConnectorIndex + 1, false}, {40000, false}},
                       [](CArchive& ar) { return ReadSpareCount(ar); });
}

} // namespace
