// The instruction vocabulary: which row (form and encoder) a text reaches in 64-bit and
// 32-bit code, what the operand actions record for the encoder, and the table's shape.
#include "AsmTestSupport.h"

#include "codegen/asm/text/AsmInstructionTable.h"
#include "codegen/asm/text/AsmMnemonicIndex.h"

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Texts are assembled for a target while a RecordingSink is alive, and the last record it
// collected is compared with the expected table row or with the operand state left for the
// encoder. Further tests print operands and assemble them again, and check the instruction table
// and its lookups directly, without assembling anything. Each record joins the two halves: row
// says which form and encoder were chosen, ops holds the registers, immediate, names and memory
// operand. The sink has to be created before the assembling call, and its records must be read
// while it still exists.
struct ChoiceCase {
    const char* text; // the last instruction of the text is checked
    int target;
    const char* form;
    AsmEncoding encoding;
    // The row's bytes as stored, which need not be one sequence to emit: push has {0x50, 0xFF},
    // the short register opcode and the general one that goes with extension 6.
    std::vector<int> opcode;
    // For the Ext encodings this is the x86 opcode extension, such as 7 for cmp under 0x81. For
    // RegRmPredicate it is the comparison predicate, so cmpnltps and cmpgteps both have 5. Rows
    // that need neither have 0.
    int ext;
};

using E = AsmEncoding;

