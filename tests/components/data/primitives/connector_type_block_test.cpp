/*
 * Checks how the arithmetic components load and save the block of connector types in their stored
 * body. Each test lays out raw bytes, hands them to DataBench::LoadBody with a file version and
 * compares the count of unread bytes, the connector types and the lists of fixed connectors. The
 * version picks the layout: none at 127, a short form at 130 and the full form at the current
 * version. The last tests cover older type ids, whose presets can make a component leave the block
 * unread.
 */
#include "components/data/primitives/CInstAllArithmetic.h"
#include "components/data/primitives/CInstAllSum.h"
#include "platform/mfc/CArchive.h"
#include "tests/components/data/base/DataBench.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Types = std::vector<int>;
using Bytes = std::vector<BYTE>;

// Copies each value in the machine's own byte order, which on Windows puts the low byte first.
Bytes Ints(std::initializer_list<int32_t> values)
{
    Bytes bytes;
    for (int32_t v : values) {
        BYTE b[4];
        std::memcpy(b, &v, 4);
        bytes.insert(bytes.end(), b, b + 4);
    }
    return bytes;
}

// Id 59 starts with both inputs fixed. Loading a body this old clears that list even though it
// takes no bytes from it.
TEST(ConnectorTypeBlock, ABodyBelowVersion128HoldsNoBlockAndUnfixesThePreset)
{
    DataBench bench;
    auto* add = bench.Make<CInstAllAdd>(59);
    ASSERT_EQ(add->GetFixedInputs(), (std::vector<int>{0, 1}));
    EXPECT_EQ(DataBench::LoadBody(add, Ints({7}), 127), 4u) << "nothing is read";
    EXPECT_EQ(ConnectorTypes(add), (Types{2, 2, 2}));
    EXPECT_TRUE(add->GetFixedInputs().empty());
}

