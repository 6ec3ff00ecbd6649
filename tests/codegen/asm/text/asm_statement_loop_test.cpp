// The statement loop's own reading of what stands between items: white space passed over
// sixteen characters at a time stops exactly where the plain reading does, at every
// character value and at every place in and across the blocks it reads; with comments
// it stops where the grammar's skipper does.
#include "codegen/asm/text/AsmGrammer.h"
#include "tests/codegen/asm/text/AsmActionRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Loop = asm_parse::Statements<CAsmRecorder, asm_parse::OperandForm<CAsmRecorder, asm_parse::Rule>>;

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

const char* PlainSkip(const char* p, const char* last)
{
    while (p != last && IsWhiteSpace(*p))
        ++p;
    return p;
}

TEST(AsmStatementLoop, WhiteSpaceEndsWhereThePlainReadingEnds)
{
    const std::string blanks = " \t\n\v\f\r";
    for (int value = 0; value < 256; ++value) {
        for (size_t place = 0; place < 40; ++place) {
            for (const size_t tail : {size_t(0), size_t(1), size_t(20)}) {
                std::string text;
                for (size_t i = 0; i < place; ++i)
                    text += blanks[i % blanks.size()];
                text += char(value);
                text += std::string(tail, 'x');
                const char* first = text.data();
                const char* last = first + text.size();
                EXPECT_EQ(Loop::SkipWhiteSpace(first, last) - first, PlainSkip(first, last) - first)
                    << "value " << value << " after " << place << " blanks, " << tail << " after it";
                // Cut off before the character: only white space is left.
                EXPECT_EQ(Loop::SkipWhiteSpace(first, first + place) - first, ptrdiff_t(place));
            }
        }
    }
}

TEST(AsmStatementLoop, CommentsEndWhereTheSkipperEndsThem)
{
    const char* const pieces[] = {"// note\n", "//\n", "// a comment longer than sixteen characters\n",
                                  "//no line feed", "/* block */", "/* open", "/", "/x", "\n\t", " ", "\r\n",
                                  "// text // more\r\n", "/**/", "//\n//\n"};
    const char* const after[] = {"", "mov eax,1;", "/", "// last", "x"};
    for (const char* first : pieces) {
        for (const char* second : pieces) {
            for (const char* rest : after) {
                for (const size_t lead : {size_t(0), size_t(3), size_t(17)}) {
                    const std::string text = std::string(lead, '\n') + first + second + rest;
                    const char* begin = text.data();
                    const char* last = begin + text.size();
                    EXPECT_EQ(Loop::SkipBetweenItems(begin, last) - begin, SkipBlanksFrom<false>(begin, last) - begin)
                        << text;
                }
            }
        }
    }
}

} // namespace
