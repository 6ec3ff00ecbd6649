// The stored link record: bend points by file version and run mode, the straight-end
// marker, ordinals, and the links the record cannot hold.
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

constexpr int kSource = 920; // out: Float
constexpr int kSink = 921;   // in: Float, Float

using Bytes = std::vector<BYTE>;
using Points = std::vector<std::pair<int, int>>;

// Gives the same empty list for a link without a point list and for one whose list is empty, so
// comparisons built on it do not tell the two apart.
Points PointsOf(const CLink& link)
{
    Points points;
    if (const CLinkPoints* list = link.GetPoints()) {
        for (int i = 0; i < list->GetCount(); ++i)
            points.emplace_back(list->GetX(i), list->GetY(i));
    }
    return points;
}

class LinkRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bench.Catalogue().Define(kSource, {}, {ctFloat});
        // Two inputs, so that an end index of 1 read from a record differs from the first input.
        bench.Catalogue().Define(kSink, {ctFloat, ctFloat}, {});
        source = bench.Create(kSource);
        sink = bench.Create(kSink);
    }

    // Reads one record into a new link of the top module.
    CLink* Read(const Bytes& bytes, int16_t version)
    {
        auto* link = new CLink(bench.Top());
        // Listed before the load starts, so a load that throws still leaves the link for TearDown
        // to destroy.
        links.push_back(link);
        ReadArchive(bytes, [&](CArchive& ar) { link->LoadBin(ar, version); });
        return link;
    }
    // Runs before the fixture's members are destroyed, so the links go while the bench and its
    // module still exist. Links made with Link() are not in this list.
    void TearDown() override
    {
        for (CLink* link : links)
            link->Destroy();
    }

    // Declared ahead of the bench, hence set up before it and torn down after it.
    ScopedEngineSettings settings;
    ModuleBench bench;
    CInst* source = nullptr;
    CInst* sink = nullptr;
    std::vector<CLink*> links;
};

struct RecordCase {
    const char* name;
    int16_t version;
    int runMode;
    Bytes points;     // the point part of the record
    Points kept;
    bool straightEnd;
    bool ordinals;    // the record ends with both ordinals
};

TEST_F(LinkRecordTest, BendPointsByVersionAndRunMode)
{
    // The first byte counts the pairs, the marker included. Each coordinate is two bytes, low byte
    // first: 0x19, 0xFC is 0xFC19, which as a signed 16-bit number is 64537 - 65536 = -999.
    const Bytes wide = {4, 3, 0, 7, 0,                 // (3, 7)
                        0x19, 0xFC, 5, 0,              // x -999 with another y: dropped
                        0xFD, 0x03, 1, 0,              // x 1021: off the grid
                        0x19, 0xFC, 0x19, 0xFC};       // the straight-end marker
    // The 250 in the first case shows that the older byte coordinates are read unsigned. Where the
    // run mode drops the points, their bytes must still be consumed, or the connector ends behind
    // them would be read from the wrong place; the marker is kept even then.
    const std::vector<RecordCase> cases = {
        {"bytes before 126", 125, kRunModeEditor, {2, 9, 8, 250, 1}, {{9, 8}, {250, 1}}, false, true},
        {"no ordinals up to 61", 61, kRunModeEditor, {1, 4, 4}, {{4, 4}}, false, false},
        {"int16 from 126", 126, kRunModeEditor, wide, {{3, 7}}, true, true},
        {"dropped in a plug-in", 157, kRunModeVst3, wide, {}, true, true},
        {"dropped in an executable", 100, kRunModeExecutable, {1, 4, 4}, {}, false, true},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be in place before Read, because the points are kept or dropped during the load.
        ScopedRunMode mode(c.runMode);
        Bytes record = c.points;
        // These six bytes name the two ends. The last is the input index: 1 here, where the record
        // saved below for a link to input 0 has 0.
        record.insert(record.end(), {0, 0, 0, 1, 0, 1});
        if (c.ordinals)
            record.insert(record.end(), {0, 0});
        CLink* link = Read(record, c.version);
        EXPECT_EQ(PointsOf(*link), c.kept);
        EXPECT_EQ(link->HasStraightEnd(), c.straightEnd);
        ASSERT_NE(link->GetEnd(), nullptr);
        EXPECT_EQ(link->GetEnd()->GetIndex(), 1);
        EXPECT_EQ(link->GetStart()->GetOwner(), source);
    }
}

