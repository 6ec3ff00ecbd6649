// The instruction pre-check reads the operands once, and the form parser takes registers,
// word ends and the comma after a first operand from it instead of reading them again:
// what it reports must be what the operand readers themselves would find in the text.
#include "codegen/asm/text/AsmFormOperands.h"
#include "codegen/asm/text/AsmTextScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kOperands[] = {
    "eax", "esp", "rax", "rsp", "EAX", "eaxx", "ea", "r8", "xmm0", "xmm7", "xmm8", "xmm0x", "xmmx",
    "cl", "CL", "clx", "st", "st(1)", "acc", "acc[2]", "acc[ecx]", "acc [1]", "acc[1/**/]", "[eax]",
    "12", "-1", "+5", "true", "false", "sine", "_x", ";", ",", ""};
constexpr const char* kGaps[] = {"", " ", "\t", "\n", " /* c */ ", "// note\n"};

std::string_view Word(const char* p, const char* last)
{
    return std::string_view(p, size_t(AsmWordEnd(p, last) - p));
}

bool Has(uint32_t kinds, AsmOperand kind)
{
    return (kinds & AsmOperandBit(kind)) != 0;
}

// The register bits at `p` agree with the register readers of the form parser.
void ExpectRegistersAsRead(const AsmOperandStarts& starts, size_t slot, const char* last)
{
    const char* p = starts.At(slot);
    const uint32_t kinds = starts.KindsAt(slot);
    const bool name = p != last && IsAsmNameStart(*p);
    const std::string_view word = name ? Word(p, last) : std::string_view();
    EXPECT_EQ(starts.WordEndAt(slot), name ? p + word.size() : p);
    EXPECT_EQ(Has(kinds, AsmOperand::R32), name && kAsmDwordRegisterSet.Holds(word));
    EXPECT_EQ(Has(kinds, AsmOperand::R64), name && kAsmQwordRegisterSet.Holds(word));
    EXPECT_EQ(Has(kinds, AsmOperand::Cl), word == "cl");
    const std::string_view text(p, size_t(last - p));
    EXPECT_EQ(Has(kinds, AsmOperand::Xmm),
              text.size() >= 4 && text.starts_with("xmm") && text[3] >= '0' && text[3] <= '7');
}

TEST(AsmOperandStarts, ReadsWhatTheOperandReadersRead)
{
    for (const char* first : kOperands) {
        for (const char* before : kGaps) {
            for (const char* after : kGaps) {
                for (const char* second : kOperands) {
                    const std::string text = std::string(" ") + first + before + "," + after + second + ";";
                    SCOPED_TRACE(text);
                    const char* begin = text.data();
                    const char* last = begin + text.size();
                    for (const bool code64 : {false, true}) {
                        AsmOperandStarts starts(begin, last, code64);
                        EXPECT_EQ(starts.At(0), SkipBlanksInLine<false>(begin, last));
                        ExpectRegistersAsRead(starts, 0, last);
                        // Forms of one operand leave the second unread.
                        for (const AsmForm form : {AsmForm::ops_rm32, AsmForm::ops_sti, AsmForm::ops_label})
                            starts.MayMatch(form);
                        EXPECT_EQ(starts.At(1), nullptr);
                        EXPECT_EQ(starts.FirstEnd(), nullptr);
                        for (size_t f = 0; f < size_t(AsmForm::Count); ++f)
                            starts.MayMatch(AsmForm(f));
                        const char* at1 = starts.At(1);
                        if (!at1) {
                            EXPECT_EQ(starts.FirstEnd(), nullptr);
                            continue;
                        }
                        // From where the first operand ends, its "," and the blanks after
                        // it lead to the second.
                        const char* firstEnd = starts.FirstEnd();
                        ASSERT_NE(firstEnd, nullptr);
                        EXPECT_TRUE(firstEnd == starts.WordEndAt(0) ||
                                    (*starts.WordEndAt(0) == '[' && firstEnd[-1] == ']'));
                        const char* comma = SkipBlanksInLine<false>(firstEnd, last);
                        ASSERT_NE(comma, last);
                        EXPECT_EQ(*comma, ',');
                        EXPECT_EQ(SkipBlanksInLine<false>(comma + 1, last), at1);
                        ExpectRegistersAsRead(starts, 1, last);
                    }
                }
            }
        }
    }
}

// A word that ends the text is read to the text's end and no further: registers of
// three characters and "xmm" with its digit are read without the general word scan,
// which must not look past the last character. Each text is a string of its own size,
// so that a read past it is caught where reads are checked.
TEST(AsmOperandStarts, ReadsOperandsThatEndTheText)
{
    const char* const extra[] = {"in0", "_x1", "e_x", "xmm01", "xmm7_", "xmm3(", "abc", "ab"};
    std::vector<std::string> operands(std::begin(kOperands), std::end(kOperands));
    operands.insert(operands.end(), std::begin(extra), std::end(extra));
    for (const std::string& operand : operands) {
        for (const char* lead : {" ", "\t", "  "}) {
            for (const bool asSecond : {false, true}) {
                const std::string text = std::string(lead) + (asSecond ? "eax," : "") + operand;
                SCOPED_TRACE(text);
                const std::unique_ptr<char[]> copy(new char[text.size()]);
                std::copy(text.begin(), text.end(), copy.get());
                const char* last = copy.get() + text.size();
                for (const bool code64 : {false, true}) {
                    AsmOperandStarts starts(copy.get(), last, code64);
                    for (size_t f = 0; f < size_t(AsmForm::Count); ++f)
                        starts.MayMatch(AsmForm(f));
                    const size_t slot = asSecond ? 1 : 0;
                    if (!starts.At(slot)) {
                        // A first operand that ends the text has no second after it.
                        EXPECT_FALSE(asSecond);
                        continue;
                    }
                    ExpectRegistersAsRead(starts, slot, last);
                }
            }
        }
    }
}

} // namespace
