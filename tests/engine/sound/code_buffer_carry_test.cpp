// What the code buffer leaves out where one image's code follows another's. Each case
// appends image a and then image b (their x and y in the same slots) and gives the text
// whose own image, appended alone after a, gives exactly the bytes expected: where the
// boundary must stop what is known, b's text itself. Both targets.
#include "codegen/asm/image/CCodeImage.h"
#include "codegen/asm/text/AssembleCode.h"
#include "engine/sound/CodeBuffer.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CMemFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <vector>

namespace {

// The three texts are assembled separately with the same declarations and slots, so the expected
// bytes come from the assembler and not from hand-written opcodes.
struct CarryCase {
    const char* what;
    const char* a;
    const char* b;
    const char* expected; // b's code after a; null: b as written
};

// After "movaps x,xmm0;" both xmm0 and slot x hold the same 16 bytes. A leading "movaps xmm0,x;"
// in b is then redundant and goes, while "movaps xmm1,x;" becomes the register move "movaps
// xmm1,xmm0;". In the case with three loads, y goes to xmm1 from memory, x to xmm0 vanishes and x
// to xmm3 becomes a move from xmm0. An empty expected text means that nothing of b is left. The
// null cases each break one condition: the register, the slot, ebp or the straight path into b.
const CarryCase kCases[] = {
    {"a slot stored at the end is not loaded again", "movaps x,xmm0;", "movaps xmm0,x;addps xmm0,y;",
     "addps xmm0,y;"},
    {"a slot another register holds is moved", "movaps x,xmm0;", "movaps xmm1,x;addps xmm1,y;",
     "movaps xmm1,xmm0;addps xmm1,y;"},
    {"a slot loaded at the end is known too", "movaps xmm2,x;", "movaps xmm2,x;addps xmm2,y;", "addps xmm2,y;"},
    {"each leading load in turn", "movaps x,xmm0;", "movaps xmm1,y;movaps xmm0,x;movaps xmm3,x;",
     "movaps xmm1,y;movaps xmm3,xmm0;"},
    {"a leading load that overwrites the holder", "movaps x,xmm0;", "movaps xmm0,y;movaps xmm1,x;", nullptr},
    {"a leading load of another slot", "movaps x,xmm0;", "movaps xmm0,y;", nullptr},
    {"only leading loads go", "movaps x,xmm0;", "addps xmm1,x;movaps xmm0,x;", nullptr},
    {"a label where b begins", "movaps x,xmm0;", "top:movaps xmm0,x;", nullptr},
    {"a label where a ends", "movaps x,xmm0;done:", "movaps xmm0,x;", nullptr},
    {"a jump target at a's end", "movaps x,xmm0;jz done;movaps xmm0,y;done:", "movaps xmm0,x;", nullptr},
    {"a jump past a's store joins after it", "jz done;movaps xmm0,y;done:movaps x,xmm0;", "movaps xmm0,x;", ""},
    {"a call at the end", "movaps x,xmm0;call eax;", "movaps xmm0,x;", nullptr},
    {"push and pop at the end change no xmm register", "movaps x,xmm0;push eax;pop eax;", "movaps xmm0,x;", ""},
    {"popping the data block register", "movaps x,xmm0;push eax;pop ebp;", "movaps xmm0,x;", nullptr},
    {"an instruction the pass cannot see through", "movaps x,xmm0;rdtsc;", "movaps xmm0,x;", nullptr},
    {"the data block register changed", "movaps x,xmm0;mov ebp,edx;", "movaps xmm0,x;", nullptr},
    {"the register was written after the store", "movaps x,xmm0;addps xmm0,y;", "movaps xmm0,x;", nullptr},
    {"memory was written after the store", "movaps x,xmm0;mov [eax],ecx;", "movaps xmm0,x;", nullptr},
    {"an unaligned store proves no alignment", "movups x,xmm0;", "movaps xmm0,x;", nullptr},
    {"a scalar load is no full load", "movaps x,xmm0;", "movss xmm0,x;", nullptr},
    {"an unaligned leading load stays", "movaps x,xmm0;", "movups xmm0,x;", nullptr},
};

// Found by gtest through argument-dependent lookup, so a failing case is reported by its
// description instead of a dump of pointers.
void PrintTo(const CarryCase& c, std::ostream* os)
{
    *os << c.what;
}

// Put before each text so that x and y are known names; the addresses come later, from
// SetVariableAddress.
const char* const kDeclarations = "float x, y;\r\n";
// Both slots are multiples of 16, as movaps needs, and lie 32 bytes apart, so a 16-byte store to
// one cannot touch the other.
constexpr int kSlotX = 64;
constexpr int kSlotY = 96;

// Assembles the text for the target and fixes its slots. The addresses are set before any bytes
// are read, because they are part of the instructions that tests compare.
std::unique_ptr<CCodeImage> Image(const char* text, int target)
{
    auto image = AssembleCode(CString(kDeclarations) + text, target);
    // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and cannot stand in a
    // function that returns an image.
    EXPECT_FALSE(image->IsFailed()) << text;
    image->SetVariableAddress("x", kSlotX);
    image->SetVariableAddress("y", kSlotY);
    return image;
}

// The bytes of the images' section 1 appended in order.
std::vector<BYTE> Appended(const std::vector<const CCodeImage*>& images)
{
    std::vector<BYTE> code(1024);
    // One buffer and one running length serve the whole list: what is known at the end of an image
    // passes to the next only through them.
    CodeBuffer buffer{code.data(), int(code.size())};
    int length = 0;
    for (const CCodeImage* image : images)
        EXPECT_TRUE(buffer.AppendSection(*image, 1, &length));
    // The vector was sized for the worst case; cutting it to the final length lets callers compare
    // it directly with the wanted bytes.
    code.resize(size_t(length));
    return code;
}

// Copies section 1 as the image itself holds it, with nothing carried in from a neighbour; this is
// the yardstick for what an append may leave out.
std::vector<BYTE> Bytes(const CCodeImage& image)
{
    const BYTE* data = image.GetSectionData(1);
    return std::vector<BYTE>(data, data + image.GetSectionSize(1));
}

class CodeBufferCarry : public ::testing::TestWithParam<CarryCase> {};

TEST_P(CodeBufferCarry, AppendsTheExpectedCode)
{
    const CarryCase& c = GetParam();
    // Runs each case for both targets, since the code for either must lose the same instructions.
    for (int target : {1, 2}) {
        const auto a = Image(c.a, target);
        const auto b = Image(c.b, target);
        const auto expected = Image(c.expected ? c.expected : c.b, target);
        // Image a is expected whole, because it comes first and nothing is known before it. Only
        // b's part can differ from its own bytes.
        std::vector<BYTE> wanted = Bytes(*a);
        const std::vector<BYTE> rest = Bytes(*expected);
        wanted.insert(wanted.end(), rest.begin(), rest.end());
        // Compares the whole byte string, so a load dropped wrongly and one kept wrongly both
        // fail.
        EXPECT_EQ(Appended({a.get(), b.get()}), wanted) << "target " << target;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CodeBufferCarry, ::testing::ValuesIn(kCases));

// Works on one fixed pair: m_store leaves x in xmm0, and m_load begins with a load that this makes
// redundant. A carried append therefore keeps only the addps, and an append without carry equals
// Plain().
class CodeBufferCarryEdges : public ::testing::Test {
protected:
    std::unique_ptr<CCodeImage> m_store = Image("movaps x,xmm0;", 2);
    std::unique_ptr<CCodeImage> m_load = Image("movaps xmm0,x;addps xmm0,y;", 2);

    // The two images joined with nothing left out, the result wherever knowledge must not cross
    // the boundary.
    std::vector<BYTE> Plain() const
    {
        std::vector<BYTE> code = Bytes(*m_store);
        const std::vector<BYTE> rest = Bytes(*m_load);
        code.insert(code.end(), rest.begin(), rest.end());
        return code;
    }
};

TEST_F(CodeBufferCarryEdges, KnowledgeGoesThroughAnEmptySectionAndAChainOfImages)
{
    const auto empty = Image("", 2);
    // Its load of x is redundant after m_store, so only its store is left, and that store keeps x
    // known for m_load.
    const auto pass = Image("movaps xmm0,x;movaps x,xmm0;", 2);
    // The sum holds because loading and storing the same register and slot take the same number of
    // bytes: two stores remain, and the last image counts without its leading load.
    const std::vector<BYTE> code = Appended({m_store.get(), empty.get(), pass.get(), m_load.get()});
    // Only each image's stores remain of the middle one, and the last one's load goes.
    EXPECT_EQ(code.size(), Bytes(*m_store).size() * 2 + Bytes(*m_load).size() - Bytes(*m_store).size());
}

TEST_F(CodeBufferCarryEdges, BytesOfUnknownEffectBetweenEndWhatIsKnown)
{
    std::vector<BYTE> code(256);
    CodeBuffer buffer{code.data(), int(code.size())};
    int length = 0;
    // A nop changes no register, but Append takes bare bytes without a record of their effect, so
    // even this one has to end what is known.
    const BYTE nop = 0x90;
    ASSERT_TRUE(buffer.AppendSection(*m_store, 1, &length));
    ASSERT_TRUE(buffer.Append(&nop, 1, &length));
    ASSERT_TRUE(buffer.AppendSection(*m_load, 1, &length));
    // Both images whole plus the one nop; a carried load would make the length smaller.
    EXPECT_EQ(length, int(Plain().size()) + 1);
}

TEST_F(CodeBufferCarryEdges, AnotherCountOrAForgottenPointCarriesNothing)
{
    std::vector<BYTE> code(256);
    CodeBuffer buffer{code.data(), int(code.size())};
    // Two positions in the same buffer. The second starts at 128, clear of the bytes written from
    // 0, so code appended there does not follow m_store.
    int length = 0, other = 128;
    ASSERT_TRUE(buffer.AppendSection(*m_store, 1, &length));
    // Uses the other count, so xmm0 cannot be assumed to hold x although m_store was the last
    // image appended to this buffer.
    ASSERT_TRUE(buffer.AppendSection(*m_load, 1, &other));
    EXPECT_EQ(other, 128 + int(Bytes(*m_load).size()));
    // Goes back to the first count and makes x known again, so that the next append tests
    // ForgetRegisters alone.
    ASSERT_TRUE(buffer.AppendSection(*m_store, 1, &length));
    buffer.ForgetRegisters();
    const int before = length;
    ASSERT_TRUE(buffer.AppendSection(*m_load, 1, &length));
    EXPECT_EQ(length - before, int(Bytes(*m_load).size()));
}

TEST_F(CodeBufferCarryEdges, AnImageReadFromAFileIsAppendedAsItStands)
{
    CMemFile stored;
    {
        // The inner scope ends the archive before the file's memory is detached, so nothing is
        // left unwritten.
        CArchive out(&stored, CArchive::store);
        m_load->Save(out);
        out.Close();
    }
    // Read before Detach, which hands the memory over and leaves the file without it. The caller
    // then owns that memory and releases it with free.
    const ULONGLONG size = stored.GetLength();
    BYTE* bytes = stored.Detach();
    std::vector<BYTE> copy(bytes, bytes + size);
    std::free(bytes);
    // Attached to copy's memory without owning it, so copy has to outlive the file.
    CMemFile file(copy.data(), UINT(copy.size()));
    CCodeImage loaded;
    {
        CArchive in(&file, CArchive::load);
        loaded.Load(in, kCodeImageFileVersion);
    }
    // The addresses are set again so that the bytes can equal m_load's; the next check shows that
    // they do, so a different append comes from the missing records.
    loaded.SetVariableAddress("x", kSlotX);
    loaded.SetVariableAddress("y", kSlotY);
    ASSERT_EQ(Bytes(loaded), Bytes(*m_load));
    // Without edge records nothing is known about which leading loads may go, so the image is
    // appended whole even after m_store.
    EXPECT_FALSE(loaded.GetEdges(1).recorded);
    EXPECT_EQ(Appended({m_store.get(), &loaded}), Plain());
    // A copy keeps the records.
    EXPECT_LT(Appended({m_store.get(), m_load->Clone().get()}).size(), Plain().size());
}

TEST_F(CodeBufferCarryEdges, SwitchedOffOrWithoutRegisterReuseEveryImageStaysWhole)
{
    // A process-wide switch. The check before it is put back is an EXPECT, which does not leave
    // the test, so later tests get the old setting even if it fails.
    const bool previous = SetCodeRegisterCarry(false);
    EXPECT_EQ(Appended({m_store.get(), m_load.get()}), Plain());
    SetCodeRegisterCarry(previous);
    EXPECT_TRUE(previous) << "on by default";
    const bool reuse = SetAsmRegisterReuse(false);
    // Register reuse matters while the image is assembled: the switch is back before the append,
    // yet the image still has no edge records and stays whole.
    const auto plainLoad = Image("movaps xmm0,x;addps xmm0,y;", 2);
    SetAsmRegisterReuse(reuse);
    EXPECT_FALSE(plainLoad->GetEdges(1).recorded);
    EXPECT_EQ(Appended({m_store.get(), plainLoad.get()}), Plain());
}

TEST_F(CodeBufferCarryEdges, AnAppendThatDoesNotFitWritesNothing)
{
    // Two bytes of room behind m_store are too few for m_load even without its leading load, since
    // an addps with a memory operand is longer than that. The 0xCC filler shows whether a refused
    // append wrote anything.
    std::vector<BYTE> code(Bytes(*m_store).size() + 2, 0xCC);
    CodeBuffer buffer{code.data(), int(code.size())};
    int length = 0;
    ASSERT_TRUE(buffer.AppendSection(*m_store, 1, &length));
    const int before = length;
    EXPECT_FALSE(buffer.AppendSection(*m_load, 1, &length));
    EXPECT_TRUE(buffer.overflow);
    // A refused append leaves the count alone, so it still marks the end of complete code.
    EXPECT_EQ(length, before);
    EXPECT_EQ(code[size_t(before)], 0xCC);
}

// Three images in a row: what a holds at its end, and what m holds at its own, reach b
// through m where m's every effect is known and leaves them be.
struct ThroughCase {
    const char* what;
    const char* m;
    const char* b;
    const char* expected; // b's code after a and m; null: b as written
};

// Image a stores xmm3 and not xmm0, so a carried load turns into the move in kMovedX instead of
// vanishing, and the texts for m are free to use xmm0 to xmm2.
const char* const kLoadX = "movaps xmm0,x;addps xmm0,y;";
const char* const kMovedX = "movaps xmm0,xmm3;addps xmm0,y;";

// Slot x covers bytes 64 to 79 and w starts at 80, so a store to w leaves x known while one to
// x[3] does not. A write through eax could land anywhere and ends it; a read through an index
// cannot change memory. In the jump case that clears xmm3 only one of two paths keeps the
// register, which is not enough. The last entries concern z, which m itself loads or stores.
const ThroughCase kThroughCases[] = {
    {"other registers and slots written", "movaps xmm1,y;addps xmm1,y;movaps z,xmm1;", kLoadX, kMovedX},
    {"a jump over code of its own", "cmp eax,0;jnz over;movaps xmm1,y;movaps z,xmm1;over:", kLoadX, kMovedX},
    {"the register written on one path", "cmp eax,0;jnz over;xorps xmm3,xmm3;over:", kLoadX, nullptr},
    {"a store over the slot", "movups x,xmm1;", kLoadX, nullptr},
    {"a scalar store into the slot", "movss x[3],xmm1;", kLoadX, nullptr},
    {"a store just past the slot", "movaps w,xmm1;", kLoadX, kMovedX},
    {"a write through another register", "mov [eax],ecx;", kLoadX, nullptr},
    {"a read through an index", "movss xmm1,[ecx+eax*4];", kLoadX, kMovedX},
    {"general registers and the stack", "push ecx;movd eax,xmm1;mov ecx,eax;pop ecx;", kLoadX, kMovedX},
    {"the data block register changed", "mov ebp,edx;", kLoadX, nullptr},
    {"a call", "call eax;", kLoadX, nullptr},
    {"an x87 store", "fstp z;", kLoadX, nullptr},
    {"a slot m stored and wrote no more", "movaps xmm1,y;movaps z,xmm1;movaps w,xmm2;", "movaps xmm0,z;",
     "movaps xmm0,xmm1;"},
    {"a slot m loaded, copied between registers", "movaps xmm1,z;movaps xmm5,xmm1;xorps xmm1,xmm1;",
     "movaps xmm0,z;", "movaps xmm0,xmm5;"},
    {"a slot m stored and then overwrote", "movaps xmm1,y;movaps z,xmm1;movups z,xmm2;", "movaps xmm0,z;",
     nullptr},
    {"a slot m stored before a label", "movaps xmm1,y;movaps z,xmm1;over:", "movaps xmm0,z;", nullptr},
};

void PrintTo(const ThroughCase& c, std::ostream* os)
{
    *os << c.what;
}

class CodeBufferCarryThrough : public ::testing::TestWithParam<ThroughCase> {};

TEST_P(CodeBufferCarryThrough, AppendsTheExpectedCode)
{
    const ThroughCase& c = GetParam();
    for (int target : {1, 2}) {
        // Differs from Image() in declaring z and w as well. The slots are x 64, w 80, y 96 and z
        // 128, each 16 bytes long with no overlap.
        const auto image = [&](const char* text) {
            auto made = AssembleCode(CString("float x, y, z, w;\r\n") + text, target);
            EXPECT_FALSE(made->IsFailed()) << text;
            made->SetVariableAddress("x", kSlotX);
            made->SetVariableAddress("y", kSlotY);
            made->SetVariableAddress("z", 128);
            made->SetVariableAddress("w", kSlotX + 16);
            return made;
        };
        // The one fact handed to m: xmm3 and x hold the same value.
        const auto a = image("movaps x,xmm3;");
        const auto m = image(c.m);
        const auto b = image(c.b);
        const auto expected = image(c.expected ? c.expected : c.b);
        std::vector<BYTE> wanted = Bytes(*a);
        // Image m is expected whole in every case, so a difference in its part means that the
        // carry removed or changed something of m itself.
        for (const CCodeImage* part : {m.get(), expected.get()}) {
            const std::vector<BYTE> bytes = Bytes(*part);
            wanted.insert(wanted.end(), bytes.begin(), bytes.end());
        }
        EXPECT_EQ(Appended({a.get(), m.get(), b.get()}), wanted) << "target " << target;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CodeBufferCarryThrough, ::testing::ValuesIn(kThroughCases));

// Connectors that no declaration names (in0, out0 of a built-in component's text) become
// variables only when first used; their slots are carried like declared ones. Image b's
// in0 is a's out0, as when one component feeds the next.
TEST(CodeBufferCarryConnectors, AConnectorSlotIsCarriedLikeADeclaredOne)
{
    // The address that joins the images: out0 of a and in0 of b. The remaining connectors lie at
    // 160, 192 and 224, so no other slot coincides with it.
    constexpr int kHandOver = 128;
    constexpr int kOther = 160;
    struct Case {
        const char* b;
        const char* expected;
    };
    // Image a ends with its result in xmm0 and in the shared slot. Loading in0 into xmm0 is
    // dropped, and loading it into xmm1 becomes a move. In the third case in1 overwrites xmm0
    // first, and in0 is only an operand of addps, not a load, so b stays as written.
    const Case cases[] = {
        {"movaps xmm0,in0;addps xmm0,in1;movaps out0,xmm0;", "addps xmm0,in1;movaps out0,xmm0;"},
        {"movaps xmm1,in0;addps xmm1,in1;movaps out0,xmm1;", "movaps xmm1,xmm0;addps xmm1,in1;movaps out0,xmm1;"},
        {"movaps xmm0,in1;addps xmm0,in0;movaps out0,xmm0;", nullptr},
    };
    for (int target : {1, 2}) {
        // The text carries no declarations. Both in0 and out0 are parameters because a and b give
        // these same names different addresses.
        const auto connectors = [&](const char* text, int in0, int out0) {
            auto image = AssembleCode(CString(text), target);
            EXPECT_FALSE(image->IsFailed()) << text;
            image->SetVariableAddress("in0", in0);
            image->SetVariableAddress("in1", kOther);
            image->SetVariableAddress("out0", out0);
            return image;
        };
        const auto a = connectors("movaps xmm0,in0;mulps xmm0,in1;movaps out0,xmm0;", kOther + 32, kHandOver);
        for (const Case& c : cases) {
            // Names the text and target in a failure, as this is a plain loop and not a
            // parameterised test.
            SCOPED_TRACE(testing::Message() << c.b << " target " << target);
            const auto b = connectors(c.b, kHandOver, kOther + 64);
            const auto expected = connectors(c.expected ? c.expected : c.b, kHandOver, kOther + 64);
            std::vector<BYTE> wanted = Bytes(*a);
            const std::vector<BYTE> rest = Bytes(*expected);
            wanted.insert(wanted.end(), rest.begin(), rest.end());
            EXPECT_EQ(Appended({a.get(), b.get()}), wanted);
        }
    }
}

} // namespace