TEST(ConnectorTypeBlock, TheShortBlockTypesEveryConnectorItAllowsAndFixesTheInputs)
{
    DataBench bench;
    auto* add = bench.Make<CInstAllAdd>(1042);
    // The short form is one byte and a single type, five bytes in all. That one type goes to both
    // inputs and the output.
    Bytes body{1};
    const Bytes type = Ints({2});
    body.insert(body.end(), type.begin(), type.end());
    EXPECT_EQ(DataBench::LoadBody(add, body, 130), 0u);
    EXPECT_EQ(ConnectorTypes(add), (Types{2, 2, 2}));
    EXPECT_EQ(add->GetFixedInputs(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(add->GetFixedOutputs().empty());
}

TEST(ConnectorTypeBlock, TheFullBlockLoadsAndSavesByteForByte)
{
    DataBench bench;
    auto* add = bench.Make<CInstAllAdd>(1042);
    // Four counted lists in a row: two input types (23, 2), one output type (23), one fixed input
    // (index 0) and no fixed outputs.
    const Bytes body = Ints({2, 23, 2, 1, 23, 1, 0, 0});
    EXPECT_EQ(DataBench::LoadBody(add, body, kCurrentVersion), 0u);
    EXPECT_EQ(ConnectorTypes(add), (Types{23, 2, 23}));
    EXPECT_EQ(add->GetFixedInputs(), (std::vector<int>{0}));
    EXPECT_EQ(DataBench::SaveBody(add), body);
}

// Stored types the connector does not allow are dropped, indexes past the connectors
// skipped, and a block naming more connectors than there are is read to its end.
TEST(ConnectorTypeBlock, TheFullBlockSkipsWhatTheComponentCannotTake)
{
    DataBench bench;
    auto* add = bench.Make<CInstAllAdd>(1042);
    // Reads as three input types (3, 15, 3), one output type (3), two fixed inputs (0, 9) and one
    // fixed output (4). Type 15 is refused, and the third input and indexes 9 and 4 do not exist.
    // The final 7 lies past the block and is the four bytes left over.
    const Bytes body = Ints({3, 3, 15, 3, 1, 3, 2, 0, 9, 1, 4, 7});
    EXPECT_EQ(DataBench::LoadBody(add, body, kCurrentVersion), 4u);
    EXPECT_EQ(ConnectorTypes(add), (Types{3, 3, 3}));
    EXPECT_EQ(add->GetFixedInputs(), (std::vector<int>{0}));
    EXPECT_TRUE(add->GetFixedOutputs().empty()) << "Add's output is never fixed";
}

// A negative or lying count fails with the archive's error before anything is read for
// it or allocated.
TEST(ConnectorTypeBlock, CountsThatTheBytesCannotHoldFailTheLoad)
{
    // The bad count sits in each of the four lists in turn. 0x40000000 entries of four bytes make
    // 2^32, which wraps to 0 in 32 bits, so a size check by multiplication would let it pass. The
    // last row promises two types and holds one.
    const Bytes cases[] = {
        Ints({-1}),
        Ints({1000000, 2, 2}),
        Ints({2, 2, 2, -5}),
        Ints({2, 2, 2, 1, 2, 0x40000000, 0}),
        Ints({2, 2, 2, 1, 2, 0, -2147483647 - 1}),
        Ints({2, 2}),
    };
    for (const Bytes& body : cases) {
        DataBench bench;
        auto* add = bench.Make<CInstAllAdd>(1042);
        EXPECT_THROW(DataBench::LoadBody(add, body, kCurrentVersion), CArchiveException);
    }
}

TEST(ConnectorTypeBlock, OlderIdsStartWithTheirPresetsAndCarryTheRegisteredId)
{
    struct Case {
        InstCreateFunc create;
        int legacyId, registeredId;
        Types fixedTypes;  // of the fixed inputs, in order
    };
    // An empty type list means that the id fixes no input, so 127 and 128 differ although both
    // become 1042.
    const Case cases[] = {
        {&CreateInstOf<CInstAllMultiply>, 358, 1044, {23, 2}},
        {&CreateInstOf<CInstAllAdd>, 128, 1042, {1, 1}},
        {&CreateInstOf<CInstAllAdd>, 127, 1042, {}},
        {&CreateInstOf<CInstAllDivide>, 174, 1045, {}},
        {&CreateInstOf<CInstAllSubtract>, 548, 1043, {23, 2}},
        {&CreateInstOf<CInstAllModulo>, 301, 1170, {3, 3}},
        {&CreateInstOf<CInstAllSum>, 148, 1168, {23}},
    };
    DataBench bench;
    for (const Case& c : cases) {
        // The cast is unchecked, so each create function in the table must build a class derived
        // from CInstAllBase.
        auto* component = static_cast<CInstAllBase*>(bench.Make(c.create, c.legacyId));
        EXPECT_EQ(component->GetTypeId(), c.registeredId) << c.legacyId;
        Types fixed;
        for (int i : component->GetFixedInputs())
            fixed.push_back(component->GetInputConnector(int16_t(i))->GetType());
        EXPECT_EQ(fixed, c.fixedTypes) << c.legacyId;
    }
}

TEST(ConnectorTypeBlock, PresetsThatLoadNoTypesReadNothing)
{
    DataBench bench;
    auto* mult = bench.Make<CInstAllMultiply>(358);
    // This is a well-formed block that would turn the connectors to type 2 and unfix the inputs.
    // The unchanged 23, 2, 23 therefore shows that it was left alone.
    const Bytes body = Ints({2, 2, 2, 1, 2, 0, 0});
    EXPECT_EQ(DataBench::LoadBody(mult, body, kCurrentVersion), body.size());
    EXPECT_EQ(ConnectorTypes(mult), (Types{23, 2, 23}));
    EXPECT_EQ(mult->GetFixedInputs(), (std::vector<int>{0, 1}));
}

// The types stay at 20 through linking and loading, and become 3, the type of the linked Int
// sources, only in OnAttach. All seven ints, 28 bytes, remain unread.
TEST(ConnectorTypeBlock, DivideUnderId174SettlesOnAttachAndItsLoadDoesNothing)
{
    DataBench bench;
    auto* div = bench.Make<CInstAllDivide>(174);
    Link(bench.Make<CValueInst>(9000 + ctInt), 0, div, 0);
    Link(bench.Make<CValueInst>(9000 + ctInt), 0, div, 1);
    EXPECT_EQ(DataBench::LoadBody(div, Ints({2, 2, 2, 1, 2, 0, 0}), kCurrentVersion), 28u);
    EXPECT_EQ(ConnectorTypes(div), (Types{20, 20, 20}));
    div->OnAttach();
    EXPECT_EQ(ConnectorTypes(div), (Types{3, 3, 3}));
}

} // namespace
