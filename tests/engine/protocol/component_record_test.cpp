// The common record every component stores: its position and name, read by file version.
#include "platform/mfc/CArchive.h"
#include "tests/support/EngineBench.h"

#include <gtest/gtest.h>

namespace {

// Feeds hand-written byte records to components and compares both the loaded fields and the bytes
// saved again. Load reads position and name according to the file version and then hands over to
// LoadBin, while Save puts the type id in front, which SavedBody checks and strips so that the
// rest can be loaded again. The remaining tests cover byte positions, a missing type record,
// truncated input and Clone, which goes through the same record.
constexpr int kType = 120;
constexpr int16_t kCurrentVersion = 157;

using Bytes = std::vector<BYTE>;

// Records the version its own fields are read with and stores one int of its own.
class CRecordInst : public CInst {
public:
    using CInst::CInst;
    void LoadBin(CArchive& ar, int16_t fileVersion) override
    {
        binVersion = fileVersion;
        // These bytes follow the common fields, so a position or name read with the wrong width
        // would garble this value.
        ar >> extra;
    }
    void SaveBin(CArchive& ar) override { ar << extra; }

    int16_t binVersion = 0;
    INT extra = 0;
};

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Builds the stored form of a string: one length byte up to 254, otherwise the marker 0xFF and a
// 16-bit length, low byte first. The 300-character name therefore starts with FF 2C 01, and a
// length of 255 already needs the long form.
Bytes Text(const std::string& text)
{
    Bytes b;
    if (text.size() < 255) {
        b.push_back(BYTE(text.size()));
    } else {
        b = {0xFF, BYTE(text.size()), BYTE(text.size() >> 8)};
    }
    b.insert(b.end(), text.begin(), text.end());
    return b;
}

// The value 0x12345678 with its low byte first, as the test expects to find it in extra.
const Bytes kExtra = {0x78, 0x56, 0x34, 0x12};

class ComponentRecordTest : public ::testing::Test {
protected:
    void SetUp() override { bench.Catalogue().Define(kType, {ctFloat}, {ctFloat}); }

    // Save minus the type id, which the module contents reader consumes before Load.
    Bytes SavedBody(CInst& c)
    {
        Bytes saved = SaveToBytes(c);
        EXPECT_GE(saved.size(), 2u);
        EXPECT_EQ(saved[0] | (saved[1] << 8), kType);
        return Bytes(saved.begin() + 2, saved.end());
    }

