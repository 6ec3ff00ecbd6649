// The translator's word scan ends every word where the assembler's scanner does: for
// every character after words of every length up to past one block of sixteen, and with
// the text ending anywhere in or after the word.
#include "codegen/asm/text/AsmTextScan.h"
#include "codegen/dsp/DspWordScan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DspWordScan, EndsWordsWhereTheAssemblerScannerDoes)
{
    const std::string word = "aZ_09zA9_bqQ0Yy_x1Lm5nN_7";
    for (int c = 0; c < 256; ++c) {
        for (size_t length = 0; length <= 20; ++length) {
            std::string text = word.substr(0, length);
            text += char(c);
            text += "abc def ghi jkl mno";
            const char* first = text.data();
            for (size_t end = 0; end <= text.size(); ++end) {
                ASSERT_EQ(DspWordEnd(first, first + end), AsmWordEnd(first, first + end))
                    << "char " << c << ", word " << length << ", end " << end;
            }
        }
    }
}

} // namespace
