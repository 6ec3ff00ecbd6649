// The properties relink record: its construction without a module, its stored form of
// every version (counts implied before 61, layout fields by version), the checks of the
// stored counts, and a held module deleted with the record.
#include "components/shared/properties/CPropertiesRelink.h"
#include "engine/modules/CInstCustom.h"
#include "tests/support/EngineBench.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Drives a relink record through its archive form, with a null module in all but the last test.
// Bytes builds a stored body field by field, ReadArchive feeds it to Load with a version number,
// and ArchiveBytes collects what Save writes, so both directions can be compared as raw bytes.
// Calls on Bytes must follow the order of the stored fields. The owner type matters because the
// bodies before version 61 have no counts: the cases expect one layout for owner 17 and two for
// owner 980.
constexpr int kPanelOwner = 17;
constexpr int kOtherOwner = 980;

// Little-endian bytes of the stored fields.
struct Bytes {
    std::vector<BYTE> data;
    Bytes& I32(int32_t v)
    {
        // Shifting an unsigned copy puts the low byte first on any host and is defined for
        // negative values too: 1 gives 01 00 00 00 and -1 gives four FF bytes.
        for (int k = 0; k < 4; ++k)
            data.push_back(BYTE(uint32_t(v) >> (8 * k)));
        return *this;
    }
    Bytes& F32(float v)
    {
        uint32_t bits;
        // Copies the bit pattern, as a cast would convert the number: 1.0f has to be stored as 00
        // 00 80 3F.
        std::memcpy(&bits, &v, 4);
        return I32(int32_t(bits));
    }
    Bytes& I16(int16_t v)
    {
        data.push_back(BYTE(uint16_t(v)));
        data.push_back(BYTE(uint16_t(v) >> 8));
        return *this;
    }
    Bytes& U8(BYTE v)
    {
        data.push_back(v);
        return *this;
    }
    // Position (1, 2) and size (3, 4) of a layout entry.
    Bytes& Placement() { return F32(1).F32(2).I32(3).I32(4); }
};

class PropertiesRelinkTest : public ::testing::Test {
protected:
    PropertiesRelinkTest()
    {
        // Neither type has connectors, since only the type number is of interest here.
        bench.Catalogue().Define(kPanelOwner, {}, {});
        bench.Catalogue().Define(kOtherOwner, {}, {});
    }
    CInst* Owner(int type) { return bench.Make<CInst>(type); }
    EngineBench bench;
};

TEST_F(PropertiesRelinkTest, ARecordWithoutAModuleHoldsNothing)
{
    CPropertiesRelink relink(Owner(kOtherOwner), nullptr, 0);
    EXPECT_EQ(relink.GetLayoutCount(), 0);
    EXPECT_EQ(relink.GetTargetOrderCount(), 0);
    EXPECT_FALSE(relink.HoldsCapture());
    EXPECT_EQ(relink.GetOwnerOutIndex(), 0);
    EXPECT_FALSE(relink.GetKeepModule());
    EXPECT_EQ(relink.GetModule(), nullptr);
}

