// The encoders: bytes of the integer, x87, SSE and SSE2 forms in both targets, the
// addressing byte's special cases, variable uses, relocations and labels, and the
// instructions that are refused.
#include "AsmTestSupport.h"

#include "codegen/asm/image/WaveTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<int> Bytes(const CCodeImage& image, int section = 1)
{
    const BYTE* data = image.GetSectionData(section);
    return std::vector<int>(data, data + image.GetSectionSize(section));
}

uint32_t Dword(const CCodeImage& image, int offset, int section = 1)
{
    uint32_t value;
    std::memcpy(&value, image.GetSectionData(section) + offset, 4);
    return value;
}

struct BytesCase {
    const char* text;
    int targets; // 1, 2 or 3 for both
    std::vector<int> bytes;
};

// Variable uses and relocations show as their present field: 0 for an unplaced variable
// and for a constant's bare addend.
const BytesCase kBytes[] = {
    // Integer forms and the addressing byte.
    {"mov eax,[ebp+8];", 3, {0x8B, 0x85, 0x08, 0, 0, 0}},
    {"mov eax,[ebp];", 3, {0x8B, 0x85, 0, 0, 0, 0}},
    {"mov eax,[esp];", 3, {0x8B, 0x04, 0x24}},
    {"mov eax,[esp+4];", 3, {0x8B, 0x84, 0x24, 4, 0, 0, 0}},
    {"cmp eax,[rcx];", 2, {0x3B, 0x01}},
    {"mov [rcx],eax;", 2, {0x89, 0x01}},
    {"mov eax,[rax*4+rcx];", 2, {0x8B, 0x04, 0x81}},
    {"mov eax,[ebp+eax*2];", 3, {0x8B, 0x84, 0x45, 0, 0, 0, 0}},
    {"mov eax,[eax*8];", 3, {0x8B, 0x04, 0xC5, 0, 0, 0, 0}},
    {"mov eax,[1024];", 3, {0x8B, 0x05, 0, 4, 0, 0}},
    {"mov eax,[ecx-8];", 3, {0x8B, 0x81, 0xF8, 0xFF, 0xFF, 0xFF}},
    {"add eax,ebx;", 3, {0x03, 0xC3}},
    {"add eax,5;", 3, {0x81, 0xC0, 5, 0, 0, 0}},
    {"add [eax],ebx;", 3, {0x01, 0x18}},
    {"or eax,-1;", 3, {0x81, 0xC8, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"test eax,ecx;", 3, {0x85, 0xC8}},
    {"test eax,1;", 3, {0xF7, 0xC0, 1, 0, 0, 0}},
    {"mov rax,[ebx];", 1, {0x8B, 0x03}},
    {"mov rax,[ebx];", 2, {0x48, 0x8B, 0x03}},
    {"mov [rcx],rax;", 2, {0x48, 0x89, 0x01}},
    {"mov eax,5;", 3, {0xC7, 0xC0, 5, 0, 0, 0}},
    {"mov rax,5;", 1, {0xC7, 0xC0, 5, 0, 0, 0}},
    {"mov rax,5;", 2, {0x48, 0xB8, 5, 0, 0, 0, 0, 0, 0, 0}},
    {"mov rbx,4886718345;", 2, {0x48, 0xBB, 0x89, 0x67, 0x45, 0x23, 1, 0, 0, 0}},
    {"mov cl,[eax];", 3, {0x8A, 0x08}},
    {"mov [eax],cl;", 3, {0x88, 0x08}},
    {"cmp rax,5;", 2, {0x48, 0x81, 0xF8, 5, 0, 0, 0}},
    // The ASIO input's step from one channel buffer to the next: the whole pointer
    // register advances, so buffers anywhere in the address space are reached.
    {"add rcx,131072;", 2, {0x48, 0x81, 0xC1, 0, 0, 2, 0}},
    {"add ecx,131072;", 1, {0x81, 0xC1, 0, 0, 2, 0}},
    {"cmp rax,rbx;", 1, {0x3B, 0xC3}},
    {"movzx rax,-2;", 2, {0x48, 0xC7, 0xC0, 0xFE, 0xFF, 0xFF, 0xFF}},
    {"movsxd rax,ecx;", 2, {0x48, 0x63, 0xC1}},
    {"xchg eax,ebx;", 3, {0x87, 0xC3}},
    {"xchg [eax],ebx;", 3, {0x87, 0x18}},
    {"xchg rsp,rbp;", 2, {0x48, 0x87, 0xE5}},
    {"imul ecx;", 3, {0xF7, 0xE9}},
    {"imul eax,3;", 3, {0x69, 0xC0, 3, 0, 0, 0}},
    {"imul eax,ebx;", 3, {0x0F, 0xAF, 0xC3}},
    {"imul eax,ebx,3;", 3, {0x69, 0xC3, 3, 0, 0, 0}},
    {"mul ebx;", 3, {0xF7, 0xE3}},
    {"idiv ecx;", 3, {0xF7, 0xF9}},
    {"inc [eax];", 3, {0xFF, 0x00}},
    {"dec edx;", 3, {0xFF, 0xCA}},
    {"shl eax,4;", 3, {0xC1, 0xE0, 4}},
    {"shl eax,cl;", 3, {0xD3, 0xE0}},
    {"shr eax,1;", 3, {0xC1, 0xE8, 1}},
    {"sar edx,cl;", 3, {0xD3, 0xFA}},
    {"push 5;", 3, {0x68, 5, 0, 0, 0}},
    {"push true;", 3, {0x68, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"push rbx;", 3, {0x53}},
    {"push [eax];", 3, {0xFF, 0x30}},
    {"pop rdx;", 3, {0x5A}},
    {"pop [eax];", 3, {0x8F, 0x00}},
    {"call 16;", 3, {0xE8, 16, 0, 0, 0}},
    {"call rax;", 3, {0xFF, 0xD0}},
    {"jmp eax;", 3, {0xFF, 0xE0}},
    {"jnz skipReset; skipReset:", 3, {0x0F, 0x85, 0, 0, 0, 0}},
    {"back: jmp back;", 3, {0xE9, 0xFB, 0xFF, 0xFF, 0xFF}},
    {"jg -6;", 3, {0x0F, 0x8F, 0xFA, 0xFF, 0xFF, 0xFF}},
    {"cmovnge eax,ebx;", 3, {0x0F, 0x4C, 0xC3}},
    {"cmovpo eax,[ecx];", 3, {0x0F, 0x4B, 0x01}},
    {"cdq;ret;rdtsc;", 3, {0x99, 0xC3, 0x0F, 0x31}},
    // SSE forms.
    {"movaps xmm1,xmm3;", 3, {0x0F, 0x28, 0xCB}},
    {"movaps [eax],xmm1;", 3, {0x0F, 0x29, 0x08}},
    {"cmpgteps xmm2,xmm3;", 3, {0x0F, 0xC2, 0xD3, 5}},
    {"cmpps xmm0,xmm1,0x7;", 3, {0x0F, 0xC2, 0xC1, 7}},
    {"shufps xmm0,xmm0,0;", 3, {0x0F, 0xC6, 0xC0, 0}},
    {"andnpd xmm4,xmm5;", 3, {0x66, 0x0F, 0x55, 0xE5}},
    {"movss [ecx],xmm2;", 3, {0xF3, 0x0F, 0x11, 0x11}},
    {"movsd [ecx],xmm2;", 3, {0xF2, 0x0F, 0x11, 0x11}},
    {"movhps xmm1,[ecx];", 3, {0x0F, 0x16, 0x09}},
    {"movlhps xmm1,xmm2;", 3, {0x0F, 0x16, 0xCA}},
    {"cvtsi2ss xmm1,[eax];", 3, {0xF3, 0x0F, 0x2A, 0x08}},
    {"cvttss2si eax,xmm7;", 3, {0xF3, 0x0F, 0x2C, 0xC7}},
    // SSE2 forms.
    {"addpd xmm0,xmm1;", 3, {0x66, 0x0F, 0x58, 0xC1}},
    {"cmppd xmm2,xmm3,4;", 3, {0x66, 0x0F, 0xC2, 0xD3, 4}},
    {"cmpltpd xmm0,xmm1;", 3, {0x66, 0x0F, 0xC2, 0xC1, 1}},
    {"pslld xmm0,3;", 3, {0x66, 0x0F, 0x72, 0xF0, 3}},
    {"psrld xmm2,1;", 3, {0x66, 0x0F, 0x72, 0xD2, 1}},
    {"psrad xmm3,xmm1;", 3, {0x66, 0x0F, 0xE2, 0xD9}},
    {"movd eax,xmm1;", 3, {0x66, 0x0F, 0x7E, 0xC8}},
    {"movd xmm1,eax;", 3, {0x66, 0x0F, 0x6E, 0xC8}},
    {"cvttsd2si eax,xmm0;", 3, {0xF2, 0x0F, 0x2C, 0xC0}},
    {"cvtsi2sd xmm2,ecx;", 3, {0xF2, 0x0F, 0x2A, 0xD1}},
    {"shufpd xmm0,xmm1,1;", 3, {0x66, 0x0F, 0xC6, 0xC1, 1}},
    {"cvtdq2ps xmm0,xmm0;", 3, {0x0F, 0x5B, 0xC0}},
    {"cvtps2pd xmm2,xmm2;", 3, {0x0F, 0x5A, 0xD2}},
    {"cvtdq2pd xmm1,xmm2;", 3, {0xF3, 0x0F, 0xE6, 0xCA}},
    {"movsd xmm1,xmm2;", 3, {0xF2, 0x0F, 0x10, 0xCA}},
    // x87 forms.
    {"fcomi st(1);", 3, {0xDB, 0xF1}},
    {"fcomi st(0),st(1);", 3, {0xDB, 0xF1}},
    {"fcomip st(1);", 3, {0xDF, 0xF1}},
    {"fucomip st(0),st(2);", 3, {0xDF, 0xEA}},
    {"fstp st(1);", 3, {0xDD, 0xD9}},
    {"fld st(0);", 3, {0xD9, 0xC0}},
    {"fld [rax];", 2, {0xD9, 0x00}},
    {"dfld [rax];", 2, {0xDD, 0x00}},
    {"fsub st(1),st(0);", 3, {0xDC, 0xE9}},
    {"fsub st(0),st(1);", 3, {0xD8, 0xE1}},
    {"fsubrp st(3),st(0);", 3, {0xDE, 0xE3}},
    {"fadd;fxch;fxch st(2);", 3, {0xDE, 0xC1, 0xD9, 0xC9, 0xD9, 0xCA}},
    {"dfmul [ecx];fimul [ecx];fisttp [ecx];", 3, {0xDC, 0x09, 0xDA, 0x09, 0xDB, 0x09}},
    {"fld1;fldz;fsincos;", 3, {0xD9, 0xE8, 0xD9, 0xEE, 0xD9, 0xFB}},
};

TEST(AsmEncoding, FormsGiveTheirBytesInEachTarget)
{
    for (const BytesCase& c : kBytes) {
        for (const int target : {1, 2}) {
            if (!(c.targets & target))
                continue;
            SCOPED_TRACE(testing::Message() << c.text << "  target " << target);
            auto image = AssembleCode(c.text, target);
            ASSERT_FALSE(image->IsFailed());
            EXPECT_EQ(Bytes(*image), c.bytes);
        }
    }
}

// Where an operand names a variable, its field is a use the placement fills in.
TEST(AsmEncoding, VariableOperandsAddressTheDataBlockThroughUses)
{
    const struct {
        const char* text;
        std::vector<int> bytes; // before the 4-byte field
        int after;              // bytes after the field
        int addend;             // the field holds offset + addend once placed
    } cases[] = {
        {"movaps xmm0,in0;", {0x0F, 0x28, 0x85}, 0, 0},
        {"movaps in0,xmm0;", {0x0F, 0x29, 0x85}, 0, 0},
        {"cmpps xmm0,in0,1;", {0x0F, 0xC2, 0x85}, 1, 0},
        {"mulpd xmm0,in0[0];", {0x66, 0x0F, 0x59, 0x85}, 0, 0},
        {"float in0[8]; movaps xmm0,in0[4];", {0x0F, 0x28, 0x85}, 0, 16},
        {"double in0[8]; movapd xmm0,in0[4];", {0x66, 0x0F, 0x28, 0x85}, 0, 32},
        {"float in0[8]; movaps xmm0,in0[4 byte];", {0x0F, 0x28, 0x85}, 0, 4},
        {"float in0[8]; fst in0[rbx+4];", {0xD9, 0x94, 0x1D}, 0, 16},
        {"float in0[8]; mov eax,in0[ecx*4+1];", {0x8B, 0x84, 0x8D}, 0, 4},
        {"inc in0;", {0xFF, 0x85}, 0, 0},
    };
    for (const auto& c : cases) {
        for (const int target : {1, 2}) {
            SCOPED_TRACE(testing::Message() << c.text << "  target " << target);
            auto image = AssembleCode(c.text, target);
            ASSERT_FALSE(image->IsFailed());
            const int field = int(c.bytes.size());
            ASSERT_EQ(image->GetSectionSize(1), field + 4 + c.after);
            const std::vector<int> bytes = Bytes(*image);
            EXPECT_EQ(std::vector<int>(bytes.begin(), bytes.begin() + field), c.bytes);
            image->SetVariableAddress("in0", 12528);
            EXPECT_EQ(Dword(*image, field), uint32_t(12528 + c.addend));
        }
    }
    // A predefined offset is written as it is.
    auto image = AssembleCode("mov eax,_SAMPLE_POS_OFFSET;", 2);
    EXPECT_EQ(Bytes(*image), (std::vector<int>{0x8B, 0x85, 0x30, 0x10, 0, 0}));
}

TEST(AsmEncoding, ExternalNamesBecomeRelocations)
{
    // 32-bit code: a table in an address and a constant in an immediate.
    auto image = AssembleCode("__const p; fld [ecx*4+sine]; mov eax,p+8; push 4+p;", 1);
    ASSERT_FALSE(image->IsFailed());
    const std::vector<int> bytes = Bytes(*image);
    EXPECT_EQ(std::vector<int>(bytes.begin(), bytes.begin() + 3), (std::vector<int>{0xD9, 0x04, 0x8D}));
    ASSERT_EQ(image->GetRelocations().size(), 3u);
    const auto& r = image->GetRelocations();
    EXPECT_STREQ(r[0].name, "sine");
    EXPECT_EQ(r[0].offset, 3);
    EXPECT_FALSE(r[0].wide);
    EXPECT_EQ(Dword(*image, 3), uint32_t(uintptr_t(GetSineTableFloat())));
    EXPECT_STREQ(r[1].name, "p");
    EXPECT_EQ(r[1].offset, 9); // C7 C0, then the field
    EXPECT_EQ(r[1].addend, 8);
    EXPECT_EQ(r[2].offset, 14); // 68, then the field
    EXPECT_EQ(r[2].addend, 4);
    EXPECT_TRUE(image->BindExternal("p", 0x1000));
    EXPECT_EQ(Dword(*image, 9), 0x1008u);

    // x86-64 code: 64-bit immediates only.
    auto wide = AssembleCode("__const p; mov rax,sine; mov rcx,p-8;", 2);
    ASSERT_FALSE(wide->IsFailed());
    EXPECT_EQ(Bytes(*wide)[0], 0x48);
    EXPECT_EQ(Bytes(*wide)[1], 0xB8);
    ASSERT_EQ(wide->GetRelocations().size(), 2u);
    EXPECT_TRUE(wide->GetRelocations()[0].wide);
    EXPECT_EQ(wide->GetRelocations()[1].offset, 12);
    EXPECT_EQ(wide->GetRelocations()[1].addend, -8);
    uint64_t field;
    std::memcpy(&field, wide->GetSectionData(1) + 2, 8);
    EXPECT_EQ(field, uint64_t(uintptr_t(GetSineTableFloat())));
}

// Forms whose bytes would not do what the text says fail the image, with a line to the
// debug log; the same texts assemble where they can run.
TEST(AsmEncoding, FormsThatCannotRunInTheirCodeAreRefused)
{
    for (const char* text : {"movsxd rax,ecx;", "movzx rax,5;", "xchg rax,rbx;", "xchg [eax],rbx;",
                             "x86_32; cmp eax,ebx; xchg rax,[ecx];"}) {
        SCOPED_TRACE(text);
        DebugLogCapture log;
        auto image = AssembleCode(text, 1);
        EXPECT_TRUE(image->IsFailed());
        EXPECT_EQ(image->GetSectionSize(1), 0);
        EXPECT_NE(log.Text().find("needs x86-64 code"), std::string::npos) << log.Text();
        EXPECT_FALSE(AssembleCode(text, 2)->IsFailed());
    }
    // In a section for the other target nothing is encoded, so nothing is refused.
    EXPECT_FALSE(AssembleCode("x86_64; movsxd rax,ecx; x86; ret;", 1)->IsFailed());

    // Code that may run as x86-64 cannot hold a table's address in a 32-bit field.
    const int64_t sine = int64_t(uintptr_t(GetSineTableFloat()));
    DebugLogCapture log;
    auto both = AssembleCode("fld [ecx*4+sine];", 3);
    EXPECT_EQ(both->IsFailed(), !IsReachableAbsolute32(sine));
    EXPECT_FALSE(AssembleCode("__const p; fld [ecx*4+p];", 3)->IsFailed());
}

} // namespace
