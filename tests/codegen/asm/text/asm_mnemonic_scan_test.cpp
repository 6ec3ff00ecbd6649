// The statement loop finds its first word's end and instruction rows in one step. For
// every mnemonic and for words that are none, of every length up to past sixteen, with
// each kind of character after them and the text ending at every point around them, it
// answers as the word scan followed by the lookup do.
#include "codegen/asm/text/AsmMnemonicIndex.h"
#include "codegen/asm/text/AsmTextScan.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace {

void ExpectSameAsScanThenLookup(const std::string& text, size_t length)
{
    // A buffer of exactly `length` characters, so that reading past its end is caught.
    const std::vector<char> buffer(text.begin(), text.begin() + ptrdiff_t(length));
    const char* first = buffer.data();
    const char* last = first + buffer.size();
    const char* wordEnd = AsmWordEnd(first, last);
    const std::span<const AsmInstruction> expected = FindAsmMnemonicIn(first, wordEnd, last);
    const char* end = nullptr;
    const std::span<const AsmInstruction> found = FindAsmMnemonicAt(first, last, end);
    const std::string shown(first, length);
    EXPECT_EQ(end - first, wordEnd - first) << shown;
    EXPECT_EQ(found.data(), expected.data()) << shown;
    EXPECT_EQ(found.size(), expected.size()) << shown;
}

} // namespace

TEST(AsmMnemonicScan, FindsTheWordsEndAndRowsAsTheScanAndLookupDo)
{
    std::vector<std::string> words = {"", "a", "mov", "MOV", "movaps", "movap", "_mov", "mov_", "x86_64", "fld1",
                                      "cmpunordps", "cmpunordpsx", "abcdefghijklmno", "abcdefghijklmnop",
                                      "abcdefghijklmnopq", "jmpabcdefghijklmnop", "0mov", "m\x80v"};
    for (const AsmInstruction& row : GetAsmInstructionTable())
        words.emplace_back(row.mnemonic);
    const char* afters[] = {"", " xmm0,acc;", "\tedx;", ";", "[eax];", ":", "\n", "/", "@", "`", "{", "\x80",
                            "\xff", "0123456789abcdefghijklmnop;"};
    for (const std::string& word : words) {
        for (const char* after : afters) {
            const std::string text = word + after + std::string(20, ' ');
            for (size_t length = 0; length <= text.size(); ++length)
                ExpectSameAsScanThenLookup(text, length);
        }
    }
}
