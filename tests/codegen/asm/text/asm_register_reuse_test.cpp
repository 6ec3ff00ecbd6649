// Where the assembler takes a value from a register instead of reloading it, and where it
// must not. Each case gives a text and the text whose plain assembly (register reuse
// off) is exactly the code the first must assemble to with register reuse on; where
// nothing may change, the two are the same text. Both targets.
#include "codegen/asm/text/AssembleCode.h"
#include "codegen/asm/image/CCodeImage.h"
#include "codegen/asm/text/SnippetCache.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct ReuseCase {
    const char* what;
    const char* text;
    const char* same; // assembled without reuse, the code expected
};

const char* const kDeclarations = "float x, y;\r\n";

const ReuseCase kCases[] = {
    {"a reload of what was just stored goes", "movaps x,xmm0;movaps xmm0,x;", "movaps x,xmm0;"},
    {"a load into another register becomes a move", "movaps x,xmm0;movaps xmm1,x;",
     "movaps x,xmm0;movaps xmm1,xmm0;"},
    {"an operation reads the register", "movaps x,xmm0;addps xmm1,x;mulps xmm2,x;",
     "movaps x,xmm0;addps xmm1,xmm0;mulps xmm2,xmm0;"},
    {"an aligned load is known too", "movaps xmm2,x;mulps xmm1,x;cmpltps xmm3,x;",
     "movaps xmm2,x;mulps xmm1,xmm2;cmpltps xmm3,xmm2;"},
    {"an unaligned load of a known slot becomes a move", "movaps x,xmm0;movups xmm1,x;",
     "movaps x,xmm0;movups xmm1,xmm0;"},
    {"a copy holds the slot after the first register changes",
     "movaps x,xmm0;movaps xmm3,xmm0;addps xmm0,y;movaps xmm1,x;",
     "movaps x,xmm0;movaps xmm3,xmm0;addps xmm0,y;movaps xmm1,xmm3;"},
    {"comments and blank lines are no barrier", "movaps x,xmm0;\r\n// next\r\n\r\nmovaps xmm0,x;",
     "movaps x,xmm0;"},
    {"x87 stack operations leave the registers alone", "movaps x,xmm0;fxch st(1);movaps xmm0,x;",
     "movaps x,xmm0;fxch st(1);"},
    {"a label may be reached with other values", "movaps x,xmm0;here:movaps xmm0,x;", nullptr},
    {"a jump leaves straight-line code", "movaps x,xmm0;jz skip;movaps xmm0,x;skip:", nullptr},
    {"push and pop", "movaps x,xmm0;push eax;movaps xmm0,x;pop eax;", nullptr},
    {"the register was written", "movaps x,xmm0;addps xmm0,y;movaps xmm1,x;", nullptr},
    {"the register was loaded from elsewhere", "movaps x,xmm0;movd xmm0,eax;movaps xmm1,x;",
     nullptr},
    {"memory was written through a register", "movaps x,xmm0;mov [eax],ecx;movaps xmm1,x;",
     nullptr},
    {"part of the slot was written", "movaps x,xmm0;mov x[1],ecx;movaps xmm1,x;", nullptr},
    {"another slot was stored", "movaps x,xmm0;movaps y,xmm2;movaps xmm1,x;",
     "movaps x,xmm0;movaps y,xmm2;movaps xmm1,x;"},
    {"an x87 store writes memory", "movaps x,xmm0;fstp y;movaps xmm1,x;", nullptr},
    {"the data block register changed", "movaps x,xmm0;mov ebp,edx;movaps xmm0,x;", nullptr},
    {"a new stage continues other code", "movaps x,xmm0;stage1;movaps xmm0,x;", nullptr},
    {"a scalar load clears the upper lanes", "movaps x,xmm0;movss xmm1,x;movsd xmm2,x;", nullptr},
    {"a scalar store holds one lane", "movss x,xmm0;movaps xmm0,x;", nullptr},
    {"an unaligned store may not be read aligned", "movups x,xmm0;addps xmm1,x;", nullptr},
    {"another element of the slot", "movaps x,xmm0;movaps xmm0,x[4];", nullptr},
    {"an indexed slot", "movaps [ebp+eax*4+16],xmm0;movaps xmm0,[ebp+eax*4+16];", nullptr},
    {"a slot through another base register", "movaps [eax+16],xmm0;movaps xmm0,[eax+16];",
     nullptr},
};

void PrintTo(const ReuseCase& c, std::ostream* os)
{
    *os << c.what;
}

std::vector<BYTE> Code(const CString& text, int target, bool reuse)
{
    const bool previous = SetAsmRegisterReuse(reuse);
    const auto image = AssembleCode(text, target);
    SetAsmRegisterReuse(previous);
    EXPECT_FALSE(image->IsFailed()) << text;
    std::vector<BYTE> bytes;
    for (int section = 0; section < kCodeImageSectionCount; ++section) {
        const BYTE* data = image->GetSectionData(section);
        bytes.insert(bytes.end(), data, data + image->GetSectionSize(section));
        bytes.push_back(0xFF); // where a section ends
    }
    return bytes;
}

class AsmRegisterReuse : public ::testing::TestWithParam<ReuseCase> {};

TEST_P(AsmRegisterReuse, AssemblesToTheExpectedCode)
{
    const ReuseCase& c = GetParam();
    for (int target : {1, 2}) {
        const CString text = CString(kDeclarations) + c.text;
        const CString same = c.same ? CString(kDeclarations) + c.same : text;
        EXPECT_EQ(Code(text, target, true), Code(same, target, false))
            << "target " << target;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AsmRegisterReuse, ::testing::ValuesIn(kCases));

TEST(AsmRegisterReuseSwitch, OffAssemblesEveryInstructionAsWritten)
{
    const CString text = CString(kDeclarations) + "movaps x,xmm0;movaps xmm0,x;";
    EXPECT_GT(Code(text, 2, false).size(), Code(text, 2, true).size());
    EXPECT_TRUE(SetAsmRegisterReuse(true)) << "on by default";
}


// The engine's own snippets are joined to other code, so each must run exactly as
// written: none holds a reload the pass could take away.
TEST(AsmRegisterReuseSwitch, LeavesEveryBuiltInSnippetAsItIs)
{
    int snippets = 0;
    for (int id = 0; id < 64; ++id) {
        const CString text = GetBuiltInSnippetText(id);
        if (text.IsEmpty())
            continue;
        ++snippets;
        for (int target : {1, 2})
            EXPECT_EQ(Code(text, target, true), Code(text, target, false)) << "snippet " << id;
    }
    EXPECT_GT(snippets, 20);
}

} // namespace
