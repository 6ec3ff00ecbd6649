// The instruction pre-check reads the operands once, and the form parser takes registers,
// word ends and the comma after a first operand from it instead of reading them again:
// what it reports must be what the operand readers themselves would find in the text.
#include "codegen/asm/AsmFormOperands.h"
#include "codegen/asm/AsmTextScan.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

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

} // namespace
