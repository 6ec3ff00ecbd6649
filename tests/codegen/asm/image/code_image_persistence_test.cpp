// The stored form of code images: the current form round trip, the older forms of every
// version that changed it, and damaged streams.
#include "tests/codegen/asm/text/AsmTestSupport.h"

#include "codegen/asm/image/CVarScalar.h"
#include "codegen/asm/image/WaveTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace {

uint32_t Dword(const CCodeImage& image, int section, int offset)
{
    uint32_t value;
    std::memcpy(&value, image.GetSectionData(section) + offset, 4);
    return value;
}

// The 32-bit field at `offset` of `section` after loading bound a table there. Older
// forms held such fields for 32-bit code; an x86-64 image cannot reach a table through
// one, so the field keeps its stored bytes (those of Sections below) and the image is
// marked failed.
void ExpectBound32(const CCodeImage& image, int section, int offset, const void* table, int addend)
{
    const int64_t address = int64_t(uintptr_t(table)) + addend;
    if (image.GetTargetMask() == 2 && !IsReachableAbsolute32(address)) {
        EXPECT_TRUE(image.IsFailed());
        uint32_t stored = 0;
        for (int i = 3; i >= 0; --i)
            stored = stored << 8 | uint32_t(section * 16 + offset + i);
        EXPECT_EQ(Dword(image, section, offset), stored);
    } else {
        EXPECT_EQ(Dword(image, section, offset), uint32_t(address));
    }
}

std::vector<BYTE> Save(const CCodeImage& image)
{
    return StoreToBytes([&](CArchive& ar) { image.Save(ar); });
}

std::unique_ptr<CCodeImage> Load(const std::vector<BYTE>& bytes, int version)
{
    auto image = std::make_unique<CCodeImage>();
    LoadArchive in(bytes);
    image->Load(in.ar(), version);
    return image;
}

TEST(CodeImagePersistence, CurrentFormRoundTripsByteForByte)
{
    RecordingSink sink;
    auto image = AssembleCode("streamin in0; floatarrayin arr[4]; streamout out0; memrefin m;"
                              "float g = {1,2,3,4}; int r[3] = rand(1, 9); double d = 0.5;"
                              "stage0; cdq; stage2; ret; stage3; rdtsc;",
                              1);
    ASSERT_FALSE(image->IsFailed());
    image->SetSection(1);
    image->AddSymbolUse("g", 8);
    image->AddRelocation("ext", -4);
    image->AddRelocation64("sawtooth", 0);

    const std::vector<BYTE> bytes = Save(*image);
    const auto loaded = Load(bytes, kCodeImageFileVersion);
    EXPECT_EQ(Save(*loaded), bytes);
    EXPECT_FALSE(loaded->IsFailed());
    EXPECT_EQ(loaded->GetTargetMask(), 1);
    ASSERT_EQ(loaded->GetInputs().size(), 3u);
    EXPECT_STREQ(loaded->GetInputs()[1].name, "arr");
    EXPECT_STREQ(loaded->Dump(), image->Dump());
    ASSERT_EQ(loaded->GetRelocations().size(), 2u);
    uint64_t saw = 0;
    std::memcpy(&saw, loaded->GetSectionData(1) + loaded->GetRelocations()[1].offset, 8);
    EXPECT_EQ(saw, uint64_t(uintptr_t(GetSawTableFloat())));
}

