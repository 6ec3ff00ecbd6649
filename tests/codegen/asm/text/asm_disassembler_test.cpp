// The listing of compiled code: instruction texts of what the assembler writes, the
// line format, the window of a start offset and a line limit, and the error block.
#include "AsmTestSupport.h"

#include "codegen/asm/text/AsmDisassembler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Builds one expected listing line: the text padded to 30 columns, a tab, then // and the bytes,
// with a space before each pair of lower-case hex digits. "ret;" with 0xC3 gives "ret;", 26
// spaces, a tab, "// c3" and CRLF. A text longer than 30 characters is not cut, since the width is
// a minimum.
std::string Line(const std::string& text, const std::vector<int>& bytes)
{
    CString line;
    CString hex;
    for (int b : bytes)
        hex.AppendFormat(" %02x", b);
    line.Format("%-30s\t//%s\r\n", text.c_str(), hex.GetString());
    return line.GetString();
}

// The defaults list from the first byte with room for 400 lines, so a test passes a window only
// where the window matters.
std::string List(const std::vector<BYTE>& code, int start = 0, int lines = 400)
{
    return DisassembleCode(code.data(), int(code.size()), start, lines).GetString();
}

// The marker is followed by five line ends: the first closes the row of bytes, the other four
// stand for the unused rows of the block. The final CRLF after the block is not part of this
// string, so callers whose listing ends here add it themselves.
std::string ErrorBlock(const std::string& firstLine)
{
    return "\r\n<-ERROR->\r\n" + firstLine + "\r\n\r\n\r\n\r\n\r\n";
}

