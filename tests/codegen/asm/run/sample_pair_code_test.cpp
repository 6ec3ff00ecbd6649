// The body of a pair pass: each instruction of four-sample code twice, the early group's
// copy first (registers eight up, the slots the body writes in its own copy of the data
// block at r9), and the code it cannot see through left unpaired.
#include "codegen/asm/run/CompiledCodeCall.h"
#include "codegen/asm/run/SamplePairCode.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#if defined(__x86_64__)
namespace {

using Bytes = std::vector<BYTE>;

SamplePairPiece Code(const Bytes& bytes)
{
    return {bytes.data(), int(bytes.size()), false, {}};
}

struct PairCase {
    const char* what;
    Bytes code;
    bool pairs;
    Bytes body; // where it pairs
};

std::ostream& operator<<(std::ostream& out, const PairCase& c)
{
    return out << c.what;
}

const PairCase kCases[] = {
    {"a product with a constant, which both groups share",
     {0x0F, 0x59, 0x85, 0x20, 0x31, 0x00, 0x00},
     true,
     {0x44, 0x0F, 0x59, 0x85, 0x20, 0x31, 0x00, 0x00, 0x0F, 0x59, 0x85, 0x20, 0x31, 0x00, 0x00}},
    {"a store, in the early group's copy",
     {0x0F, 0x29, 0x85, 0x10, 0x31, 0x00, 0x00},
     true,
     {0x45, 0x0F, 0x29, 0x81, 0x10, 0x31, 0x00, 0x00, 0x0F, 0x29, 0x85, 0x10, 0x31, 0x00, 0x00}},
    {"registers alone", {0x0F, 0x58, 0xCA}, true, {0x45, 0x0F, 0x58, 0xCA, 0x0F, 0x58, 0xCA}},
    {"a scalar load with its prefix and a short displacement",
     {0xF3, 0x0F, 0x10, 0x45, 0x08},
     true,
     {0xF3, 0x44, 0x0F, 0x10, 0x45, 0x08, 0xF3, 0x0F, 0x10, 0x45, 0x08}},
    {"a compare with its immediate",
     {0x0F, 0xC2, 0x45, 0x10, 0x01},
     true,
     {0x44, 0x0F, 0xC2, 0x45, 0x10, 0x01, 0x0F, 0xC2, 0x45, 0x10, 0x01}},
    {"a general register", {0x48, 0xB8, 1, 2, 3, 4, 5, 6, 7, 8}, false, {}},
    {"a jump", {0xE9, 0x00, 0x00, 0x00, 0x00}, false, {}},
    {"an integer into a float", {0xF3, 0x0F, 0x2A, 0xC1}, false, {}},
    {"an indexed address", {0x0F, 0x28, 0x04, 0x2A}, false, {}},
    {"an address in another register", {0x0F, 0x28, 0x00}, false, {}},
    {"an address relative to the instruction", {0x0F, 0x28, 0x05, 0x10, 0x00, 0x00, 0x00}, false, {}},
    {"a REX prefix already there", {0x44, 0x0F, 0x28, 0xC0}, false, {}},
    {"a mask of the signs into a general register", {0x0F, 0x50, 0xC0}, false, {}},
    {"an instruction cut short", {0x0F, 0x59, 0x85, 0x20, 0x31}, false, {}},
};

class PairedInstruction : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairedInstruction, IsWrittenTwiceOrLeftUnpaired)
{
    const PairCase& c = GetParam();
    const SamplePairPiece pieces[] = {Code(c.code)};
    SamplePairBody body;
    ASSERT_EQ(WriteSamplePairBody(pieces, body), c.pairs);
    if (c.pairs) {
        EXPECT_EQ(body.code, c.body);
    }
}

INSTANTIATE_TEST_SUITE_P(Instructions, PairedInstruction, ::testing::ValuesIn(kCases));

// A slot the body writes anywhere is the early group's own at every use, a slot it only
// reads is shared, and a read that is partly of each cannot be paired.
TEST(SamplePairBody, TakesWrittenSlotsFromTheCopyAndSharesTheRest)
{
    const Bytes code = {
        0x0F, 0x28, 0x45, 0x40,       // movaps xmm0,[rbp+64]: written below
        0x0F, 0x59, 0x45, 0x50,       // mulps xmm0,[rbp+80]: only read
        0x0F, 0x29, 0x45, 0x40,       // movaps [rbp+64],xmm0
        0xF3, 0x0F, 0x11, 0x45, 0x60, // movss [rbp+96],xmm0: four bytes written
    };
    SamplePairBody body;
    const SamplePairPiece pieces[] = {Code(code)};
    ASSERT_TRUE(WriteSamplePairBody(pieces, body));
    const Bytes expected = {0x45, 0x0F, 0x28, 0x41, 0x40, 0x0F, 0x28, 0x45, 0x40,
                            0x44, 0x0F, 0x59, 0x45, 0x50, 0x0F, 0x59, 0x45, 0x50,
                            0x45, 0x0F, 0x29, 0x41, 0x40, 0x0F, 0x29, 0x45, 0x40,
                            0xF3, 0x45, 0x0F, 0x11, 0x41, 0x60, 0xF3, 0x0F, 0x11, 0x45, 0x60};
    EXPECT_EQ(body.code, expected);
    EXPECT_EQ(body.written, (std::vector<DataRange>{{64, 16}, {96, 4}}));
    EXPECT_TRUE(body.seeded.empty());

    Bytes halfRead = code;
    const Bytes load = {0x0F, 0x28, 0x45, 0x60}; // movaps xmm0,[rbp+96]: 4 of its 16 written
    halfRead.insert(halfRead.end(), load.begin(), load.end());
    const SamplePairPiece half[] = {Code(halfRead)};
    EXPECT_FALSE(WriteSamplePairBody(half, body));
}

// A piece run whole: once with rbp on the early group's copy, then on the data block; the
// slots it writes are the early group's own and are seeded before a run. A whole piece
// that does not say what it writes cannot be paired.
TEST(SamplePairBody, RunsAWholePieceOnceAGroup)
{
    const Bytes loop = {0xFF, 0xCE, 0x7C, 0xFC}; // dec esi; jl back: never decoded
    const Bytes read = {0x0F, 0x28, 0x45, 0x10};  // movaps xmm0,[rbp+16]
    SamplePairPiece whole{loop.data(), int(loop.size()), true, {{16, 16}, {48, 16}}};
    const SamplePairPiece pieces[] = {whole, Code(read)};
    SamplePairBody body;
    ASSERT_TRUE(WriteSamplePairBody(pieces, body));
    Bytes expected(SamplePairEarlyBase, SamplePairEarlyBaseEnd);
    expected.insert(expected.end(), loop.begin(), loop.end());
    expected.insert(expected.end(), SamplePairLateBase, SamplePairLateBaseEnd);
    expected.insert(expected.end(), loop.begin(), loop.end());
    const Bytes readTwice = {0x45, 0x0F, 0x28, 0x41, 0x10, 0x0F, 0x28, 0x45, 0x10};
    expected.insert(expected.end(), readTwice.begin(), readTwice.end());
    EXPECT_EQ(body.code, expected);
    EXPECT_EQ(body.seeded, (std::vector<DataRange>{{16, 16}, {48, 16}}));
    EXPECT_EQ(body.written, body.seeded);

    whole.writes.clear();
    const SamplePairPiece unsaid[] = {whole, Code(read)};
    EXPECT_FALSE(WriteSamplePairBody(unsaid, body));
}

} // namespace
#endif
