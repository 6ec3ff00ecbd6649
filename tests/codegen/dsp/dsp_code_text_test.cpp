// The translator's code text: appends that cross the growth of its room keep every byte
// in order, and clearing it for the next text leaves nothing of the last.
#include "codegen/dsp/DspCodeText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DspCodeText, AppendsAcrossGrowthKeepEveryByte)
{
    // Pieces of every kind, with sizes chosen so that appends straddle each doubling
    // of the room, a piece larger than the whole room among them.
    DspCodeText text;
    std::string expected;
    const std::string big(10000, 'x');
    for (int i = 0; i < 3000; ++i) {
        const std::string piece = "movaps xmm" + std::to_string(i % 8) + std::string(1, '\0') + ",a;";
        text += piece;
        expected += piece;
        AppendPieces(text, DspLane{"acc", i % 4}, ',', i, ';');
        AppendPieces(expected, DspLane{"acc", i % 4}, ',', i, ';');
        if (i % 1000 == 7) {
            text += big;
            expected += big;
        }
    }
    ASSERT_EQ(text.size(), expected.size());
    EXPECT_EQ(text.View(), expected);

    text.clear();
    EXPECT_TRUE(text.empty());
    text += "pop eax;";
    EXPECT_EQ(text.View(), "pop eax;");
}

TEST(DspCodeText, NumbersAreWrittenInFull)
{
    const int values[] = {0, 9, 10, -1, -10, 2147483647, -2147483647 - 1};
    const char* texts[] = {"0", "9", "10", "-1", "-10", "2147483647", "-2147483648"};
    for (size_t i = 0; i < std::size(values); ++i) {
        DspCodeText text;
        AppendPieces(text, values[i]);
        EXPECT_EQ(text.View(), texts[i]) << values[i];
    }
}

} // namespace