// What each text assembles to lists as this, one instruction a line.
TEST(AsmDisassembler, ListsWhatTheAssemblerWrites)
{
    // The expected texts are canonical forms, not echoes of the source. Aliases come back under
    // one name (jz as je, cmpgteps as cmpps with 5), and push rbx comes back as push ebx because
    // its single byte 0x53 carries no register width. Jump distances count from the end of the
    // instruction: call x begins at 6+3+3+5 = 17 and ends at 22, so reaching x at 0 takes -22.
    const struct {
        const char* text;
        // Target mask for the assembler: 1 is 32-bit code, 2 is x86-64 code.
        int target;
        std::vector<std::string> lines;
    } cases[] = {
        {"mov eax,[ebp+8]; add eax,5; add [eax+ecx*4+16],ebx; xor edx,[esp]; test eax,ecx;",
         2,
         {"mov eax,[ebp+8];", "add eax,5;", "add [eax+ecx*4+16],ebx;", "xor edx,[esp];", "test eax,ecx;"}},
        {"mov eax,[1024]; mov eax,[eax*8-4]; inc [ebp]; mov eax,[ecx-8];",
         1,
         {"mov eax,[1024];", "mov eax,[eax*8-4];", "inc [ebp];", "mov eax,[ecx-8];"}},
        {"push rbx; pop [eax]; push -1; call rax; jmp [ecx]; cdq; ret; rdtsc;",
         2,
         {"push ebx;", "pop [eax];", "push -1;", "call eax;", "jmp [ecx];", "cdq;", "ret;", "rdtsc;"}},
        {"imul eax,ebx,3; imul ecx; imul eax,ebx; mul edx; idiv esi; dec edi;",
         2,
         {"imul eax,ebx,3;", "imul ecx;", "imul eax,ebx;", "mul edx;", "idiv esi;", "dec edi;"}},
        {"shl eax,4; sar edx,cl; shr [ecx],1; mov [ecx],7; xchg eax,ebx;",
         2,
         {"shl eax,4;", "sar edx,cl;", "shr [ecx],1;", "mov [ecx],7;", "xchg eax,ebx;"}},
        {"x: jz x; cmovnz eax,ebx; cmovpo eax,[ecx]; jmp 16; call x;",
         2,
         {"je -6;", "cmovne eax,ebx;", "cmovpo eax,[ecx];", "jmp 16;", "call -22;"}},
        // The 64-bit forms, with their 64-bit register names.
        {"cmp rax,5; cmp rbx,[ecx]; mov [ecx],rdx; mov rsi,4886718345; movzx rax,-2;"
         "movsxd rax,ecx; xchg rsp,rbp;",
         2,
         {"cmp rax,5;", "cmp rbx,[ecx];", "mov [ecx],rdx;", "mov rsi,4886718345;", "movzx rax,-2;",
          "movsxd rax,ecx;", "xchg rsp,rbp;"}},
        {"fadd; fadd st(2); fsub st(1),st(0); fsubp st(2),st(0); fxch; fxch st(2); fld1; fcos;",
         2,
         {"faddp;", "fadd st(2);", "fsub st(1),st(0);", "fsubp st(2),st(0);", "fxch;", "fxch st(2);", "fld1;",
          "fcos;"}},
        {"fld [eax]; dfld [eax]; dfstp [ecx+8]; fild [eax]; fisttp [eax]; fidivr [eax]; fcomip st(1);"
         "fucomi st(3); fstp st(1); dfmul [ecx];",
         2,
         {"fld [eax];", "dfld [eax];", "dfstp [ecx+8];", "fild [eax];", "fisttp [eax];", "fidivr [eax];",
          "fcomip st(1);", "fucomi st(3);", "fstp st(1);", "dfmul [ecx];"}},
        {"movaps xmm1,xmm3; movaps [eax],xmm1; movhlps xmm0,xmm1; movlps xmm0,[eax]; movhps [eax],xmm2;"
         "cmpps xmm0,xmm1,1; cmpgteps xmm2,xmm3; shufps xmm0,xmm1,136; comis xmm0,xmm1; sqrtps xmm1,xmm2;",
         2,
         {"movaps xmm1,xmm3;", "movaps [eax],xmm1;", "movhlps xmm0,xmm1;", "movlps xmm0,[eax];",
          "movhps [eax],xmm2;", "cmpps xmm0,xmm1,1;", "cmpps xmm2,xmm3,5;", "shufps xmm0,xmm1,136;",
          "comiss xmm0,xmm1;", "sqrtps xmm1,xmm2;"}},
        {"addpd xmm0,xmm1; ucomid xmm0,[eax]; pslld xmm0,3; psrad xmm3,xmm1; movd eax,xmm1; movd xmm1,eax;"
         "cvttsd2si eax,xmm0; cvtsi2ss xmm2,ecx; cvtdq2pd xmm1,xmm2; cvttps2dq xmm1,xmm2; movsd [ecx],xmm2;"
         "pxor xmm0,xmm0; movupd xmm1,[edx];",
         2,
         {"addpd xmm0,xmm1;", "ucomisd xmm0,[eax];", "pslld xmm0,3;", "psrad xmm3,xmm1;", "movd eax,xmm1;",
          "movd xmm1,eax;", "cvttsd2si eax,xmm0;", "cvtsi2ss xmm2,ecx;", "cvtdq2pd xmm1,xmm2;",
          "cvttps2dq xmm1,xmm2;", "movsd [ecx],xmm2;", "pxor xmm0,xmm0;", "movupd xmm1,[edx];"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto image = AssembleCode(c.text, c.target);
        ASSERT_FALSE(image->IsFailed());
        // Code without a stage directive goes to section 1, so the whole text of a case is found
        // there.
        const BYTE* code = image->GetSectionData(1);
        const int length = image->GetSectionSize(1);
        std::string expected;
        int offset = 0;
        for (const std::string& text : c.lines) {
            // DecodeInstruction moves offset past what it decoded, so the start has to be kept to
            // cut out the instruction's bytes afterwards.
            const int begin = offset;
            EXPECT_STREQ(DecodeInstruction(code, length, offset), text.c_str());
            // Both bounds must hold before the bytes are copied below: an offset that stood still
            // would give an empty range, and one beyond length would read outside the section.
            ASSERT_GT(offset, begin);
            ASSERT_LE(offset, length);
            expected += Line(text, std::vector<int>(code + begin, code + offset));
        }
        // Bytes left over here would mean the assembler wrote more instructions than the case
        // lists.
        EXPECT_EQ(offset, length);
        // The same bytes go through the full listing, which must agree with the instructions
        // decoded one at a time.
        EXPECT_EQ(List(std::vector<BYTE>(code, code + length)), expected);
    }
}

TEST(AsmDisassembler, WindowAndLineLimit)
{
    EXPECT_EQ(List({}), "");
    // With a limit of 0 no instruction is listed, but the note still counts the 12 that remain.
    // The leftovers in this test are one-byte instructions, so the count is the same in bytes and
    // in instructions.
    EXPECT_EQ(List(std::vector<BYTE>(12, 0x99), 0, 0), "// there are 12 more machine codes\r\n");
    const std::string limited = List(std::vector<BYTE>(1000, 0x99), 0, 400);
    const std::string note = "// there are 600 more machine codes\r\n";
    EXPECT_EQ(limited.substr(limited.size() - note.size()), note);
    // 400 listed instructions and the closing note make 401 line ends, so the note does not use up
    // a line of the limit.
    EXPECT_EQ(std::count(limited.begin(), limited.end(), '\n'), 401);

    // An instruction from 48 to 53 begins before the start offset 50: it is decoded to
    // stay aligned, not listed, and not counted against the limit.
    std::vector<BYTE> code(48, 0x99);
    // 81 C0 and its four-byte immediate are add eax,1 at 48 to 53. The ret follows at 54 and two
    // cdq at 55 and 56.
    for (int b : {0x81, 0xC0, 1, 0, 0, 0, 0xC3, 0x99, 0x99})
        code.push_back(BYTE(b));
    // The limit of 2 is spent on the ret at 54 and the cdq at 55, which leaves the one at 56 for
    // the note.
    EXPECT_EQ(List(code, 50, 2),
              Line("ret;", {0xC3}) + Line("cdq;", {0x99}) + "// there are 1 more machine codes\r\n");
    // A start offset that falls exactly on an instruction includes it, and with nothing left over
    // there is no note.
    EXPECT_EQ(List(code, 54, 400), Line("ret;", {0xC3}) + Line("cdq;", {0x99}) + Line("cdq;", {0x99}));
}

TEST(AsmDisassembler, UndecodableBytesEndTheListing)
{
    // Instructions before the bad bytes keep their normal lines, and the block starts with the
    // first byte of the one that failed, prefixes included. Rows that decode stand next to near
    // misses: after 66 0F 72, the byte E0 has 4 in its middle three bits and selects psrad, while
    // F8 has 7 there and selects nothing.
    const struct {
        std::vector<BYTE> code;
        std::string listing;
    } cases[] = {
        // mod 1 takes no displacement, so the 08 begins an instruction of its own.
        {{0x8B, 0x45, 0x08}, Line("mov eax,[ebp];", {0x8b, 0x45}) + ErrorBlock("08 ") + "\r\n"},
        {{0xE8, 0xFB, 0xFF, 0xFF, 0xFF}, Line("call -5;", {0xe8, 0xfb, 0xff, 0xff, 0xff})},
        {{0xD9, 0xC9, 0xD9, 0xCA}, Line("fxch;", {0xd9, 0xc9}) + Line("fxch st(2);", {0xd9, 0xca})},
        {{0xDE, 0xE9, 0xDE, 0xEA}, Line("fsubp;", {0xde, 0xe9}) + Line("fsubp st(2),st(0);", {0xde, 0xea})},
        {{0x66, 0x0F, 0x72, 0xE0, 0x05}, Line("psrad xmm0,5;", {0x66, 0x0f, 0x72, 0xe0, 0x05})},
        {{0x66, 0x0F, 0x72, 0xF8, 0x05}, ErrorBlock("66 0f 72 f8 05 ") + "\r\n"},
        {{0x66, 0x99}, ErrorBlock("66 99 ") + "\r\n"},
        {{0x99, 0x0F}, Line("cdq;", {0x99}) + ErrorBlock("0f ") + "\r\n"},
        {{0xF2, 0x0F, 0x5B, 0xC0}, ErrorBlock("f2 0f 5b c0 ") + "\r\n"},
        // Only the REX.W forms the assembler writes decode; other prefixes do not.
        {{0x48, 0x8B, 0x05, 16, 0, 0, 0}, Line("mov rax,[16];", {0x48, 0x8b, 0x05, 0x10, 0, 0, 0})},
        {{0x48, 0x01, 0xC0}, ErrorBlock("48 01 c0 ") + "\r\n"},
        {{0x41, 0x50}, ErrorBlock("41 50 ") + "\r\n"},
        {{0x88, 0x08}, ErrorBlock("88 08 ") + "\r\n"},
        // Missing operand bytes give the operand error, without the bytes.
        {{0x8B, 0x85, 0x08}, "mov eax,<-ERROR->;\r\n"},
        {{0x01}, "add <-ERROR->\r\n"},
        {{0x48, 0x8B, 0x05}, "mov rax,<-ERROR->;\r\n"},
        {{0xC1, 0xE0}, "shl eax,<-ERROR->;\r\n"},
    };
    for (const auto& c : cases) {
        // The cases have no source text, so the bytes themselves name the one that failed.
        SCOPED_TRACE(testing::PrintToString(c.code));
        EXPECT_EQ(List(c.code), c.listing);
    }
    // The block holds five lines of ten bytes at most.
    std::vector<BYTE> many = {0x0F, 0xFF};
    // Two undecodable bytes and 58 of filler are 60 in all, ten more than five rows of ten can
    // show.
    many.resize(60, 0x11);
    const std::string block = List(many);
    // The first 45 characters are the empty line (2), the marker line (11) and one full row of ten
    // bytes at three characters each with its CRLF (32).
    EXPECT_EQ(block.substr(0, 45), "\r\n<-ERROR->\r\n0f ff 11 11 11 11 11 11 11 11 \r\n");
    // One empty line, the marker, five rows and the closing line end make 8. A sixth row for the
    // last ten bytes would make it 9.
    EXPECT_EQ(std::count(block.begin(), block.end(), '\n'), 8);
}

} // namespace