TEST_F(LinkRecordTest, SavedPointsAndMarkerReadBackTheSame)
{
    CLink* link = Link(source, 0, sink, 0);
    link->CreatePoints().Append(10, 20);
    // A second CreatePoints call adds to the existing list; both points turn up in the saved
    // bytes.
    link->CreatePoints().Append(1020, 0);
    link->SetStraightEnd(true);
    const Bytes saved = ArchiveBytes([&](CArchive& ar) { link->SaveBin(ar); });
    // The count is 3 for two points and the marker, which is written last. 1020 is 0x03FC, so it
    // is stored as 0xFC, 0x03.
    const Bytes expected = {3, 10, 0, 20, 0, 0xFC, 0x03, 0, 0, 0x19, 0xFC, 0x19, 0xFC,
                            0, 0, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(saved, expected);
    CLink* copy = Read(saved, 157);
    EXPECT_EQ(PointsOf(*copy), (Points{{10, 20}, {1020, 0}}));
    EXPECT_TRUE(copy->HasStraightEnd());
    // Only the sizes are compared: the copy names the same two connectors as the first link, so
    // its ordinals need not be equal.
    EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { copy->SaveBin(ar); }).size(), saved.size());
}

TEST_F(LinkRecordTest, SavingRefusesWhatTheRecordCannotHold)
{
    CLink* link = Link(source, 0, sink, 0);
    // The count is one byte and includes the marker: 254 + 1 = 255 still fits, and the point
    // appended afterwards makes it 256.
    for (int i = 0; i < 254; ++i)
        link->CreatePoints().Append(i, i);
    link->SetStraightEnd(true);
    EXPECT_NO_THROW(ArchiveBytes([&](CArchive& ar) { link->SaveBin(ar); }));
    link->CreatePoints().Append(1, 1);
    EXPECT_THROW(ArchiveBytes([&](CArchive& ar) { link->SaveBin(ar); }), std::length_error);

    CLink* fan = Link(source, 0, sink, 1);
    for (int i = 0; i < 256; ++i)
        Link(source, 0, sink, 1);
    // The link to input 0, fan and 256 more make 258. Although fan was only the second one made,
    // saving it is refused.
    EXPECT_EQ(source->GetOutputConnector(0)->GetLinkCount(), 258);
    EXPECT_THROW(ArchiveBytes([&](CArchive& ar) { fan->SaveBin(ar); }), std::length_error);
}

TEST(LinkPointsTest, EditsOnlyPointsThatExist)
{
    CLinkPoints points;
    points.InsertPoint(0, 1, 1); // cannot append
    EXPECT_EQ(points.GetCount(), 0);
    points.Append(1, 2);
    points.Append(-1, 4);
    // Inserts before an existing point, giving (1, 2), (7, 7), (-1, 4). SetPoint on index 5 is
    // then ignored, removing index 0 leaves (7, 7), (-1, 4), and the offset makes them (8, 8), (0,
    // 5).
    points.InsertPoint(1, 7, 7);
    points.SetPoint(5, 9, 9);
    points.RemovePoint(0);
    points.Offset(1, 1);
    EXPECT_EQ(points.GetCount(), 2);
    EXPECT_EQ(points.GetX(0), 8);
    EXPECT_EQ(points.GetX(1), 0);      // -1 + 1
    EXPECT_EQ(points.GetY(1), 5);
    EXPECT_EQ(points.GetX(2), 0);      // not there
    // Takes the second y from 5 to -1, which comes back from its 16 bits as 65535.
    points.Offset(0, -6);
    EXPECT_EQ(points.GetY(1), 65535);  // read back unsigned
    for (int i = 0; i < 20000; ++i)
        points.Append(0, 0);
    // The list stops growing at this size; the appends beyond it are ignored without an error.
    EXPECT_EQ(points.GetCount(), 16383);
}

} // namespace