// A stored image may hold two variables of one name: the first is the one an operand
// uses, in the image, its clone and the image loaded again, and none is left after a
// reset.
TEST(CodeImagePersistence, TheFirstVariableOfANameIsFoundInEveryCopy)
{
    CCodeImage image;
    image.AddVariable(std::make_unique<CVarFloat>("v", 1.f, 1.f, 1.f, 1.f));
    image.AddVariable(std::make_unique<CVarFloat>("v", 2.f, 2.f, 2.f, 2.f));
    image.AddVariable(std::make_unique<CVarFloat>("w"));
    const auto clone = image.Clone();
    const auto loaded = Load(Save(image), kCodeImageFileVersion);
    for (const CCodeImage* copy : {&image, clone.get(), loaded.get()}) {
        ASSERT_EQ(copy->GetVariableCount(), 3);
        EXPECT_EQ(copy->FindVariable("v"), copy->GetVariable(0));
        EXPECT_EQ(copy->FindVariable("w"), copy->GetVariable(2));
        EXPECT_EQ(copy->FindVariable("x"), nullptr);
    }
    const auto* first = dynamic_cast<const CVarFloat*>(loaded->FindVariable("v"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetLane(0), 1.f);

    image.Reset();
    EXPECT_EQ(image.FindVariable("v"), nullptr);
    image.AddSymbolUse("v", 0);
    ASSERT_EQ(image.GetVariableCount(), 1);
    EXPECT_EQ(image.FindVariable("v"), image.GetVariable(0));
}

// The parts of a stored image before its variables, for hand-made records.
ByteWriter Header(int version, std::initializer_list<std::pair<int, const char*>> inputs = {})
{
    ByteWriter w;
    if (version >= 154)
        w.u8(2);
    w.u8(int(inputs.size()));
    for (const auto& [type, name] : inputs)
        w.u8(type).str(name);
    w.u8(0); // outputs
    return w;
}

ByteWriter& Sections(ByteWriter& w, int version, int size)
{
    for (int n = version >= 37 ? 0 : 1; n < 4; ++n) {
        w.i32(size);
        for (int i = 0; i < size; ++i)
            w.u8(n * 16 + i);
    }
    return w;
}

TEST(CodeImagePersistence, Version153HasNoTargetMaskAndNamedRelocations)
{
    ByteWriter w = Header(153, {{26, "in0"}, {39, "in1"}});
    w.i16(0);
    Sections(w, 153, 8);
    w.i32(1).str("sine").u8(0).u8(1).i32(4).i32(8);
    const auto image = Load(w.bytes, 153);
    EXPECT_EQ(image->GetTargetMask(), kAsmBuildTarget);
    EXPECT_EQ(image->GetInputs()[0].type, 5); // the removed poly type
    EXPECT_EQ(image->GetInputs()[1].type, 39);
    ExpectBound32(*image, 1, 4, GetSineTableFloat(), 8);
    EXPECT_EQ(image->GetSectionSize(0), 8);
}

TEST(CodeImagePersistence, Version36StoresNoSectionZero)
{
    ByteWriter w = Header(36);
    w.i16(1).u8(vtFloat).str("v").f32(2.5f).i32(0).i16(1).i16(2).u8(1).u8(1);
    Sections(w, 36, 6);
    w.u8(0); // old relocation list
    const auto image = Load(w.bytes, 36);
    EXPECT_EQ(image->GetSectionSize(0), 0);
    EXPECT_EQ(image->GetSectionSize(1), 6);
    EXPECT_EQ(image->GetSectionData(3)[5], 3 * 16 + 5);
    const CVar* v = image->FindVariable("v");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(dynamic_cast<const CVarFloat*>(v)->GetLane(3), 2.5f);
    EXPECT_EQ(v->GetUse(0)->offset, 2);
    EXPECT_EQ(v->GetUse(0)->addend, 4);
    EXPECT_FALSE(image->IsFailed());
}

TEST(CodeImagePersistence, OldRelocationFormsNameTablesById)
{
    // Version 120: a byte packs table id (modulo 50) and section (divided by 50, plus 1);
    // the second list (from 92) holds the init code's references.
    {
        ByteWriter w = Header(120);
        w.i16(0);
        Sections(w, 120, 8);
        w.u8(1).u8(52).i16(4);
        w.u8(1).u8(3).i16(0);
        const auto image = Load(w.bytes, 120);
        ASSERT_EQ(image->GetRelocations().size(), 2u);
        EXPECT_STREQ(image->GetRelocations()[0].name, "sawtooth");
        EXPECT_EQ(image->GetRelocations()[0].section, 2);
        ExpectBound32(*image, 2, 4, GetSawTableFloat(), 0);
        EXPECT_STREQ(image->GetRelocations()[1].name, "triangle");
        EXPECT_EQ(image->GetRelocations()[1].section, 0);
        ExpectBound32(*image, 0, 0, GetTriangleTableFloat(), 0);
    }
    // Version 100: a second-list entry of id 1 is "sine" in section 0.
    {
        ByteWriter w = Header(100);
        w.i16(0);
        Sections(w, 100, 4);
        w.u8(0);
        w.u8(1).u8(1).i16(0);
        const auto image = Load(w.bytes, 100);
        ASSERT_EQ(image->GetRelocations().size(), 1u);
        EXPECT_STREQ(image->GetRelocations()[0].name, "sine");
        EXPECT_EQ(image->GetRelocations()[0].section, 0);
        EXPECT_FALSE(image->GetRelocations()[0].wide);
        ExpectBound32(*image, 0, 0, GetSineTableFloat(), 0);
    }
    // Versions 141 and 142: an id, section, offset and addend; no wide byte.
    {
        ByteWriter w = Header(142);
        w.i16(0);
        Sections(w, 142, 8);
        w.i32(2).u8(1).u8(3).i32(4).i32(16).u8(7).u8(1).i32(0).i32(0);
        const auto image = Load(w.bytes, 142);
        ASSERT_EQ(image->GetRelocations().size(), 2u);
        EXPECT_STREQ(image->GetRelocations()[0].name, "sine");
        ExpectBound32(*image, 3, 4, GetSineTableFloat(), 16);
        EXPECT_STREQ(image->GetRelocations()[1].name, ""); // an unknown id stays unbound
        EXPECT_EQ(Dword(*image, 1, 0), 0x13121110u);
    }
    // Version 143: a name and a wide byte.
    {
        ByteWriter w = Header(143);
        w.i16(0);
        Sections(w, 143, 12);
        w.i32(1).str("dsine").u8(1).u8(2).i32(2).i32(-8);
        const auto image = Load(w.bytes, 143);
        ASSERT_EQ(image->GetRelocations().size(), 1u);
        EXPECT_TRUE(image->GetRelocations()[0].wide);
        uint64_t field = 0;
        std::memcpy(&field, image->GetSectionData(2) + 2, 8);
        EXPECT_EQ(field, uint64_t(uintptr_t(GetSineTableDouble())) - 8);
    }
}

TEST(CodeImagePersistence, RecordsOutsideTheirSectionAreDroppedNotPatched)
{
    ByteWriter w = Header(120);
    // Uses at 0 (kept), at 6 (its field would end past 8) and in section 9.
    w.i16(1).u8(vtFloat).str("v").f32(0).i32(0).i16(3);
    w.i32(0).u8(1).u8(0).i32(6).u8(1).u8(0).i32(0).u8(9).u8(0);
    Sections(w, 120, 8);
    w.u8(2).u8(201).i16(0).u8(2).i16(-2); // section 5, and a negative offset
    w.u8(0);
    const auto image = Load(w.bytes, 120);
    EXPECT_TRUE(image->IsFailed());
    EXPECT_TRUE(image->GetRelocations().empty());
    const CVar* v = image->FindVariable("v");
    ASSERT_EQ(v->GetUseCount(), 1);
    image->SetVariableAddress("v", 0x40);
    EXPECT_EQ(Dword(*image, 1, 0), 0x40u);
    EXPECT_EQ(Dword(*image, 1, 4), 0x17161514u); // untouched
}

TEST(CodeImagePersistence, DamagedStreamsFailTheLoad)
{
    // An unknown variable class: the variables before it stay.
    {
        ByteWriter w = Header(157);
        w.i16(2).u8(vtInt).str("i").i32(1).i32(2).i32(3).i32(4).i32(0).i16(0).u8(9);
        auto image = std::make_unique<CCodeImage>();
        LoadArchive in(w.bytes);
        try {
            image->Load(in.ar(), 157);
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Missing Loader for VarType");
        }
        EXPECT_NE(image->FindVariable("i"), nullptr);
    }
    // A byte count beyond the bytes left, or below zero; a stream that stops early.
    for (const int64_t count : {int64_t(0x7FFFFFFF), int64_t(-1)}) {
        ByteWriter w = Header(157);
        w.i16(0).i32(count).raw({1, 2, 3});
        EXPECT_THROW(Load(w.bytes, 157), CArchiveException) << count;
    }
    ByteWriter cut = Header(157);
    cut.i16(0).i32(0).i32(0).i32(0).i32(0).i32(3).str("sine");
    EXPECT_THROW(Load(cut.bytes, 157), CArchiveException);
}

TEST(CodeImagePersistence, ListsBeyondTheStoredCountsAreMarkedUnusable)
{
    CCodeImage image;
    image.SetTargetMask(2);
    for (int i = 0; i < 256; ++i)
        image.AddInputRecord("in", 39);
    image.AddVariable(std::make_unique<CVarFloat>("v"));
    for (int i = 0; i <= CVar::kMaxStoredUses; ++i)
        image.AddSymbolUse("v", 0);
    const auto bytes = StoreToBytes([&](CArchive& ar) {
        image.Save(ar);
        ar << BYTE(0x5A);
    });
    EXPECT_EQ(bytes[0], 0); // a target no reader runs
    auto loaded = std::make_unique<CCodeImage>();
    LoadArchive in(bytes);
    loaded->Load(in.ar(), 157);
    BYTE next = 0;
    in.ar() >> next;
    EXPECT_EQ(next, 0x5A); // the stream stayed in step
    EXPECT_EQ(loaded->GetInputs().size(), 255u);
    EXPECT_EQ(loaded->FindVariable("v")->GetUseCount(), CVar::kMaxStoredUses);
}

} // namespace