    ScopedEngineSettings settings;
    EngineBench bench;
};

TEST_F(ComponentRecordTest, EveryVersionBranchLoadsAndSavesToAFixedPoint)
{
    const std::string longName(300, 'n');
    struct Case {
        const char* name;
        int16_t version;
        Bytes stored;
        int x, y;
        std::string text;
        Bytes resaved; // the body as this version saves it
    };
    // Versions below 121 store a coordinate in one byte, later ones in two, low byte first; with
    // the default setting both are saved in two. Values above 1020 are folded on loading, and the
    // results here match taking away multiples of 1020: 2041 - 2040 = 1, 65535 - 65280 = 255, 1021
    // - 1020 = 1.
    const Case cases[] = {
        {"bytes below 121", 120, Concat({{10, 200}, Text("abc"), kExtra}), 10, 200, "abc",
         Concat({{10, 0, 200, 0}, Text("abc"), kExtra})},
        {"byte 255 is no fold", 42, Concat({{255, 0}, Text(""), kExtra}), 255, 0, "",
         Concat({{255, 0, 0, 0}, Text(""), kExtra})},
        {"int16 from 121", 121, Concat({{0x10, 0x02, 0x20, 0x00}, Text("x"), kExtra}), 528, 32, "x",
         Concat({{0x10, 0x02, 0x20, 0x00}, Text("x"), kExtra})},
        {"fold above 1020", 157, Concat({{0xF9, 0x07, 0xFF, 0xFF}, Text("n"), kExtra}), 1, 255, "n",
         Concat({{1, 0, 255, 0}, Text("n"), kExtra})},
        {"1020 stays, 1021 folds", 157, Concat({{0xFC, 0x03, 0xFD, 0x03}, Text(""), kExtra}), 1020, 1,
         "", Concat({{0xFC, 0x03, 1, 0}, Text(""), kExtra})},
        {"long name", 157, Concat({{3, 0, 4, 0}, Text(longName), kExtra}), 3, 4, longName,
         Concat({{3, 0, 4, 0}, Text(longName), kExtra})},
    };
    for (const Case& c : cases) {
        auto* component = bench.Make<CRecordInst>(kType);
        LoadFromBytes(*component, c.stored, c.version);
        EXPECT_EQ(uint16_t(component->GetX()), c.x) << c.name;
        EXPECT_EQ(uint16_t(component->GetY()), c.y) << c.name;
        EXPECT_EQ(component->GetName(), c.text.c_str()) << c.name;
        EXPECT_EQ(component->binVersion, c.version) << c.name;
        EXPECT_EQ(component->extra, 0x12345678) << c.name;

        Bytes body = SavedBody(*component);
        EXPECT_EQ(body, c.resaved) << c.name;
        // The body was written in the present layout, so it is loaded with the current version and
        // not with the case's. Saving it again must give the same bytes, so a record settles after
        // one load and save.
        auto* again = bench.Make<CRecordInst>(kType);
        LoadFromBytes(*again, body, kCurrentVersion);
        EXPECT_EQ(SavedBody(*again), body) << c.name << ": not a fixed point";
    }
}

TEST_F(ComponentRecordTest, PositionsAsBytesWhenTheSettingAsksForThem)
{
    // With this setting 12 and 34 take one byte each, the layout of versions below 121. That is
    // why the body is loaded as 120 below; as 157 the two bytes would be read as a single
    // coordinate.
    GetOptions().savePositionsAsBytes = true;
    auto* component = bench.Make<CRecordInst>(kType, nullptr, 12, 34);
    component->SetName("v1");
    Bytes body = SavedBody(*component);
    EXPECT_EQ(body, Concat({{12, 34}, Text("v1"), {0, 0, 0, 0}}));
    auto* again = bench.Make<CRecordInst>(kType);
    LoadFromBytes(*again, body, 120);
    EXPECT_EQ(SavedBody(*again), body);
}

TEST_F(ComponentRecordTest, AComponentWithoutTypeRecordSavesNoTypeId)
{
    CRecordInst loose(999, nullptr, nullptr, 5, 6);
    EXPECT_EQ(loose.GetTypeRecord(), nullptr);
    // The saved bytes are compared whole, since SavedBody expects a type id in front and there is
    // none here.
    EXPECT_EQ(SaveToBytes(loose), Concat({{5, 0, 6, 0}, Text(""), {0, 0, 0, 0}}));
}

TEST_F(ComponentRecordTest, ATruncatedRecordRaisesTheArchiveException)
{
    auto* component = bench.Make<CRecordInst>(kType);
    // The records break off at different places: inside the first coordinate, inside a name that
    // announces five characters and holds one, and before the bytes that LoadBin reads.
    for (const Bytes& stored : {Bytes{1}, Bytes{1, 0, 2, 0, 5, 'a'}, Concat({{1, 0, 2, 0}, Text("")})})
        EXPECT_THROW(LoadFromBytes(*component, stored, kCurrentVersion), CArchiveException);
}

TEST_F(ComponentRecordTest, CloneCopiesIntoTheTargetThroughTheRecord)
{
    // Clone makes its copy from the type number, so the class must be registered for the
    // dynamic_cast below to succeed.
    bench.Catalogue().Register<CRecordInst>(kType);
    CInstCustom* target = bench.MakeModule();
    // With one component already in the target, index 1 shows that the copy is appended at the
    // end.
    bench.Make<CInst>(kType, target);
    auto* original = bench.Make<CRecordInst>(kType, nullptr, 7, 8);
    original->SetName("copy me");
    original->extra = 99;

    auto* copy = dynamic_cast<CRecordInst*>(original->Clone(target));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetParent(), target);
    EXPECT_EQ(copy->GetIndex(), 1);
    EXPECT_EQ(target->GetContents().GetComponents().back(), copy);
    EXPECT_EQ(copy->GetX(), 7);
    EXPECT_EQ(copy->GetY(), 8);
    EXPECT_EQ(copy->GetName(), "copy me");
    EXPECT_EQ(copy->extra, 99);
    // LoadBin sets this field, so its value shows that the copy was read from a record of the
    // current version and not copied member by member.
    EXPECT_EQ(copy->binVersion, kCurrentVersion);
    EXPECT_EQ(copy->GetInputCount(), 1);

    // Without a target, or without a type record on the original, there is no copy and the answer
    // is null.
    EXPECT_EQ(original->Clone(nullptr), nullptr);
    CRecordInst loose(999, nullptr, nullptr, 0, 0);
    EXPECT_EQ(loose.Clone(target), nullptr);
}

} // namespace
