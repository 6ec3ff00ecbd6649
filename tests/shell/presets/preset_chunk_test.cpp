// Preset chunks of a manager with two floats and a float array over three programs: the
// exact bytes, refused chunks that change nothing, the version window, and the stored
// forms of the preset components.
#include "tests/shell/presets/PresetBench.h"

#include <gtest/gtest.h>

namespace {

using namespace preset_test;

// These tests compare a manager's chunk with bytes built by hand, then feed whole, cut or patched
// copies of such bytes back to it. GoldenChunk supplies the reference. Tests that load usually
// call Disturb first, which leaves program 1 current and other values stored, so a load that did
// nothing would show. The outcome is read from the loaded and failed trigger counters and from the
// components' values. The last test leaves the manager out and reads float components straight
// from an archive.
class PresetChunk : public PresetBench {};

// The parts add up to 141 bytes: 7 of header, 16 of tag, format version, program count and current
// program, 30 of names, 4 for the component count, 20 for each float record and 44 for the array
// record.
std::vector<BYTE> GoldenChunk()
{
    Bytes b;
    b.Raw("/C/", 3).Int(0).Raw("WqCa", 4).Int(2).Int(3).Int(0);
    // Each name takes 10 bytes, one for the length and nine characters. The closing 3 is the
    // number of component records, not of programs.
    b.Text("Program 1").Text("Program 2").Text("Program 3").Int(3);
    // The current program's entry is the live value.
    b.Int(0).Int(3).Float(0.5f).Float(0.2f).Float(0.3f);
    b.Int(0).Int(3).Float(0.7f).Float(0.8f).Float(0.9f);
    // Kind 1 marks the array. After the entry count of 3, each program brings its own element
    // count in front of its floats.
    b.Int(1).Int(3).Int(2).Float(1.0f).Float(2.0f).Int(2).Float(3.0f).Float(4.0f);
    b.Int(2).Float(5.0f).Float(6.0f);
    return b.data;
}

TEST_F(PresetChunk, AllProgramsChunkHasTheExactLayout)
{
    ASSERT_EQ(manager->GetProgramCount(), 3);
    EXPECT_EQ(Chunk(), GoldenChunk());
}

TEST_F(PresetChunk, AChunkLoadsBackAndIsWrittenAgainUnchanged)
{
    const std::vector<BYTE> golden = GoldenChunk();
    // Without this the components would already hold the golden values, and the checks below would
    // pass even if the load did nothing.
    Disturb();
    ASSERT_TRUE(Load(golden));
    EXPECT_EQ(manager->GetCurrentProgram(), 0);
    EXPECT_EQ(first->GetValues().stored, (std::vector<float>{0.5f, 0.2f, 0.3f}));
    EXPECT_EQ(array->GetValues().live, (std::vector<float>{1.0f, 2.0f}));
    EXPECT_EQ(loaded->triggers, 1);
    EXPECT_EQ(failed->triggers, 0);
    std::vector<BYTE> expected = golden;
    EXPECT_EQ(Chunk(), expected);
}

TEST_F(PresetChunk, RefusedChunksFireTheFailureAndChangeNothing)
{
    const std::vector<BYTE> golden = GoldenChunk();
    // Keeps the first length bytes, so each cut ends the data at a chosen field.
    const auto cut = [&](size_t length) {
        return std::vector<BYTE>(golden.begin(), golden.begin() + long(length));
    };
    // Overwrites four bytes in little-endian order and leaves the length alone: 3 becomes 03 00 00
    // 00 and -1 becomes four FF bytes. The unsigned cast keeps the shift free of sign bits.
    const auto patched = [&](size_t at, int32_t value) {
        std::vector<BYTE> bytes = golden;
        for (int b = 0; b < 4; ++b)
            bytes.at(at + size_t(b)) = BYTE(uint32_t(value) >> (8 * b));
        return bytes;
    };
    // Offsets after the 7-byte header: tag 7, version 11, count 15, current 19, names 23.
    const size_t records = 23 + 3 * 10;
    // Skips the 4-byte component count and two float records of 20 bytes: 53 + 4 + 40 = 97. The
    // array's entry count is therefore at 101 and its first element count at 105.
    const size_t arrayRecord = records + 4 + 2 * 20;
    struct Variant {
        const char* what;
        std::vector<BYTE> bytes;
    };
    std::vector<BYTE> badTag = golden;
    // Byte 10 is the last letter of the tag, so WqCa turns into WqCc while everything behind it
    // stays valid.
    badTag[10] = 'c';
    const Variant variants[] = {
        {"empty", {}},
        {"header only", cut(7)},
        {"inside the tag", cut(9)},
        {"before the names", cut(23)},
        {"inside a name", cut(30)},
        {"inside the first record", cut(records + 10)},
        {"inside the array's last program", cut(golden.size() - 2)},
        {"current-program tag", badTag},
        {"format version 3", patched(11, 3)},
        {"no programs", patched(15, 0)},
        {"more programs than the components", patched(15, 4)},
        {"negative component count", patched(records, -1)},
        {"kind that does not match", patched(arrayRecord, 0)},
        {"element count past the end", patched(arrayRecord + 8, 0x7FFFFFFF)},
        {"negative element count", patched(arrayRecord + 8, -2)},
        {"entry count past the end", patched(arrayRecord + 4, 0x10000000)},
    };
    // Done once for all variants: as no variant may change anything, the values saved here must
    // still hold after the last one.
    Disturb();
    const auto firstBefore = first->GetValues().stored;
    const auto secondBefore = second->GetValues().stored;
    const auto arrayBefore = array->GetValues().stored;
    int failures = 0;
    for (const Variant& variant : variants) {
        SCOPED_TRACE(variant.what);
        EXPECT_FALSE(Load(variant.bytes));
        // The counter is never reset, so the expected total grows by one per variant; a second
        // trigger for one chunk would fail here.
        EXPECT_EQ(failed->triggers, ++failures);
        EXPECT_EQ(loaded->triggers, 0);
        EXPECT_EQ(manager->GetCurrentProgram(), 1);
        EXPECT_EQ(first->GetValues().stored, firstBefore);
        EXPECT_EQ(second->GetValues().stored, secondBefore);
        EXPECT_EQ(array->GetValues().stored, arrayBefore);
        EXPECT_EQ(manager->GetProgramName(0), "Program 1");
    }
}

TEST_F(PresetChunk, ChunkVersionsOutsideTheWindowAreRefusedUnlessTheyAreOurOwn)
{
    // Inputs 7 and 8 of the manager give the lowest and highest accepted version, here 5 and 9.
    CValueInst* low = bench.Make<CValueInst>(kValue);
    CValueInst* high = bench.Make<CValueInst>(kValue);
    low->intValue = 5;
    high->intValue = 9;
    Link(low, 0, manager, 7);
    Link(high, 0, manager, 8);
    const auto withVersion = [](int32_t version) {
        std::vector<BYTE> bytes = GoldenChunk();
        // Only the lowest byte of the little-endian version is replaced. That is enough because
        // the golden version is 0 and the cases stay below 256.
        bytes[3] = BYTE(version);
        return bytes;
    };
    struct Case {
        int32_t version;
        bool accepted;
    };
    // Both ends belong to the window, so 5 and 9 load while 4 and 10 do not. Version 0 lies below
    // it and still loads, since it is the version this manager writes itself.
    const Case cases[] = {{4, false}, {5, true}, {9, true}, {10, false}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // Repeated for each case, because an accepted chunk leaves program 0 and 0.3 behind, which
        // would hide what the next case did.
        Disturb();
        const int failuresBefore = failed->triggers;
        EXPECT_EQ(Load(withVersion(c.version)), c.accepted);
        EXPECT_EQ(failed->triggers, failuresBefore + (c.accepted ? 0 : 1));
        EXPECT_EQ(manager->GetCurrentProgram(), c.accepted ? 0 : 1);
        EXPECT_EQ(first->GetValues().stored[2], c.accepted ? 0.3f : 9.0f);
        if (c.accepted) {
            EXPECT_EQ(manager->GetLoadedVersion(), uint32_t(c.version));
        }
    }
}

TEST_F(PresetChunk, ChunksWithoutHeaderOrOfVersionOneLoad)
{
    const std::vector<BYTE> golden = GoldenChunk();
    // Dropping the 7 header bytes makes the data start directly at the WqCa tag.
    const std::vector<BYTE> plain(golden.begin() + 7, golden.end());
    Disturb();
    EXPECT_TRUE(Load(plain));
    EXPECT_EQ(manager->GetCurrentProgram(), 0);
    // Version 1 has no current program: the first component's stays current.
    Bytes b;
    // Format version 1 goes straight from the program count to the names. The single record holds
    // two floats for the first component.
    b.Raw("WqCa", 4).Int(1).Int(2).Text("A").Text("B").Int(1).Int(0).Int(2).Float(4.0f).Float(5.0f);
    Disturb();
    EXPECT_TRUE(Load(b.data));
    EXPECT_EQ(manager->GetCurrentProgram(), 1);
    EXPECT_EQ(manager->GetProgramName(1), "B");
    // Fewer programs and records than the components: the rest take the defaults.
    EXPECT_EQ(first->GetValues().stored, (std::vector<float>{4.0f, 5.0f, 0.0f}));
    EXPECT_EQ(second->GetValues().stored, (std::vector<float>{0.0f, 0.0f, 0.0f}));
}

TEST_F(PresetChunk, HostParametersAreNumberedWithArrayElementTitles)
{
    bench.Catalogue().Define(kValue + 1, {}, {ctString});
    CValueInst* name = bench.Make<CValueInst>(kValue + 1);
    name->stringValue = "Gain";
    Link(name, 0, array, 4);
    CInstPresetString* text = bench.Make<CInstPresetString>(kString);
    Link(manager, 0, text, 0);
    manager->NumberParameters();
    // The two floats give indices 0 and 1 and the array's two elements 2 and 3. The linked string
    // component adds none.
    ASSERT_EQ(manager->GetParameterCount(), 4);
    EXPECT_EQ(manager->GetParameterTitle(3), "Gain-2");
    EXPECT_FLOAT_EQ(manager->GetParameterValue(3), 2.0f);
    // A host value reaches the live value and also the stored value of the current program.
    manager->SetParameter(0, 0.25f);
    EXPECT_FLOAT_EQ(first->GetValues().live, 0.25f);
    EXPECT_FLOAT_EQ(first->GetValues().stored[0], 0.25f);
    // Index equal to the count: ignored.
    manager->SetParameter(4, 0.5f);
    EXPECT_EQ(manager->GetParameterTitle(4), "");
}

TEST(PresetStoredForms, FloatReadsEachVersionsLayout)
{
    ScopedEngineSettings settings;
    EngineBench bench;
    bench.Catalogue().Define(kFloat, {}, {});
    struct Case {
        int16_t version;
        std::vector<BYTE> body;
        float live, order;
        bool locked;
    };
    // Each body starts with two stored programs, 1.0 and 2.0; the tail adds what the given version
    // writes after them.
    const auto body = [](auto&& tail) {
        Bytes b;
        b.Int(2).Float(1.0f).Float(2.0f);
        tail(b);
        return b.data;
    };
    // Missing fields fall back: without a live value the first stored one, 1.0, is used, and
    // without an order FLT_MAX. The order is an integer in the 146 body and a float in the 147
    // body. The first byte after the programs is the lock; the last byte of the 146 body is 1 and
    // yet locks nothing.
    const Case cases[] = {
        {22, body([](Bytes&) {}), 1.0f, FLT_MAX, false},
        {71, body([](Bytes& b) { b.Byte(1); }), 1.0f, FLT_MAX, true},
        {82, body([](Bytes& b) { b.Byte(0).Float(3.0f); }), 3.0f, FLT_MAX, false},
        {146, body([](Bytes& b) { b.Byte(0).Float(3.0f).Int(7).Byte(1); }), 3.0f, 7.0f, false},
        {147, body([](Bytes& b) { b.Byte(0).Float(3.0f).Float(7.5f).Byte(0); }), 3.0f, 7.5f,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // A new component per case, so that a field absent from one layout cannot keep the value
        // read from the previous one.
        auto* component = bench.Make<CInstPresetFloat>(kFloat);
        ReadArchive(c.body, [&](CArchive& ar) { component->LoadBin(ar, c.version); });
        EXPECT_EQ(component->GetValues().stored, (std::vector<float>{1.0f, 2.0f}));
        EXPECT_EQ(component->GetValues().live, c.live);
        EXPECT_EQ(component->GetOrder(), c.order);
        EXPECT_EQ(component->IsLocked(), c.locked);
    }
    Bytes negative;
    // A program count of -1 must end in an archive exception rather than be used as a size.
    negative.Int(-1);
    auto* component = bench.Make<CInstPresetFloat>(kFloat);
    EXPECT_THROW(ReadArchive(negative.data, [&](CArchive& ar) { component->LoadBin(ar, 147); }),
                 CArchiveException);
}

} // namespace
