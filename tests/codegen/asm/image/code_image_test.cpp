// The code image: sections, emitting, symbol uses with predefined names and constants,
// relocations, patching, copying, clones and the text dump.
#include "codegen/asm/image/AsmPredefinedNames.h"
#include "codegen/asm/image/CCodeImage.h"
#include "codegen/asm/image/CVarArray.h"
#include "codegen/asm/image/CVarScalar.h"
#include "codegen/asm/image/WaveTables.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <vector>

namespace {

std::vector<int> Bytes(const CCodeImage& image, int section)
{
    const BYTE* data = image.GetSectionData(section);
    return std::vector<int>(data, data + image.GetSectionSize(section));
}

uint32_t Dword(const CCodeImage& image, int section, int offset)
{
    uint32_t value;
    std::memcpy(&value, image.GetSectionData(section) + offset, 4);
    return value;
}

uint64_t Qword(const CCodeImage& image, int section, int offset)
{
    uint64_t value;
    std::memcpy(&value, image.GetSectionData(section) + offset, 8);
    return value;
}

TEST(CodeImage, SectionsClampAndEmitLittleEndian)
{
    CCodeImage image;
    EXPECT_EQ(image.GetSection(), 1);
    image.SetSection(-5);
    EXPECT_EQ(image.GetSection(), 0);
    image.SetSection(9);
    EXPECT_EQ(image.GetSection(), 3);
    image.EmitDword(0x12345678);
    image.EmitQword(0x0102030405060708ull);
    image.EmitByte(0xAA);
    EXPECT_EQ(Bytes(image, 3),
              (std::vector<int>{0x78, 0x56, 0x34, 0x12, 8, 7, 6, 5, 4, 3, 2, 1, 0xAA}));
    image.Reset();
    image.EmitByte(1);
    EXPECT_EQ(image.GetSectionSize(1), 1);
    EXPECT_EQ(image.GetSectionSize(3), 0);

    BYTE buffer[4] = {9, 9, 9, 9};
    EXPECT_EQ(image.CopySection(buffer, 4), 0);
    EXPECT_EQ(buffer[0], 9);
    EXPECT_EQ(image.CopySection(buffer, 1), 1);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(image.GetSectionData(-1), nullptr);
    EXPECT_EQ(image.GetSectionSize(7), 0);
    EXPECT_FALSE(image.WriteDword(1, 0, 5)); // the field would leave the section
}

TEST(CodeImage, SymbolUsesFindCreateOrFixTheirField)
{
    CCodeImage image;
    image.AddSymbolUse("_PI", 0);
    image.AddSymbolUse("_PI", 4);
    ASSERT_EQ(image.GetVariableCount(), 1);
    const auto* pi = dynamic_cast<CVarFloat*>(image.FindVariable("_PI"));
    ASSERT_NE(pi, nullptr);
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_EQ(std::bit_cast<uint32_t>(pi->GetLane(lane)), 0x40490FDBu);
    ASSERT_EQ(pi->GetUseCount(), 2);
    EXPECT_EQ(pi->GetUse(1)->offset, 4);
    EXPECT_EQ(pi->GetUse(1)->addend, 4);
    EXPECT_EQ(pi->GetUse(2), nullptr);

    image.AddSymbolUse("_DSQRT2", 0);
    const auto* root = dynamic_cast<CVarDouble*>(image.FindVariable("_DSQRT2"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(std::bit_cast<uint64_t>(root->GetLane(3)), 0x3FF6A09E667F3BCDull);
    image.AddSymbolUse("_E", 0);
    EXPECT_EQ(std::bit_cast<uint32_t>(dynamic_cast<CVarFloat*>(image.FindVariable("_E"))->GetLane(0)),
              0x402DF854u);

    // A predefined offset is final: no variable, the addend is not added.
    const int before = image.GetVariableCount();
    const int at = image.GetSectionSize(1);
    image.AddSymbolUse("_SAMPLE_POS_OFFSET", 8);
    EXPECT_EQ(Dword(image, 1, at), 4144u);
    EXPECT_EQ(image.GetVariableCount(), before);

    // An undeclared name is a zero float variable that the user places.
    image.AddSymbolUse("io", 8);
    image.AddSymbolUse("io", 0);
    const CVar* io = image.FindVariable("io");
    ASSERT_NE(io, nullptr);
    EXPECT_EQ(io->GetTypeCode(), vtFloat);
    image.SetVariableAddress("io", 100);
    EXPECT_EQ(io->GetDataOffset(), 100);
    EXPECT_EQ(Dword(image, 1, io->GetUse(0)->offset), 108u);
    EXPECT_EQ(Dword(image, 1, io->GetUse(1)->offset), 100u);
    image.SetVariableAddress("io", 200); // patching again writes the fields anew
    EXPECT_EQ(Dword(image, 1, io->GetUse(0)->offset), 208u);
    image.SetVariableAddress("nobody", 5);
    EXPECT_EQ(image.FindVariable("IO"), nullptr);
}

TEST(CodeImage, ADeclaredVariableHidesThePredefinedConstant)
{
    CCodeImage image;
    image.AddVariable(std::make_unique<CVarFloat>("_PI", 7.0f, 7.0f, 7.0f, 7.0f));
    image.AddSymbolUse("_PI", 0);
    ASSERT_EQ(image.GetVariableCount(), 1);
    EXPECT_EQ(dynamic_cast<CVarFloat*>(image.GetVariable(0))->GetLane(0), 7.0f);
    EXPECT_EQ(image.GetVariable(0)->GetUseCount(), 1);
}

TEST(CodeImage, Vst2SpellingOfPredefinedNames)
{
    SetAsmNameSpelling(AsmNameSpelling::Vst2);
    CCodeImage image;
    image.AddSymbolUse("WQ_CHANNEL_MASK_OFFSET", 0);
    image.AddSymbolUse("_CHANNEL_MASK_OFFSET", 0);
    image.AddSymbolUse("DPI", 0);
    SetAsmNameSpelling(AsmNameSpelling::Vst3);
    EXPECT_EQ(Dword(image, 1, 0), 4176u);
    EXPECT_EQ(image.FindVariable("_CHANNEL_MASK_OFFSET")->GetTypeCode(), vtFloat);
    EXPECT_EQ(image.FindVariable("DPI")->GetTypeCode(), vtDouble);
    EXPECT_STREQ(GetPredefinedName(7), "_PI");
}

TEST(CodeImage, RelocationsHoldTablesOrAddendsAndBindFullAddresses)
{
    // The x86-64 rules hold for an x86-64 image in either build.
    CCodeImage image;
    image.SetTargetMask(2);
    image.AddRelocation("sine", 4);
    image.AddRelocation("ext", 4);
    image.SetSection(0);
    image.AddRelocation64("ext", -8);
    EXPECT_EQ(Dword(image, 1, 0), uint32_t(uintptr_t(GetSineTableFloat()) + 4));
    EXPECT_EQ(Dword(image, 1, 4), 4u);
    EXPECT_EQ(Qword(image, 0, 0), uint64_t(-8));
    ASSERT_EQ(image.GetRelocations().size(), 3u);
    EXPECT_TRUE(image.GetRelocations()[2].wide);
    EXPECT_EQ(image.GetRelocations()[2].section, 0);

    EXPECT_TRUE(image.BindExternal("ext", 0x7FFFFFF0));
    EXPECT_EQ(Dword(image, 1, 4), 0x7FFFFFF4u);
    EXPECT_EQ(Qword(image, 0, 0), 0x7FFFFFE8u);
    EXPECT_TRUE(image.BindExternal("unknown", 1));
    EXPECT_EQ(Dword(image, 1, 0), uint32_t(uintptr_t(GetSineTableFloat()) + 4));
    EXPECT_FALSE(image.IsFailed());

    // x86-64 code sign-extends a 32-bit field: an address beyond it is never written
    // there (the 64-bit field takes it) and the image may not run. 32-bit code keeps
    // the low half, which is the whole address in a 32-bit process.
    const uint64_t address = 0x123456789Aull;
    EXPECT_FALSE(image.BindExternal("ext", address));
    EXPECT_EQ(Dword(image, 1, 4), 0x7FFFFFF4u);
    EXPECT_EQ(Qword(image, 0, 0), address - 8);
    EXPECT_TRUE(image.IsFailed());
    EXPECT_TRUE(image.BindExternal("ext", uint64_t(-16)));
    EXPECT_EQ(Dword(image, 1, 4), uint32_t(-12));

    CCodeImage image32;
    image32.SetTargetMask(1);
    image32.AddRelocation("ext", 4);
    EXPECT_TRUE(image32.BindExternal("ext", address));
    EXPECT_EQ(Dword(image32, 1, 0), uint32_t(address + 4));
    EXPECT_FALSE(image32.IsFailed());
}

TEST(CodeImage, CloneIsDeepAndStartsWithDefaults)
{
    CCodeImage image;
    image.SetTargetMask(1);
    image.AddInputRecord("in0", 39);
    image.AddOutputRecord("out0", 6);
    image.AddSymbolUse("v", 0);
    image.AddRelocation("ext", 0);
    image.SetSection(3);
    image.SetFailed(true);

    auto clone = image.Clone();
    EXPECT_EQ(clone->GetSection(), 1);
    EXPECT_EQ(clone->GetTargetMask(), kAsmBuildTarget);
    EXPECT_FALSE(clone->IsFailed());
    EXPECT_EQ(Bytes(*clone, 1), Bytes(image, 1));
    ASSERT_EQ(clone->GetInputs().size(), 1u);
    EXPECT_STREQ(clone->GetOutputs()[0].name, "out0");
    ASSERT_NE(clone->FindVariable("v"), image.FindVariable("v"));
    EXPECT_EQ(clone->FindVariable("v")->GetUseCount(), 1);

    clone->SetVariableAddress("v", 64);
    clone->BindExternal("ext", 0x55);
    clone->EmitByte(0xCC);
    EXPECT_EQ(Dword(*clone, 1, 0), 64u);
    EXPECT_EQ(Dword(image, 1, 0), 0u);
    EXPECT_EQ(Dword(image, 1, 4), 0u);
    EXPECT_EQ(image.FindVariable("v")->GetDataOffset(), 0);
    EXPECT_EQ(image.GetSectionSize(1), 8);
}

TEST(CodeImage, DumpListsDeclarationsVariablesAndStages)
{
    CCodeImage empty;
    EXPECT_STREQ(empty.Dump(), "----- inputs -----\r\n----- outputs -----\r\n----- vars -----\r\n"
                               "\r\n----- stage0 -----\r\nsize=0"
                               "\r\n----- stage1 -----\r\nsize=0"
                               "\r\n----- stage2 -----\r\nsize=0"
                               "\r\n----- stage3 -----\r\nsize=0");

    CCodeImage image;
    image.AddInputRecord("in0", 39);
    image.AddVariable(std::make_unique<CVarFloat>("g", 1.0f, 2.0f, 3.0f, 4.0f));
    image.AddVariable(std::make_unique<CVarIntArray>("t", 3));
    image.SetSection(2); // stage 1
    for (int i = 0; i < 11; ++i)
        image.EmitByte(BYTE(i * 16));
    image.SetSection(1);
    image.AddSymbolUse("g", 0);
    EXPECT_STREQ(image.Dump(),
                 "----- inputs -----\r\ntype=39 name=in0\r\n----- outputs -----\r\n"
                 "----- vars -----\r\n"
                 "g={1.000000,2.000000,3.000000,4.000000}\r\n  1.0,\r\n"
                 "t[3]=Zero\r\n"
                 "\r\n----- stage0 -----\r\nsize=0"
                 "\r\n----- stage1 -----\r\nsize=11"
                 "\r\n000--00 10 20 30 40 50 60 70 80 90 \r\n010--A0 "
                 "\r\n----- stage2 -----\r\nsize=4\r\n000--00 00 00 00 "
                 "\r\n----- stage3 -----\r\nsize=0");
}

} // namespace