// Several texts appear once per target because the same words reach different rows: "mov rax, 5;"
// takes the 64-bit immediate form with the 0x48 prefix in 64-bit code, and the plain 0xC7 form in
// 32-bit code. Others settle a choice between two forms that both fit: "add eax, ebx;" could be
// encoded either way round and must reach ops_r32_rm32, while "test eax, ecx;" must reach
// ops_rm32_r32.
const ChoiceCase kChoices[] = {
    {"add eax, 5;", 2, "ops_rm32_imm", E::ExtRmImm32, {0x81}, 0},
    {"add eax, 5;", 1, "ops_rm32_imm", E::ExtRmImm32, {0x81}, 0},
    {"add eax, ebx;", 2, "ops_r32_rm32", E::RegRm, {0x03}, 0},
    {"add [eax], ebx;", 2, "ops_rm32_r32", E::RmReg, {0x01}, 0},
    {"xor edx, [ebp+8];", 1, "ops_r32_rm32", E::RegRm, {0x33}, 0},
    {"test eax, ecx;", 2, "ops_rm32_r32", E::RmReg, {0x85}, 0},
    {"mov rax, [ebx];", 2, "ops_r64_rm64", E::RegRm, {0x48, 0x8B}, 0},
    {"mov rax, [ebx];", 1, "ops_rx_rmx", E::RegRm, {0x8B}, 0},
    {"mov eax, 5;", 2, "ops_rm32_imm", E::ExtRmImm32, {0xC7}, 0},
    {"mov eax, 5;", 1, "ops_rmx_imm", E::ExtRmImm32, {0xC7}, 0},
    {"mov rax, 5;", 2, "ops_r64_imm64", E::RegInOpcodeImm64, {0x48, 0xB8}, 0},
    {"mov rax, 5;", 1, "ops_rmx_imm", E::ExtRmImm32, {0xC7}, 0},
    {"mov [rcx], rax;", 2, "ops_rm64_r64", E::RmReg, {0x48, 0x89}, 0},
    {"mov [rcx], rax;", 1, "ops_rmx_rx", E::RmReg, {0x89}, 0},
    {"mov cl, [eax];", 2, "ops_cl_rm32", E::RegRm, {0x8A}, 0},
    {"mov [eax], cl;", 1, "ops_rm32_cl", E::RmReg, {0x88}, 0},
    // Immediates that are words or signed, and operands placed past comments and blanks.
    {"mov eax, true;", 2, "ops_rm32_imm", E::ExtRmImm32, {0xC7}, 0},
    {"mov eax, -5;", 2, "ops_rm32_imm", E::ExtRmImm32, {0xC7}, 0},
    {"push sine;", 1, "ops_imm", E::OpImm32, {0x68}, 0},
    {"mov rax, sine;", 2, "ops_r64_imm64", E::RegInOpcodeImm64, {0x48, 0xB8}, 0},
    {"mov eax /* , cl */ , ebx;", 2, "ops_r32_rm32", E::RegRm, {0x8B}, 0},
    {"float v[4]; mov v [1], eax;", 2, "ops_rm32_r32", E::RmReg, {0x89}, 0},
    {"float v[4]; mov v[ /*]*/ 1], /* 5 */ cl;", 2, "ops_rm32_cl", E::RmReg, {0x88}, 0},
    {"cmp rax, 5;", 2, "ops_rm64_imm", E::ExtRmImm32, {0x48, 0x81}, 7},
    {"cmp rax, 5;", 1, "ops_rmx_imm", E::ExtRmImm32, {0x81}, 7},
    {"x86_64; cmp rax, rbx;", 2, "ops_r64_rm64", E::RegRm, {0x48, 0x3B}, 0},
    {"cmp eax, [rcx];", 2, "ops_r32_rm32", E::RegRm, {0x3B}, 0},
    {"movzx rax, 5;", 2, "ops_rm64_imm", E::ExtRmImm32, {0x48, 0xC7}, 0},
    {"movsxd rax, ecx;", 2, "ops_r64_rm32", E::RegRm, {0x48, 0x63}, 0},
    {"xchg rax, rbx;", 2, "ops_r64_rm64", E::RegRm, {0x48, 0x87}, 0},
    {"imul eax;", 2, "ops_rm32", E::ExtRm, {0xF7}, 5},
    {"imul eax, 3;", 2, "ops_r32_imm", E::RegRegImm32, {0x69}, 0},
    {"imul eax, ebx;", 2, "ops_r32_rm32", E::RegRm, {0x0F, 0xAF}, 0},
    {"imul eax, ebx, 3;", 2, "ops_r32_rm32_imm", E::RegRmImm32, {0x69}, 0},
    {"shl eax, 3;", 2, "ops_rm32_imm8", E::ExtRmImm8, {0xC1}, 4},
    {"sal eax, 3;", 2, "ops_rm32_imm8", E::ExtRmImm8, {0xC1}, 4},
    {"shl eax, cl;", 2, "ops_rm32_cl", E::ExtRm, {0xD3}, 4},
    {"sar dword1, 1;", 2, "ops_rm32_imm8", E::ExtRmImm8, {0xC1}, 7},
    {"push 5;", 2, "ops_imm", E::OpImm32, {0x68}, 0},
    {"push rbx;", 2, "ops_rm32_64", E::PushPop, {0x50, 0xFF}, 6},
    {"pop rdx;", 1, "ops_rm32_64", E::PushPop, {0x58, 0x8F}, 0},
    {"call done; done:", 2, "ops_label", E::OpLabel, {0xE8}, 0},
    {"call 16;", 2, "ops_imm", E::OpImm32, {0xE8}, 0},
    {"call rax;", 2, "ops_rm32_64", E::ExtRm, {0xFF}, 2},
    {"float buf; call buf;", 2, "ops_rm32_64", E::ExtRm, {0xFF}, 2},
    {"jmp eax;", 1, "ops_rm32", E::ExtRm, {0xFF}, 4},
    {"je x; x:", 2, "ops_label", E::OpLabel, {0x0F, 0x84}, 0},
    {"jz x; x:", 1, "ops_label", E::OpLabel, {0x0F, 0x84}, 0},
    {"jnbe 16;", 2, "ops_imm", E::OpImm32, {0x0F, 0x87}, 0},
    {"cmovpe eax, ebx;", 2, "ops_r32_rm32", E::RegRm, {0x0F, 0x4A}, 0},
    {"cmovnge eax, [ebx];", 2, "ops_r32_rm32", E::RegRm, {0x0F, 0x4C}, 0},
    {"cdq;", 2, "ops_none", E::Fixed, {0x99}, 0},
    {"rdtsc;", 1, "ops_none", E::Fixed, {0x0F, 0x31}, 0},
    {"fadd;", 2, "ops_none", E::Fixed, {0xDE, 0xC1}, 0},
    {"faddp;", 2, "ops_none", E::Fixed, {0xDE, 0xC1}, 0},
    {"dfaddp;", 2, "ops_none", E::Fixed, {0xDE, 0xC1}, 0},
    {"fadd st(2);", 2, "ops_sti", E::FpuStack, {0xD8, 0xC0}, 0},
    {"fadd st(0), st(2);", 2, "ops_st0_sti", E::FpuStack, {0xD8, 0xC0}, 0},
    {"fadd st(2), st(0);", 2, "ops_sti_st0", E::FpuStack, {0xDC, 0xC0}, 0},
    {"fsub st(1), st(0);", 2, "ops_sti_st0", E::FpuStack, {0xDC, 0xE8}, 0},
    {"fsubp st(1), st(0);", 2, "ops_sti_st0", E::FpuStack, {0xDE, 0xE8}, 0},
    {"fld [eax];", 2, "ops_m", E::ExtRm, {0xD9}, 0},
    {"dfld [eax];", 2, "ops_m", E::ExtRm, {0xDD}, 0},
    {"dfld st(1);", 2, "ops_sti", E::FpuStack, {0xD9, 0xC0}, 0},
    {"dfstp x;", 1, "ops_m", E::ExtRm, {0xDD}, 3},
    {"fcomi st(0), st(1);", 2, "ops_st0_sti", E::FpuStack, {0xDB, 0xF0}, 0},
    {"fcomip st(1);", 2, "ops_sti", E::FpuStack, {0xDF, 0xF0}, 0},
    {"fisttp [esp];", 2, "ops_m", E::ExtRm, {0xDB}, 1},
    {"fxch;", 2, "ops_none", E::Fixed, {0xD9, 0xC9}, 0},
    {"fld1;", 2, "ops_none", E::Fixed, {0xD9, 0xE8}, 0},
    {"movaps xmm1, xmm3;", 2, "ops_xmm_xmmm", E::RegRm, {0x0F, 0x28}, 0},
    {"movaps out0, xmm0;", 2, "ops_xmmm_xmm", E::RmReg, {0x0F, 0x29}, 0},
    {"movsd xmm0, xmm1;", 2, "ops_xmm_xmmm", E::RegRm, {0xF2, 0x0F, 0x10}, 0},
    {"movsd [eax], xmm0;", 2, "ops_m_xmm", E::RmReg, {0xF2, 0x0F, 0x11}, 0},
    {"movhlps xmm0, xmm1;", 2, "ops_xmm_xmm", E::RegRm, {0x0F, 0x12}, 0},
    {"movlps xmm0, [eax];", 2, "ops_xmm_m", E::RegRm, {0x0F, 0x12}, 0},
    {"movd eax, xmm1;", 2, "ops_rm32_xmm", E::RmReg, {0x66, 0x0F, 0x7E}, 0},
    {"movd xmm1, eax;", 1, "ops_xmm_rm32", E::RegRm, {0x66, 0x0F, 0x6E}, 0},
    {"addpd xmm0, xmm1;", 1, "ops_xmm_xmmm", E::RegRm, {0x66, 0x0F, 0x58}, 0},
    {"cmpps xmm0, xmm1, 5;", 2, "ops_xmm_xmmm_pred", E::RegRmImm8, {0x0F, 0xC2}, 0},
    {"cmpnltps xmm0, xmm1;", 2, "ops_xmm_xmmm", E::RegRmPredicate, {0x0F, 0xC2}, 5},
    {"cmpgteps xmm0, xmm1;", 2, "ops_xmm_xmmm", E::RegRmPredicate, {0x0F, 0xC2}, 5},
    {"cmpgtpd xmm0, xmm1;", 2, "ops_xmm_xmmm", E::RegRmPredicate, {0x66, 0x0F, 0xC2}, 6},
    {"shufpd xmm0, xmm1, 1;", 2, "ops_xmm_xmmm_imm8", E::RegRmImm8, {0x66, 0x0F, 0xC6}, 0},
    {"pslld xmm0, 3;", 2, "ops_xmm_imm8", E::ExtRmImm8, {0x66, 0x0F, 0x72}, 6},
    {"psrad xmm3, xmm1;", 2, "ops_xmm_xmmm", E::RegRm, {0x66, 0x0F, 0xE2}, 0},
    {"cvttsd2si eax, xmm0;", 2, "ops_r32_xmmm", E::RegRm, {0xF2, 0x0F, 0x2C}, 0},
    {"cvtsi2sd xmm2, ecx;", 2, "ops_xmm_rm32", E::RegRm, {0xF2, 0x0F, 0x2A}, 0},
    {"comid xmm0, xmm1;", 2, "ops_xmm_xmmm", E::RegRm, {0x66, 0x0F, 0x2F}, 0},
};

