// The assembling driver: stages and sections, the label pass, the target filter,
// failures and their report, declarations into variables and connector records, and
// nested parses from inside an instruction.
#include "AsmTestSupport.h"

#include "catalogue/types/ConnectorType.h"
#include "codegen/asm/image/CVarArray.h"
#include "codegen/asm/image/CVarMemRef.h"
#include "codegen/asm/image/CVarScalar.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

// Widening the bytes to int lets a section be compared with a plain list of hex literals and
// printed as numbers on failure.
std::vector<int> Bytes(const CCodeImage& image, int section)
{
    const BYTE* data = image.GetSectionData(section);
    return std::vector<int>(data, data + image.GetSectionSize(section));
}

// Reads the four-byte distance field of a jump. It is copied because the field can lie at an odd
// offset; the caller must know that four bytes exist there, as nothing is checked.
int32_t Rel32At(const CCodeImage& image, int section, int offset)
{
    int32_t value;
    std::memcpy(&value, image.GetSectionData(section) + offset, 4);
    return value;
}

TEST(AsmDriver, StagesSelectSectionsAndCodeStartsInSectionOne)
{
    RecordingSink sink;
    // Stage numbers are not section numbers. Stage 0 and stage 3 map to sections 0 and 3, but
    // stage 1 writes to section 2 and stage 2 to section 1, which is also where code before the
    // first directive goes. That is why section 1 ends up with both ret instructions, the second
    // appended to the first.
    auto image = AssembleCode("ret; stage0; cdq; stage 1 ; rdtsc; stage3; fld1; stage2; ret;", 2);
    ASSERT_FALSE(image->IsFailed());
    EXPECT_EQ(Bytes(*image, 0), (std::vector<int>{0x99}));
    EXPECT_EQ(Bytes(*image, 1), (std::vector<int>{0xC3, 0xC3}));
    EXPECT_EQ(Bytes(*image, 2), (std::vector<int>{0x0F, 0x31}));
    EXPECT_EQ(Bytes(*image, 3), (std::vector<int>{0xD9, 0xE8}));
    EXPECT_EQ(image->GetTargetMask(), 2);
}

TEST(AsmDriver, LabelPassPatchesForwardAndBackwardJumpsPerSection)
{
    RecordingSink sink;
    // section 1: E9 [1..4] 99 | fwd=6: C3 | back=7: E9 [8..11]; section 0: its own "fwd".
    auto image = AssembleCode("jmp fwd; cdq; fwd: ret; back: fwd: jmp back;"
                              "stage0; ret; fwd: jne fwd;",
                              1);
    ASSERT_FALSE(image->IsFailed());
    // A distance counts from the end of its four-byte field, hence label - field - 4. Here that is
    // 6 - 1 - 4 = 1, which skips the cdq. The name fwd is defined again at 7, so a result of 2
    // would mean that the later definition had won.
    EXPECT_EQ(Rel32At(*image, 1, 1), 6 - 1 - 4);
    // The jump goes back to its own first byte: 7 - 8 - 4 = -5, the length of the instruction.
    EXPECT_EQ(Rel32At(*image, 1, 8), 7 - 8 - 4);
    // Section 0: C3, label at 1, 0F 85 then the placeholder at 3.
    EXPECT_EQ(Rel32At(*image, 0, 3), 1 - 3 - 4);
}

TEST(AsmDriver, UndefinedLabelFailsTheImageNamingTheLabel)
{
    DebugLogCapture log;
    RecordingSink sink;
    int position = 0;
    // The label here exists, but in section 0, while stage2 puts the jump into section 1. Labels
    // are looked up within their own section, so the jump finds none.
    auto image = AssembleCode("stage0; here: ret; stage2; cdq; jmp here;", 2, &position);
    EXPECT_TRUE(image->IsFailed());
    // The failure empties every section, also section 0, whose own code had no error.
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(image->GetSectionSize(n), 0);
    // The position is that of the label's name in the jump, not of the statement, which begins at
    // 32.
    EXPECT_EQ(position, 36);
    EXPECT_EQ(log.Text(), "ASM Code Error: undefined label here\r\n");
}

