// A name short enough for its own room is copied in pieces of fixed size: every length of
// the room, over a longer name and a shorter one, keeps exactly its bytes and its NUL.
#include "codegen/asm/text/CAsmName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AsmNameCopy, EveryLengthOfTheRoomKeepsExactlyItsBytes)
{
    const std::string text = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGH";
    for (size_t length = 0; length <= 40; ++length) {
        for (const char* before : {"", "ZYXWVUTSRQPONMLKJIHGFEDCBAzyxwvutsrqponmlk"}) {
            SCOPED_TRACE(testing::Message() << length << " over " << std::string(before).size());
            CAsmName name(before);
            // '#' stands on either side of the name, so that a piece taken from beyond it
            // shows in the copy.
            const std::string source = "#" + text.substr(0, length) + "#";
            name.Set(source.data() + 1, int(length));
            EXPECT_EQ(name.GetLength(), int(length));
            EXPECT_EQ(std::string(name.GetString()), text.substr(0, length));
            EXPECT_EQ(name.View(), text.substr(0, length));
        }
    }
}

} // namespace