TEST(AsmInstructions, TextsReachTheirFormAndEncoderInBothTargets)
{
    for (const ChoiceCase& c : kChoices) {
        SCOPED_TRACE(testing::Message() << c.text << "  target " << c.target);
        // The sink is not passed to AssembleCode; it collects by being alive during the call, so
        // it has to be constructed first. A new one per row keeps records of earlier texts out of
        // back().
        RecordingSink sink;
        auto image = AssembleCode(c.text, c.target);
        ASSERT_FALSE(image->IsFailed());
        // Guards the back() below, which is undefined on an empty container. Like every ASSERT it
        // leaves the whole test, so the rows after a failing one are not run.
        ASSERT_FALSE(sink.records.empty());
        // Labels and declarations add no record, so in "call done; done:" the last record is still
        // the call.
        const AsmInstruction& row = *sink.records.back().row;
        EXPECT_STREQ(GetAsmFormName(row.form), c.form);
        EXPECT_EQ(row.encoding, c.encoding);
        // Exactly opcodeLength bytes are copied, so a row with the right first bytes but a
        // different length fails too. As ints, the bytes are printed as numbers when they differ.
        EXPECT_EQ(std::vector<int>(row.opcode, row.opcode + row.opcodeLength), c.opcode);
        EXPECT_EQ(row.ext, c.ext);
    }
}