TEST(AsmDriver, ParseErrorReportsTheRestOfTheTextAndEmptiesTheImage)
{
    // Positions point at the first character that could not be read, after skipped white space: in
    // the first text the line break is at 13, two spaces follow, and rte begins at 16. An unclosed
    // comment is not skipped as a gap, so it is itself the error. A second declaration of a name
    // fails at the start of its statement.
    const struct {
        const char* text;
        int position;
        const char* message;
    } cases[] = {
        {"float a; ret;\n  rte; cdq;", 16, "ASM Code Error near: rte; cdq;\r\n"},
        {"ret; /* open", 5, "ASM Code Error near: /* open\r\n"},
        {"streamin x; streamin x;", 12, "ASM Code Error near: streamin x;\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DebugLogCapture log;
        RecordingSink sink;
        int position = 0;
        auto image = AssembleCode(c.text, 2, &position);
        EXPECT_TRUE(image->IsFailed());
        // Variables and inputs declared before the error are dropped along with the code, so a
        // failed image shows nothing of the part that was read.
        EXPECT_EQ(image->GetVariableCount(), 0);
        EXPECT_TRUE(image->GetInputs().empty());
        EXPECT_EQ(image->GetSectionSize(1), 0);
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(log.Text(), c.message);
    }
    // Starting from 0 shows that success writes -1 rather than leaving the position alone. A text
    // of nothing but a comment is a valid, empty program.
    int position = 0;
    auto good = AssembleCode("  // nothing\n", 2, &position);
    EXPECT_FALSE(good->IsFailed());
    EXPECT_EQ(position, -1);
}

TEST(AsmDriver, TargetFilterSkipsStatementsButNotDeclarations)
{
    RecordingSink sink;
    // The cdq falls under x86_32 and is dropped for target 2, while v, declared under the same
    // directive, stays. The x86 directive opens the code to both targets again, so ret and rdtsc
    // are encoded.
    auto image = AssembleCode("x86_32; float v; cdq; skip: x86; ret; x86_64; rdtsc;", 2);
    ASSERT_FALSE(image->IsFailed());
    ASSERT_NE(image->FindVariable("v"), nullptr);
    EXPECT_EQ(Bytes(*image, 1), (std::vector<int>{0xC3, 0x0F, 0x31}));
    // Two records show that the skipped cdq did not reach the encoder at all, rather than being
    // encoded and removed.
    ASSERT_EQ(sink.records.size(), 2u);

    RecordingSink sink32;
    // The same filter from the other side: target 1 drops the rdtsc, and x86_32_64 admits both
    // targets just as x86 does.
    auto image32 = AssembleCode("x86_32; cdq; x86_64; rdtsc; x86_32_64; ret;", 1);
    EXPECT_EQ(Bytes(*image32, 1), (std::vector<int>{0x99, 0xC3}));
}

TEST(AsmDriver, DeclarationsCreateVariablesAndConnectorRecords)
{
    auto image = AssembleCode("streamin in0, in1; polyintin pi; monodoublein md;"
                              "floatarrayin arr[16]; intarrayin ia[4]; memin mm[0x8];"
                              "memrefin mr; memarrayrefin ma;"
                              "streamout out0; polydoubleout pd; streamboolout sb;",
                              2);
    ASSERT_FALSE(image->IsFailed());
    // One entry for each declared name in text order, so the first statement gives two. The memin
    // and memrefin declarations share the connector type ctMem and differ only in the variable
    // they create.
    const int inputTypes[] = {ctStream, ctStream, ctPoly, ctMonoDouble, ctFloatArray,
                              ctIntArray, ctMem, ctMem, ctMemArray};
    ASSERT_EQ(image->GetInputs().size(), std::size(inputTypes));
    for (size_t i = 0; i < std::size(inputTypes); ++i)
        EXPECT_EQ(image->GetInputs()[i].type, inputTypes[i]) << i;
    // Outputs are numbered in a list of their own, so pd is number 1 there although nine inputs
    // come before it.
    ASSERT_EQ(image->GetOutputs().size(), 3u);
    EXPECT_EQ(image->GetOutputs()[1].type, ctPolyDouble);
    EXPECT_STREQ(image->GetOutputs()[2].name, "sb");

    EXPECT_EQ(image->FindVariable("in1")->GetTypeCode(), vtFloat);
    EXPECT_EQ(image->FindVariable("md")->GetTypeCode(), vtDouble);
    EXPECT_EQ(image->FindVariable("pd")->GetTypeCode(), vtDouble);
    const auto* arr = dynamic_cast<CVarFloatArray*>(image->FindVariable("arr"));
    ASSERT_NE(arr, nullptr);
    EXPECT_EQ(arr->GetLength(), 16);
    EXPECT_EQ(arr->GetInitMode(), vimConnector);
    // The connector index counts all inputs before this one, whatever their type: in0, in1, pi and
    // md take 0 to 3, which makes arr number 4.
    EXPECT_EQ(arr->GetConnectorIndex(), 4);
    const auto* ia = dynamic_cast<CVarIntArray*>(image->FindVariable("ia"));
    ASSERT_NE(ia, nullptr);
    EXPECT_EQ(ia->GetConnectorIndex(), 5);
    const auto* mm = dynamic_cast<CVarFloatArray*>(image->FindVariable("mm"));
    ASSERT_NE(mm, nullptr);
    // Array lengths may be written in hex, here 0x8.
    EXPECT_EQ(mm->GetLength(), 8);
    EXPECT_EQ(dynamic_cast<CVarMemRef*>(image->FindVariable("mr"))->GetConnectorIndex(), 7);
    EXPECT_EQ(dynamic_cast<CVarMemArrayRef*>(image->FindVariable("ma"))->GetConnectorIndex(), 8);
}

TEST(AsmDriver, DeclarationsConvertTheirInitialValues)
{
    auto image = AssembleCode("float a, b = 1.5, c = {1,2,3,4}; float mask=0x7fffffff;"
                              "bool t = 3, f = false; int i = true; double d = {1,2,3,-4};"
                              "float r[4] = rand(2,5); float s[4] = rand(3); float o[8];"
                              "int ir[2] = rand(-3, 3); bool ba[2] = 7; bool bz[2];",
                              2);
    ASSERT_FALSE(image->IsFailed());
    // Reads the four lanes of a float variable. The cast is not checked, so a name that is missing
    // or of another type would crash the test instead of failing it.
    const auto lanes = [&](const char* name) {
        const auto* v = dynamic_cast<CVarFloat*>(image->FindVariable(name));
        return std::vector<float>{v->GetLane(0), v->GetLane(1), v->GetLane(2), v->GetLane(3)};
    };
    EXPECT_EQ(lanes("a"), (std::vector<float>{0, 0, 0, 0}));
    // A single value fills all four lanes, while a list in braces sets them one by one.
    EXPECT_EQ(lanes("b"), (std::vector<float>{1.5f, 1.5f, 1.5f, 1.5f}));
    EXPECT_EQ(lanes("c"), (std::vector<float>{1, 2, 3, 4}));
    // A hex literal gives a float its bit pattern, not its numeric value. The bits are compared
    // because 0x7FFFFFFF is a NaN, which is unequal even to itself.
    EXPECT_EQ(std::bit_cast<uint32_t>(lanes("mask")[2]), 0x7FFFFFFFu);
    // Truth is stored as -1, a lane with all bits set, whatever nonzero number was written. The
    // word true gives an int the same value.
    EXPECT_EQ(dynamic_cast<CVarInt*>(image->FindVariable("t"))->GetLane(3), -1);
    EXPECT_EQ(dynamic_cast<CVarInt*>(image->FindVariable("f"))->GetLane(0), 0);
    EXPECT_EQ(dynamic_cast<CVarInt*>(image->FindVariable("i"))->GetLane(1), -1);
    EXPECT_EQ(dynamic_cast<CVarDouble*>(image->FindVariable("d"))->GetLane(3), -4.0);

    const auto* r = dynamic_cast<CVarFloatArray*>(image->FindVariable("r"));
    EXPECT_EQ(r->GetInitMode(), vimRandom);
    EXPECT_EQ(r->GetRandomMin(), 2.0f);
    EXPECT_EQ(r->GetRandomMax(), 5.0f);
    const auto* s = dynamic_cast<CVarFloatArray*>(image->FindVariable("s"));
    // With one argument rand takes it as the maximum and starts from 0.
    EXPECT_EQ(s->GetRandomMin(), 0.0f);
    EXPECT_EQ(s->GetRandomMax(), 3.0f);
    const auto* o = dynamic_cast<CVarFloatArray*>(image->FindVariable("o"));
    EXPECT_EQ(o->GetLength(), 8);
    EXPECT_EQ(o->GetInitMode(), vimZero);
    // An array without an initial value is zero-filled, yet its random bounds still hold the float
    // defaults 0 and 1.
    EXPECT_EQ(o->GetRandomMin(), 0.0f);
    EXPECT_EQ(o->GetRandomMax(), 1.0f);
    const auto* ir = dynamic_cast<CVarIntArray*>(image->FindVariable("ir"));
    EXPECT_EQ(ir->GetRandomMin(), -3);
    EXPECT_EQ(ir->GetRandomMax(), 3);
    const auto* ba = dynamic_cast<CVarIntArray*>(image->FindVariable("ba"));
    EXPECT_EQ(ba->GetInitMode(), vimList);
    // The single value 7 becomes a list whose entries are -1, converted as for a bool scalar.
    EXPECT_EQ(ba->GetListValue(2), -1);
    // No rand was given, so the minimum keeps the integer default, the lowest 32-bit value.
    EXPECT_EQ(ba->GetRandomMin(), std::numeric_limits<int32_t>::min());
    const auto* bz = dynamic_cast<CVarIntArray*>(image->FindVariable("bz"));
    EXPECT_EQ(bz->GetInitMode(), vimZero);
}

TEST(AsmDriver, PredefinedNamesAndCompatibility)
{
    // The predefined names are variables of every text: not declarable, and usable.
    EXPECT_TRUE(AssembleCode("float _SAMPLE_POS_OFFSET;", 2)->IsFailed());
    EXPECT_FALSE(AssembleCode("movaps xmm0, _PI;", 2)->IsFailed());
    // With the compatibility directive in front, names that are otherwise predefined can be
    // declared, and _PI then holds the text's own value.
    auto compatible = AssembleCode("#COMPATIBILITY_3_0_8\nfloat _PI = 2, sine;", 2);
    ASSERT_FALSE(compatible->IsFailed());
    EXPECT_EQ(dynamic_cast<CVarFloat*>(compatible->FindVariable("_PI"))->GetLane(0), 2.0f);
    // Nothing of one text carries over to the next.
    EXPECT_TRUE(AssembleCode("float sine;", 2)->IsFailed());
    EXPECT_FALSE(AssembleCode("float a; float b;", 2)->IsFailed());
    // The name a was declared by the text before. If names outlived their image, this would fail
    // as a second declaration.
    EXPECT_FALSE(AssembleCode("float a;", 2)->IsFailed());
}

// The addends of a variable's use records, in the order of its uses.
std::vector<int> UseAddends(const CVar& var)
{
    std::vector<int> addends;
    for (int i = 0; i < var.GetUseCount(); ++i)
        addends.push_back(var.GetUse(i)->addend);
    return addends;
}

// Every use of a name, and the element size its index counts in, belongs to the image's
// first variable of that name, however the name came to be one: declared, predefined
// and made at its first use, or used undeclared before a declaration of its own. Run one
// after another, so that nothing found in one image may serve the next.
TEST(AsmDriver, EveryUseOfANameLandsOnTheFirstVariableOfIt)
{
    struct Case {
        const char* text;
        // Addends are in bytes. An index is scaled by the element size, so a[1] on a float adds 4
        // and d[1] on a double adds 8, while d[1byte] adds 1 unscaled. An empty list stands for a
        // variable that exists but has no use.
        std::vector<std::vector<int>> addends; // of each variable of the image, in order
    };
    const Case cases[] = {
        {"float a, b, c; movaps xmm0, c; movaps xmm1, a[1]; addps xmm2, b; movaps c[2], xmm0;",
         {{4}, {0}, {0, 8}}},
        {"double d; float f; movsd xmm0, d[1]; movss xmm1, f[1]; movsd xmm2, d[1byte];",
         {{8, 1}, {4}}},
        {"movaps xmm0, _PI; addps xmm0, _PI[1];", {{0, 4}}},
        {"movapd xmm0, _DPI; addpd xmm0, _DPI[1];", {{0, 8}}},
        // Made as a float at its first use; the declaration after it is never found.
        {"movaps xmm0, u; double u; movsd xmm1, u[1]; movaps u, xmm1;", {{0, 4, 0}, {}}},
        {"float a; movaps xmm0, a[3];", {{12}}},
    };
    // The second round puts the first case right after the last one. Both declare a, at different
    // places in memory, so a lookup kept from the earlier image would show up here.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            auto image = AssembleCode(c.text, 2);
            ASSERT_FALSE(image->IsFailed());
            // Checked before the loop because i also indexes the case's list. For the predefined
            // names it shows too that such a variable joins the image only when used, since those
            // images hold just one.
            ASSERT_EQ(image->GetVariableCount(), int(c.addends.size()));
            for (int i = 0; i < image->GetVariableCount(); ++i)
                EXPECT_EQ(UseAddends(*image->GetVariable(i)), c.addends[size_t(i)]) << i;
        }
    }
}

