// Whether the machine code of a stored image carries nothing from one sample to the next:
// assembled texts, stored and read back as a product holds them, that the decision must
// take as carrying nothing (lane-wise code on inputs, locals written first and constants)
// and every form it must refuse.
#include "codegen/asm/image/StoredCodeCarry.h"
#include "tests/codegen/asm/text/AsmTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct CarryCase {
    const char* what;
    const char* text;
};

std::ostream& operator<<(std::ostream& out, const CarryCase& c)
{
    return out << c.what;
}

// The text assembled, stored and loaded again, as a product's image is.
bool StoredCarriesNothing(const std::string& body)
{
    const std::string text = "streamin a; streamout o; " + body;
    std::unique_ptr<CCodeImage> assembled = AssembleCode(text.c_str(), kAsmBuildTarget);
    EXPECT_TRUE(assembled && !assembled->IsFailed()) << text;
    if (!assembled || assembled->IsFailed())
        return false;
    const std::vector<BYTE> bytes = StoreToBytes([&](CArchive& ar) { assembled->Save(ar); });
    CCodeImage loaded;
    LoadArchive in(bytes);
    loaded.Load(in.ar(), kCodeImageFileVersion);
    EXPECT_FALSE(loaded.IsFailed());
    return StoredCodeCarriesNothing(loaded);
}

const CarryCase kCarriesNothing[] = {
    {"no code", ""},
    {"out = in", "movaps xmm0,a; movaps o,xmm0;"},
    {"a constant the same in every lane", "float g = 0.5; movaps xmm0,a; mulps xmm0,g; addps xmm0,a; movaps o,xmm0;"},
    {"a local written first", "float t; movaps xmm1,a; movaps t,xmm1; movaps xmm0,t; movaps o,xmm0;"},
    {"a register cleared from itself", "xorps xmm2,xmm2; movaps xmm0,a; maxps xmm0,xmm2; movaps o,xmm0;"},
    {"integer lanes", "int k = 3; movaps xmm0,a; paddd xmm0,k; pcmpeqd xmm1,xmm1; pand xmm0,xmm1; cvtps2dq xmm2,xmm0; movaps o,xmm0;"},
    {"a compare and a mask", "float g = 0.5; movaps xmm0,a; cmpltps xmm0,g; andps xmm0,a; movaps o,xmm0;"},
    {"moves between registers", "movaps xmm0,a; movaps xmm3,xmm0; sqrtps xmm4,xmm3; movaps o,xmm4;"},
};

const CarryCase kCarries[] = {
    {"state read before written", "float x; movaps xmm0,x; addps xmm0,a; movaps x,xmm0; movaps o,xmm0;"},
    {"an output read before written", "movaps xmm0,o; addps xmm0,a; movaps o,xmm0;"},
    {"a constant other in each lane", "float g = {1,2,3,4}; movaps xmm0,a; mulps xmm0,g; movaps o,xmm0;"},
    {"a write to an input", "movaps xmm0,a; movaps a,xmm0; movaps o,xmm0;"},
    {"a register read before written", "addps xmm0,a; movaps o,xmm0;"},
    {"a register moved before written", "movaps xmm0,xmm5; movaps o,xmm0;"},
    {"a shuffle", "movaps xmm0,a; shufps xmm0,xmm0,0; movaps o,xmm0;"},
    {"an unpack", "movaps xmm0,a; unpcklps xmm0,xmm0; movaps o,xmm0;"},
    {"a scalar store", "movaps xmm0,a; movaps o,xmm0; movss o,xmm0;"},
    {"a scalar load", "movss xmm0,a; movaps o,xmm0;"},
    {"double lanes", "double d = 0.5; movaps xmm0,a; addpd xmm0,d; movaps o,xmm0;"},
    {"a jump", "movaps xmm0,a; jmp done; done: movaps o,xmm0;"},
    {"a general register", "mov eax,1; movaps xmm0,a; movaps o,xmm0;"},
    {"the stack", "push eax; pop eax; movaps xmm0,a; movaps o,xmm0;"},
    {"an instruction outside SSE", "rdtsc; movaps xmm0,a; movaps o,xmm0;"},
    {"a short displacement with no variable", "movaps xmm0,[ebp+16]; movaps o,xmm0;"},
    {"another base register", "movaps xmm0,[eax]; movaps o,xmm0;"},
    {"an indexed address", "mov eax,0; movaps xmm0,[ebp+eax]; movaps o,xmm0;"},
    {"x87 on a variable", "float t; movaps xmm0,a; movaps t,xmm0; fld t[0]; fstp t[1]; movaps xmm0,t; movaps o,xmm0;"},
    {"an array element", "float t[4]; movaps xmm0,a; movaps t,xmm0; movaps o,xmm0;"},
    {"a predefined constant, declared nowhere", "movaps xmm0,a; mulps xmm0,_PI; movaps o,xmm0;"},
    {"init code", "stage0; movaps xmm0,a; movaps o,xmm0;"},
    {"code of another stage", "stage3; movaps xmm0,a; movaps o,xmm0;"},
};

class StoredCodeFeedForward : public ::testing::TestWithParam<CarryCase> {};
class StoredCodeCarries : public ::testing::TestWithParam<CarryCase> {};

TEST_P(StoredCodeFeedForward, IsShownFromTheMachineCode)
{
    EXPECT_TRUE(StoredCarriesNothing(GetParam().text));
}

TEST_P(StoredCodeCarries, IsNeverTakenAsCarryingNothing)
{
    EXPECT_FALSE(StoredCarriesNothing(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Texts, StoredCodeFeedForward, ::testing::ValuesIn(kCarriesNothing));
INSTANTIATE_TEST_SUITE_P(Texts, StoredCodeCarries, ::testing::ValuesIn(kCarries));

// A failed image proves nothing, whatever its code.
TEST(StoredCodeCarry, AFailedImageCarries)
{
    std::unique_ptr<CCodeImage> image = AssembleCode("streamin a; streamout o; movaps xmm0,a; movaps o,xmm0;",
                                                     kAsmBuildTarget);
    ASSERT_TRUE(StoredCodeCarriesNothing(*image));
    image->SetFailed(true);
    EXPECT_FALSE(StoredCodeCarriesNothing(*image));
}

} // namespace