struct OperandCase {
    const char* text; // the last instruction's operands are checked
    int target;
    // Register numbers in x86 order (eax 0, ecx 1, edx 2, ebx 3, esp 4, ebp 5, esi 6, edi 7), or
    // 255 where the instruction has no such operand. Registers inside an address do not count:
    // "inc [esp];" leaves both at 255. The place in the text decides, so "movapd d[2], xmm1;" has
    // no first register and second is 1.
    int first, second, stack;
    // Wide enough to keep 0xFFFFFFFF apart from -1 and to hold both ends of the 64-bit range. The
    // lowest value is written as -9223372036854775807ll - 1 because 9223372036854775808 does not
    // fit a long long literal. The word true is recorded as -1.
    long long immediate;
    // The constant in the immediate, with the number beside it kept in immediate: "p-8" gives "p"
    // and -8. Empty when the immediate is a plain number or there is none.
    const char* immediateName;
    const char* label;
    // The text is in printed order, not source order: base, then index with scale, then
    // displacement, so "[ebx*4+eax]" is expected as "[eax+ebx*4]". 64-bit address registers print
    // under their 32-bit names. Empty when there is no memory operand.
    const char* operand; // the memory operand in the dialect's own text
};

// After a name, a plain number counts elements and is recorded in bytes: buf[3] of floats is 3*4 =
// 12byte, d[2] of doubles 2*8 = 16byte, and an undeclared name counts by 4. With "byte" the number
// is taken as it is, so buf[3 byte] stays 3byte. Registers are not scaled along: buf[2+ecx]
// becomes buf[ecx+8byte]. In an address without a name the number is already in bytes.
const OperandCase kOperands[] = {
    {"mov eax, [eax+ebx*4+16];", 2, 0, 255, 255, 0, "", "", "[eax+ebx*4+16]"},
    {"mov eax, [ebx*4+eax];", 2, 0, 255, 255, 0, "", "", "[eax+ebx*4]"},
    {"mov eax, [4*ebx];", 1, 0, 255, 255, 0, "", "", "[ebx*4]"},
    {"mov eax, [eax+ebx];", 2, 0, 255, 255, 0, "", "", "[eax+ebx]"},
    {"mov eax, [16+ebx];", 2, 0, 255, 255, 0, "", "", "[ebx+16]"},
    {"mov eax, [16+ebx*2];", 2, 0, 255, 255, 0, "", "", "[ebx*2+16]"},
    {"mov eax, [eax-8];", 2, 0, 255, 255, 0, "", "", "[eax-8]"},
    {"mov eax, [rbx+rcx*4+8];", 2, 0, 255, 255, 0, "", "", "[ebx+ecx*4+8]"},
    {"inc [esp];", 2, 255, 255, 255, 0, "", "", "[esp]"},
    {"inc [0x10+ebx];", 2, 255, 255, 255, 0, "", "", "[ebx+16]"},
    {"fld [ecx*0x4+sine];", 1, 255, 255, 255, 0, "", "", "[ecx*4+sine]"},
    {"float buf[8]; movaps xmm0, buf[3];", 2, 0, 255, 255, 0, "", "", "buf[12byte]"},
    {"float buf[8]; movaps xmm0, buf[3 byte];", 2, 0, 255, 255, 0, "", "", "buf[3byte]"},
    {"float buf[8]; movaps xmm0, buf[ecx*4+2];", 2, 0, 255, 255, 0, "", "", "buf[ecx*4+8byte]"},
    {"float buf[8]; movaps xmm0, buf[2+ecx];", 2, 0, 255, 255, 0, "", "", "buf[ecx+8byte]"},
    {"double d[4]; movapd d[2], xmm1;", 2, 255, 1, 255, 0, "", "", "d[16byte]"},
    {"memrefin m; mov eax, m[1];", 2, 0, 255, 255, 0, "", "", "m[8byte]"},
    {"movaps xmm0, undeclared[2];", 2, 0, 255, 255, 0, "", "", "undeclared[8byte]"},
    {"inc __1[8byte];", 2, 255, 255, 255, 0, "", "", "__1[8byte]"},
    {"movaps xmm7, in0;", 2, 7, 255, 255, 0, "", "", "in0"},
    {"__const p; mov eax, p+8;", 1, 0, 255, 255, 8, "p", "", ""},
    {"__const p; mov eax, 8 + p;", 1, 0, 255, 255, 8, "p", "", ""},
    {"__const p; mov eax, p-8;", 1, 0, 255, 255, -8, "p", "", ""},
    {"__const p; mov rax, p;", 2, 0, 255, 255, 0, "p", "", ""},
    {"push true;", 2, 255, 255, 255, -1, "", "", ""},
    {"push false;", 2, 255, 255, 255, 0, "", "", ""},
    {"push 0xFFFFFFFF;", 2, 255, 255, 255, 0xFFFFFFFFll, "", "", ""},
    {"push -5;", 2, 255, 255, 255, -5, "", "", ""},
    {"mov rax, 9223372036854775807;", 2, 0, 255, 255, 9223372036854775807ll, "", "", ""},
    {"mov rbx, -9223372036854775808;", 2, 3, 255, 255, -9223372036854775807ll - 1, "", "", ""},
    {"fld st(3);", 2, 255, 255, 3, 0, "", "", ""},
    {"cmpps xmm0, xmm1, 0x5;", 2, 0, 1, 255, 5, "", "", ""},
    {"shufps xmm0, xmm0, 0xFF;", 2, 0, 0, 255, 255, "", "", ""},
    {"shl edi, cl;", 2, 7, 1, 255, 0, "", "", ""},
    {"mov cl, esi;", 2, 1, 6, 255, 0, "", "", ""},
    {"jmp done; done:", 2, 255, 255, 255, 0, "", "done", ""},
    {"xchg rsp, rbp;", 2, 4, 5, 255, 0, "", "", ""},
};