TEST(AsmDriver, EncodersMayParseExpansionsNested)
{
    RecordingSink sink;
    // Both start with the opposite of the expected result, so a hook that never ran fails the
    // test.
    bool nestedOk = false, nestedBad = true;
    // The hook also runs for instructions of the nested texts. Acting on cdq alone, which those
    // texts do not contain, keeps it from calling itself without end.
    sink.hook = [&](CAsmCompiler& compiler, const AsmInstruction& row) {
        if (std::string(row.mnemonic) != "cdq")
            return;
        // Captured inside the hook, so the log holds just the message of the nested text that
        // fails.
        DebugLogCapture log;
        // The nested text writes into the image being assembled: its variable joins the outer
        // ones, and its jump names a label that the outer text defines later.
        nestedOk = ParseAssemblerText("float expanded; rdtsc; jmp out;", true);
        // The rdtsc before the error stays encoded. A failed nested parse returns false and leaves
        // the outer image valid, so the caller has to deal with the result.
        nestedBad = ParseAssemblerText("rdtsc; nonsense;", true);
        EXPECT_EQ(log.Text(), "ASM Code Error near: nonsense;\r\n");
        EXPECT_EQ(&compiler.Image(), compiler.GetImage());
    };
    auto image = AssembleCode("float outer; cdq; out: ret;", 2);
    EXPECT_TRUE(nestedOk);
    EXPECT_FALSE(nestedBad);
    ASSERT_FALSE(image->IsFailed());
    EXPECT_NE(image->FindVariable("expanded"), nullptr);
    // cdq, then the nested rdtsc and jmp (patched to "out"), the failed nested text's
    // rdtsc, and the outer ret.
    std::vector<std::string> mnemonics;
    for (const RecordedInstruction& r : sink.records)
        mnemonics.push_back(r.row->mnemonic);
    EXPECT_EQ(mnemonics, (std::vector<std::string>{"cdq", "rdtsc", "jmp", "rdtsc", "ret"}));
    // The jump's field is at 4, after one byte of cdq, two of rdtsc and the E9. Its distance of 2
    // steps over the rdtsc left by the failed text.
    EXPECT_EQ(Rel32At(*image, 1, 4), 10 - 4 - 4); // 99 0F31 E9[4] 0F31, then "out" at 10
    // Outside an assembly there is no image to parse into.
    EXPECT_FALSE(ParseAssemblerText("ret;", true));
    EXPECT_FALSE(ParseAssemblerText("ret;", false));
}

TEST(AsmDriver, AFailingEncoderFailsOnlyItsImage)
{
    DebugLogCapture log;
    {
        // The scope ends the throwing sink before the next assembly, which uses a sink without a
        // hook.
        RecordingSink sink;
        // The exception does not leave AssembleCode. It becomes a failed image, and its message
        // goes to the log without a position or source text.
        sink.hook = [](CAsmCompiler&, const AsmInstruction&) { throw std::runtime_error("boom"); };
        auto image = AssembleCode("x86_64; float a; ret;", 2);
        EXPECT_TRUE(image->IsFailed());
        EXPECT_EQ(image->GetVariableCount(), 0);
    }
    EXPECT_EQ(log.Text(), "ASM Code Error: boom\r\n");
    // The state was reset: the section mask is back to both targets.
    RecordingSink sink;
    // The failed text had switched to x86_64 code. Were that mask still in force, this ret would
    // be skipped for target 1 and the sink would hold no record.
    auto next = AssembleCode("float a; ret;", 1);
    EXPECT_FALSE(next->IsFailed());
    EXPECT_EQ(sink.records.size(), 1u);
}

} // namespace
