// Word ends are found sixteen characters at a time where the text goes on far enough,
// and one at a time near its end: both readings end every word where the character
// classes say, whatever byte stops it and wherever the text ends.
#include "codegen/asm/text/AsmTextScan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* WordEndByClass(const char* p, const char* last)
{
    while (p != last && IsAsmWordChar(*p))
        ++p;
    return p;
}

TEST(AsmTextScan, AWordEndsAtTheFirstByteOfNoWordClass)
{
    for (int byte = 0; byte < 256; ++byte) {
        for (size_t at = 0; at < 20; ++at) {
            std::string text(20, 'a');
            text[at] = char(byte);
            for (size_t length : {size_t(0), at, at + 1, size_t(15), size_t(16), size_t(17), text.size()}) {
                if (length > text.size())
                    continue;
                const char* first = text.data();
                for (size_t from : {size_t(0), size_t(1), at}) {
                    if (from > length)
                        continue;
                    EXPECT_EQ(AsmWordEnd(first + from, first + length), WordEndByClass(first + from, first + length))
                        << "byte " << byte << " at " << at << " length " << length << " from " << from;
                }
            }
        }
    }
    const std::string words = "mov xmm0,_F_0P25[3]; cmpunordps_a_rather_long_name_0123456789 ";
    for (size_t from = 0; from < words.size(); ++from)
        EXPECT_EQ(AsmWordEnd(words.data() + from, words.data() + words.size()),
                  WordEndByClass(words.data() + from, words.data() + words.size())) << from;
}

} // namespace