TEST(AsmInstructions, OperandActionsRecordWhatTheEncoderReads)
{
    for (const OperandCase& c : kOperands) {
        SCOPED_TRACE(testing::Message() << c.text << "  target " << c.target);
        RecordingSink sink;
        auto image = AssembleCode(c.text, c.target);
        ASSERT_FALSE(image->IsFailed());
        ASSERT_FALSE(sink.records.empty());
        // A reference into the sink's records, valid for this turn of the loop because the sink
        // lives just as long.
        const CAsmOperandState& ops = sink.records.back().ops;
        EXPECT_EQ(ops.firstReg, c.first);
        EXPECT_EQ(ops.secondReg, c.second);
        EXPECT_EQ(ops.stackIndex, c.stack);
        EXPECT_EQ(ops.immediate, c.immediate);
        // Names are compared by content. An absent name is expected as an empty string, not as a
        // null pointer.
        EXPECT_STREQ(ops.immediateName, c.immediateName);
        EXPECT_STREQ(ops.labelName, c.label);
        EXPECT_STREQ(ops.operand.ToText(), c.operand);
    }
}

// Displacements and element indexes of every length keep their value: up to nine digits,
// which always fit, and the ten digits of the 32-bit range's ends.
TEST(AsmInstructions, DisplacementsOfEveryLengthKeepTheirValue)
{
    const struct {
        const char* text;
        // The displacement in bytes. For buf it is the index times the float size: 123456789*4 =
        // 493827156, which still fits 32 bits, and -2 gives -8.
        int32_t disp;
    } cases[] = {
        {"mov eax, [eax+7];", 7},
        {"mov eax, [eax-123456789];", -123456789},
        {"mov eax, [eax+999999999];", 999999999},
        {"mov eax, [eax+1000000000];", 1000000000},
        {"mov eax, [eax+2147483647];", 2147483647},
        {"mov eax, [eax-2147483648];", -2147483647 - 1},
        {"float buf[8]; movaps xmm0, buf[123456789];", 493827156},
        {"float buf[8]; movaps xmm0, buf[-2];", -8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RecordingSink sink;
        auto image = AssembleCode(c.text, 2);
        ASSERT_FALSE(image->IsFailed());
        ASSERT_FALSE(sink.records.empty());
        // The stored number is compared instead of the printed operand, so a conversion error in
        // ToText can neither cause nor hide a failure here.
        EXPECT_EQ(sink.records.back().ops.operand.disp, c.disp);
    }
}

// An operand printed in the dialect's syntax and parsed again is the same operand.
TEST(AsmInstructions, PrintedOperandsParseBackToThemselves)
{
    // Each text must already be in the form ToText prints, because the second printing is compared
    // with it: "[ebx*4+eax]" would come back as "[eax+ebx*4]" and fail. The "byte" in v[8byte]
    // matters as well, since a bare 8 would be read as an element index and become 32.
    for (const char* text : {"[eax+ecx*4+16]", "[esp]", "[ebp-8]", "[1024]", "v[8byte]",
                             "v[ecx*8-4byte]", "v"}) {
        SCOPED_TRACE(text);
        // One sink serves both assemblies, so back() means the newest record and has to be read
        // after each call.
        RecordingSink sink;
        ASSERT_FALSE(AssembleCode(CString("inc ") + text + ";", 2)->IsFailed());
        // Taken as a copy, because the second assembly adds a record, and a reference into the
        // container might not survive its growth.
        const CAsmOperand first = sink.records.back().ops.operand;
        ASSERT_FALSE(AssembleCode("inc " + first.ToText() + ";", 2)->IsFailed());
        const CAsmOperand again = sink.records.back().ops.operand;
        EXPECT_STREQ(again.ToText(), text);
        // The fields are compared besides the text, so that two different operands which happen to
        // print alike would still be told apart.
        EXPECT_EQ(again.disp, first.disp);
        EXPECT_EQ(again.baseReg, first.baseReg);
        EXPECT_EQ(again.indexReg, first.indexReg);
    }
}

// Two rows share an encoder when their family, bytes and extension are equal.
bool SameEncoder(const AsmInstruction& a, const AsmInstruction& b)
{
    // Mnemonic and form are left out on purpose of the comparison, since aliases differ in just
    // those. The extension has to be part of it: shl and sar by an immediate are both 0xC1 and
    // differ only in 4 against 7. Comparing vectors also compares the number of bytes.
    return a.encoding == b.encoding && a.ext == b.ext &&
           std::vector<int>(a.opcode, a.opcode + a.opcodeLength) ==
               std::vector<int>(b.opcode, b.opcode + b.opcodeLength);
}

// Returns the table's row itself, the first of the mnemonic's rows with that form. A pair that
// names a row the table does not have ends the test with an exception that says which one, so a
// typing error in the list cannot pass as "not shared".
const AsmInstruction& Row(const char* mnemonic, const char* form)
{
    for (const AsmInstruction& row : FindAsmMnemonic(mnemonic)) {
        if (std::string(GetAsmFormName(row.form)) == form)
            return row;
    }
    throw std::runtime_error(std::string("no row ") + mnemonic + " " + form);
}

TEST(AsmInstructions, TableKeepsEachMnemonicTogetherAndSharesEncodersAsAliases)
{
    // Holds each mnemonic from the moment its run of rows begins. For rows add, add, sub, add the
    // third run inserts "add" again, the insertion reports false, and the mnemonic is named as
    // split. The rows must stay together because a lookup returns them as one span.
    std::set<std::string> finished;
    std::string current;
    for (const AsmInstruction& row : GetAsmInstructionTable()) {
        // current starts empty, so the first row opens a run like any other change of mnemonic.
        if (row.mnemonic != current) {
            EXPECT_TRUE(finished.insert(row.mnemonic).second) << row.mnemonic << " split";
            current = row.mnemonic;
        }
        EXPECT_GT(row.opcodeLength, 0);
        // Together with the check above, a row has one to four opcode bytes; the comparisons in
        // this file read exactly that many from the row.
        EXPECT_LE(row.opcodeLength, 4);
        EXPECT_NE(std::string(GetAsmFormName(row.form)), "");
    }
    // Neither word is a mnemonic here, although addps begins with "addp" and cmovpe ends in "pe".
    EXPECT_TRUE(FindAsmMnemonic("addp").empty());
    EXPECT_TRUE(FindAsmMnemonic("jpe").empty());

    const struct {
        const char* m1;
        const char* f1;
        const char* m2;
        const char* f2;
        // False marks pairs that look related but must stay apart: fsub and fsubp on st(i), st(0)
        // differ in the first byte, 0xDC against 0xDE, and shr and sar only in the extension.
        bool shared;
    } pairs[] = {
        {"ja", "ops_label", "jnbe", "ops_label", true},
        {"jae", "ops_imm", "jnc", "ops_imm", true},
        {"cmovp", "ops_r32_rm32", "cmovpe", "ops_r32_rm32", true},
        {"cmovnp", "ops_r32_rm32", "cmovpo", "ops_r32_rm32", true},
        {"sal", "ops_rm32_cl", "shl", "ops_rm32_cl", true},
        {"cmpgtpd", "ops_xmm_xmmm", "cmpnlepd", "ops_xmm_xmmm", true},
        {"movlhps", "ops_xmm_xmm", "movhps", "ops_xmm_m", true},
        {"cmp", "ops_rm32_r32", "cmp", "ops_rmx_rx", true},
        {"mov", "ops_r32_rm32", "mov", "ops_rx_rmx", true},
        {"fdivr", "ops_none", "dfdivrp", "ops_none", true},
        {"fmul", "ops_sti", "dfmul", "ops_st0_sti", true},
        {"fsubr", "ops_sti_st0", "dfsubr", "ops_sti_st0", true},
        {"fsubrp", "ops_sti_st0", "dfsubrp", "ops_sti_st0", true},
        {"fstp", "ops_sti", "dfstp", "ops_sti", true},
        {"fucomip", "ops_sti", "fucomip", "ops_st0_sti", true},
        {"fsub", "ops_sti_st0", "fsubp", "ops_sti_st0", false},
        {"fadd", "ops_m", "dfadd", "ops_m", false},
        {"fcomi", "ops_sti", "fcomip", "ops_sti", false},
        {"shr", "ops_rm32_imm8", "sar", "ops_rm32_imm8", false},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(testing::Message() << p.m1 << " " << p.f1 << " / " << p.m2 << " " << p.f2);
        EXPECT_EQ(SameEncoder(Row(p.m1, p.f1), Row(p.m2, p.f2)), p.shared);
    }
}

} // namespace

