// The board's wire protocol: the text functions, the commands, the link codes and the
// walk over reply texts, including cut and stray bytes.
#include "components/hardware/tessboard/TessProtocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The two number functions treat large and negative values differently: HexByte keeps the low
// eight bits, so 300 gives 2C and -1 gives FF, while HexWord clamps to 0 to 65535. Text that is
// not hex parses as 0.
TEST(TessProtocolTest, TextFunctions)
{
    EXPECT_EQ(tess::HexByte(5), CString("05"));
    EXPECT_EQ(tess::HexByte(300), CString("2C"));
    EXPECT_EQ(tess::HexByte(-1), CString("FF"));
    EXPECT_EQ(tess::HexWord(999), CString("03E7"));
    EXPECT_EQ(tess::HexWord(70000), CString("FFFF"));
    EXPECT_EQ(tess::HexWord(-5), CString("0000"));
    EXPECT_EQ(tess::HexEncode("#H"), CString("2348"));
    EXPECT_EQ(tess::HexDecode("2356"), CString("#V"));
    EXPECT_EQ(tess::ParseHex("03E7"), 999);
    EXPECT_EQ(tess::ParseHex("zz"), 0);
}

// A command starts with 23, the code of #, and a letter. The end marker is not part of what these
// functions return, so a caller that needs it appends it.
TEST(TessProtocolTest, Commands)
{
    EXPECT_EQ(tess::MaskCommand(5), CString("234C05"));
    EXPECT_EQ(tess::MaskCommand(5) + CString(tess::kEndMarker.data(), 4), CString("234C052345"));
    EXPECT_EQ(tess::ValueCommand(tess::kUnlinkedValue), CString("23500063"));
    // Values stop at 100, which is 64 in hex, so 500 is sent as 0064.
    EXPECT_EQ(tess::ValueCommand(500), CString("23500064"));
    EXPECT_EQ(tess::VersionQuery(), CString("2356"));
    EXPECT_EQ(tess::RegisterCommand(), CString("2352"));
    EXPECT_EQ(tess::AttachCommand(2, 7), CString("23580207"));
    EXPECT_EQ(tess::PeripheralCommand(1, 0, "012C"), CString("23430100012C"));
    // Channels clamp to 0 to 999: 1500 becomes 03E7 and -5 becomes 0000. Each is sent as 2353, its
    // index and its word.
    const int channels[tess::kChannels] = {1500, -5, 0, 0, 0, 0, 0, 7};
    EXPECT_EQ(tess::ChannelCommand(99, channels),
              CString("23500063"
                      "2353" "00" "03E7" "2353" "01" "0000" "2353" "02" "0000" "2353" "03" "0000"
                      "2353" "04" "0000" "2353" "05" "0000" "2353" "06" "0000" "2353" "07" "0007"));
}

// The spur sits in the top byte and the board number below it: spur 5 on board 1 is 5 * 16777216 +
// 1 = 83886081.
TEST(TessProtocolTest, LinkCodes)
{
    EXPECT_EQ(tess::LinkCode(1, 2), 33554433);
    EXPECT_EQ(tess::LinkCode(1, 5), 83886081);
    EXPECT_EQ(tess::LinkBoardNumber(83886081), 1);
    EXPECT_EQ(tess::LinkSpur(83886081), 5);
    EXPECT_EQ(tess::LinkCode(0, 3), 0x03000000);
}

// Collects each packet as its letter, a colon and its body. The body is copied into a string, so
// the result does not depend on the reply text.
std::vector<std::string> Walk(std::string_view reply)
{
    std::vector<std::string> seen;
    tess::WalkReply(reply, [&](const tess::ReplyPacket& packet) {
        seen.push_back(std::string(1, packet.letter) + ":" + std::string(packet.body));
    });
    return seen;
}

TEST(TessProtocolTest, ReplyWalk)
{
    // The body of a C packet is the spur, the type and as many bytes as PayloadBytes gives for
    // that type: type 07 has three, so 0207AABBCC is whole and 02070A is cut and not reported.
    struct Case {
        const char* reply;
        std::vector<std::string> packets;
    };
    const Case cases[] = {
        {"234205", {"B:05"}},
        {"0011234205", {"B:05"}},                       // stray bytes before the packet
        {"2351FF234205", {"B:05"}},                      // unknown letter skipped with its letter
        {"23430207AABBCC2344", {"C:0207AABBCC"}},        // cut D packet ends the walk
        {"234302070A", {}},                              // cut payload
        {"23430200", {"C:0200"}},                        // a type without payload
        {"23431E0F", {"C:1E0F"}},                        // unknown types carry none
        {"235601020400002348", {"V:0102040000"}},        // cut H packet
        {"2341000100020003000400052342", {"A:00010002000300040005"}},
        {"235A0001", {"Z:0001"}},
        {"23", {}},
        {"234", {}},
        {"2", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(Walk(c.reply), c.packets);
    }
}

TEST(TessProtocolTest, PayloadBytesByType)
{
    // The index is the type. A type outside the table has no payload, which lets the walk go on
    // right after the type byte.
    const int expected[] = {0, 0, 2, 0, 4, 4, 0, 3, 1, 2, 6, 4, 2, 0, 0};
    for (int type = 0; type < 15; ++type)
        EXPECT_EQ(tess::PayloadBytes(type), expected[type]) << type;
    EXPECT_EQ(tess::PayloadBytes(-1), 0);
}

} // namespace