TEST_F(PropertiesRelinkTest, RecordsOfEveryVersionLoadAndSaveInTheCurrentForm)
{
    struct Case {
        int16_t version;
        int ownerType;
        std::vector<BYTE> body;
        int layouts;
        int orders;
        bool areaSize;
        bool edgeFlags;
    };
    // A placement takes 16 bytes. The bodies from 55 on add two floats for the area size, those
    // from 58 on have 16-bit orders, and those from 61 on put a 32-bit count before each list.
    // Case 60 is thus 2 * 24 + 2 * 2 = 52 bytes. Case 157 adds four edge flags, the explicit
    // area's flag and its four floats.
    const Case cases[] = {
        {54, kOtherOwner, Bytes().Placement().Placement().data, 2, 0, false, false},
        {55, kPanelOwner, Bytes().Placement().F32(5).F32(6).data, 1, 0, true, false},
        {58, kPanelOwner, Bytes().Placement().F32(5).F32(6).I16(7).data, 1, 1, true, false},
        {60, kOtherOwner, Bytes().Placement().F32(5).F32(6).Placement().F32(5).F32(6).I16(7).I16(8).data, 2, 2,
         true, false},
        {61, kPanelOwner, Bytes().I32(1).Placement().F32(5).F32(6).I32(3).I16(7).I16(8).I16(9).data, 1, 3, true,
         false},
        {157, kPanelOwner,
         Bytes().I32(1).Placement().F32(5).F32(6).U8(1).U8(0).U8(1).U8(0).U8(1).F32(9).F32(8).F32(7).F32(6).I32(0).data,
         1, 0, true, true},
    };
    for (const Case& c : cases) {
        CPropertiesRelink relink(Owner(c.ownerType), nullptr, 0);
        // Starts nonzero, so the 0 expected below must come from the archive. Bytes left over
        // would mean that Load worked out too few entries or fields for the version.
        ULONGLONG left = 1;
        ReadArchive(c.body, [&](CArchive& ar) {
            relink.Load(ar, c.version);
            left = ar.GetBytesLeft();
        });
        EXPECT_EQ(left, 0u) << c.version;
        // An ASSERT, because the code below takes entry 0 and needs it to exist.
        ASSERT_EQ(relink.GetLayoutCount(), c.layouts) << c.version;
        EXPECT_EQ(relink.GetTargetOrderCount(), c.orders) << c.version;
        const PanelLayoutEntry& first = relink.GetLayout()[0];
        EXPECT_EQ(first.x, 1.0f);
        EXPECT_EQ(first.height, 4);
        EXPECT_EQ(first.hasAreaSize, c.areaSize) << c.version;
        EXPECT_EQ(first.hasEdgeFlags, c.edgeFlags) << c.version;

        // Saved in the current form, it loads back the same.
        const std::vector<BYTE> saved = ArchiveBytes([&](CArchive& ar) { relink.Save(ar); });
        CPropertiesRelink again(Owner(c.ownerType), nullptr, 0);
        ReadArchive(saved, [&](CArchive& ar) { again.Load(ar, 157); });
        // An older body can't be compared with the save, since the current form adds counts and
        // fields; instead a second save has to give the same bytes as the first.
        EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { again.Save(ar); }), saved) << c.version;
        EXPECT_EQ(again.GetTargetOrder(), relink.GetTargetOrder()) << c.version;
    }
}

TEST_F(PropertiesRelinkTest, AnExplicitAreaIsKeptAndWrittenAfterItsFlag)
{
    // One layout with edges 1, 0, 1, 0, then the explicit area's flag and its floats 9 to 6, then
    // an order count of 0. These 53 bytes are already in the current form, so Save must give
    // exactly them.
    const std::vector<BYTE> body =
        Bytes().I32(1).Placement().F32(5).F32(6).U8(1).U8(0).U8(1).U8(0).U8(1).F32(9).F32(8).F32(7).F32(6).I32(0).data;
    CPropertiesRelink relink(Owner(kPanelOwner), nullptr, 0);
    ReadArchive(body, [&](CArchive& ar) { relink.Load(ar, 157); });
    const PanelLayoutEntry& entry = relink.GetLayout()[0];
    EXPECT_TRUE(entry.hasExplicitArea);
    EXPECT_EQ(entry.area[0], 9.0f);
    EXPECT_EQ(entry.edges[2], 1);
    EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { relink.Save(ar); }), body);
}

TEST_F(PropertiesRelinkTest, BadCountsFailTheLoadAndKeepTheCapture)
{
    CPropertiesRelink relink(Owner(kOtherOwner), nullptr, 0);
    // A good load comes first, with no layouts and the single order 4, so that there is a capture
    // to lose.
    ReadArchive(Bytes().I32(0).I32(1).I16(4).data, [&](CArchive& ar) { relink.Load(ar, 157); });
    ASSERT_EQ(relink.GetTargetOrder(), std::vector<int16_t>{4});
    // A negative layout count, the largest int, and an order count of 1000000 with a single order
    // behind it.
    for (const std::vector<BYTE>& body : {Bytes().I32(-1).data, Bytes().I32(0x7FFFFFFF).data,
                                          Bytes().I32(0).I32(1000000).I16(1).data}) {
        EXPECT_THROW(ReadArchive(body, [&](CArchive& ar) { relink.Load(ar, 157); }), CArchiveException);
        // Still the earlier order, so Load may replace the capture only once the new one has been
        // accepted.
        EXPECT_EQ(relink.GetTargetOrder(), std::vector<int16_t>{4});
    }
}

TEST_F(PropertiesRelinkTest, ARecordDeletesTheModuleItHolds)
{
    // An empty module is enough, as only its ownership matters. The record takes it over at
    // construction, so the test must not delete it.
    auto* module = new CInstCustom(1, &bench.Synth(), nullptr, 0, 0);
    CPropertiesRelink relink(Owner(kOtherOwner), module, 0);
    EXPECT_EQ(relink.GetModule(), module);
    // The sanitizer builds report the module if it outlived the record.
}

} // namespace
