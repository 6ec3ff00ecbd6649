// The translator's code text: appends that cross the growth of its room keep every byte
// in order, and clearing it for the next text leaves nothing of the last.
#include "codegen/dsp/DspCodeText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Texts of every length up to past the short copies' room and a name's room in place,
// each with its own characters so that a copy from the wrong place shows.
std::string TextOfLength(size_t length)
{
    std::string text;
    for (size_t i = 0; i < length; ++i)
        text += char('a' + (i * 7 + length) % 26);
    return text;
}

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

TEST(DspCodeText, WrittenPiecesMatchAppendedPieces)
{
    // Written into room made once, pieces of every kind and length read as appended ones.
    DspCodeText text;
    std::string expected;
    for (size_t length = 0; length <= 40; ++length) {
        const std::string piece = TextOfLength(length);
        const DspName name(piece);
        const int number = int(length) * 1234567 - 9;
        text.Write("mov ", name, ',', std::string_view(piece), ';', number, DspLane{piece, 3},
                   "\r\n");
        AppendPieces(expected, "mov ", piece, ',', piece, ';', number, DspLane{piece, 3},
                     "\r\n");
        ASSERT_EQ(text.View(), expected) << length;
    }
}

TEST(DspCodeText, LaneLinesCarryTheirOwnLaneDigits)
{
    // Every set of lanes, with names either side of the in-place and short-copy rooms:
    // each line is its lane's, in lane order, and the text before stays as it was.
    for (const size_t length : {1, 3, 8, 16, 17, 30}) {
        const std::string name = TextOfLength(length);
        for (unsigned lanes = 0; lanes < 16; ++lanes) {
            DspCodeText text;
            text += "x;";
            text.WriteLaneLines(lanes, "\tmov ecx,", DspLaneOf{name}, "; op ", LaneDigit{}, ',',
                                DspLaneOf{name}, ";\r\n");
            std::string expected = "x;";
            for (int lane = 0; lane < 4; ++lane) {
                if (lanes >> lane & 1)
                    AppendPieces(expected, "\tmov ecx,", DspLane{name, lane}, "; op ", lane, ',',
                                 DspLane{name, lane}, ";\r\n");
            }
            EXPECT_EQ(text.View(), expected) << name << " lanes " << lanes;
        }
    }
}

} // namespace