// A mnemonic is found as the first word of a longer text, read together with what follows
// it, exactly as alone: never as a longer mnemonic it begins, never by a word it begins.
TEST(AsmInstructions, AMnemonicInLongerTextIsFoundAsTheWholeWord)
{
    // Walks rows, not mnemonics, so a mnemonic with several forms is looked up once for each of
    // them.
    const std::span<const AsmInstruction> table = GetAsmInstructionTable();
    for (const AsmInstruction& row : table) {
        const std::string_view mnemonic(row.mnemonic);
        // The endings cover a word at the very end of the text, one followed by a blank, and
        // characters that continue it. With "ps xmm0,acc;" the mnemonic add stands in the text as
        // addps, and the lookup must still answer for the three characters it was given.
        for (const char* after : {"", " ", " xmm0,acc;", "ps xmm0,acc;", "_x", "0123456789abcdefgh"}) {
            const std::string text = std::string(mnemonic) + after;
            const char* first = text.data();
            const std::span<const AsmInstruction> found =
                FindAsmMnemonicIn(first, first + mnemonic.size(), first + text.size());
            ASSERT_FALSE(found.empty()) << text;
            // Comparing addresses shows that both lookups return the same rows of the table, not
            // equal copies; the size check then makes sure that no form is left out.
            EXPECT_EQ(found.data(), FindAsmMnemonic(mnemonic).data()) << text;
            EXPECT_EQ(found.size(), FindAsmMnemonic(mnemonic).size()) << text;
            // Needed because the two checks above only show that the lookups agree; this one shows
            // that they agree on the right mnemonic.
            EXPECT_EQ(std::string_view(found.front().mnemonic), mnemonic) << text;
        }
    }
    const struct {
        const char* text;
        // The number of characters looked up, not the length of the text: "movaps" with 4 asks for
        // "mova", which must not be found although a full mnemonic stands there. Other rows try an
        // upper-case word, a mnemonic with one letter too many, and words longer than the mnemonic
        // they begin with.
        size_t word;
    } misses[] = {
        {"movap xmm0,acc;", 5},       {"mo", 2},
        {"cmpunordpsx xmm0,acc;", 11}, {"cmpunordps_and_some_more", 24},
        {"MOV eax,1;", 3},            {"movaps", 4},
        {"fld1x", 5},                 {"jmpabcdefghijklmnop", 16},
    };
    for (const auto& miss : misses) {
        const char* first = miss.text;
        const char* last = first + std::string_view(miss.text).size();
        EXPECT_TRUE(FindAsmMnemonicIn(first, first + miss.word, last).empty()) << miss.text;
        // The same word is also looked up alone, so that both lookups have to agree on misses as
        // they do on hits.
        EXPECT_TRUE(FindAsmMnemonic(std::string_view(first, miss.word)).empty()) << miss.text;
    }
}
