// An operand's name: held in place up to its short length and on the heap past it, it
// keeps its text through every copy, move and assignment between the two kinds.
#include "codegen/dsp/DspName.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

namespace {

// Around the length where a name stops being held in place.
std::string Text(size_t length)
{
    std::string text;
    for (size_t i = 0; i < length; ++i)
        text += char('a' + i % 26);
    return text;
}

const size_t kLengths[] = {0, 1, 23, 24, 25, 64};

TEST(DspName, KeepsItsTextThroughCopiesMovesAndAssignments)
{
    for (const size_t length : kLengths) {
        const std::string text = Text(length);
        const DspName name(text);
        EXPECT_EQ(name.View(), text) << length;
        EXPECT_EQ(name.size(), length);
        EXPECT_EQ(name.empty(), length == 0);

        DspName copy(name);
        EXPECT_EQ(copy.View(), text) << length;
        DspName moved(std::move(copy));
        EXPECT_EQ(moved.View(), text) << length;
        EXPECT_TRUE(copy.empty()); // NOLINT: a moved-from name is empty

        for (const size_t other : kLengths) {
            DspName target(Text(other));
            target = name;
            EXPECT_EQ(target.View(), text) << other << " <- " << length;
            DspName source(name);
            DspName into(Text(other));
            into = std::move(source);
            EXPECT_EQ(into.View(), text) << other << " <- " << length;
            into.assign(Text(other));
            EXPECT_EQ(into.View(), Text(other)) << length << " <- " << other;
        }

        DspName self(text);
        const DspName& alias = self;
        self = alias;
        EXPECT_EQ(self.View(), text) << length;
        EXPECT_TRUE(self == text);
    }
}

// A short name is copied in pieces whose size depends on its length: every length up to
// past the short limit, taken from the middle of a longer text, keeps exactly its own
// characters.
TEST(DspName, KeepsEveryShortLengthExactly)
{
    const std::string source = Text(40) + Text(40);
    for (size_t length = 0; length <= 26; ++length) {
        for (const size_t from : {size_t(0), size_t(3)}) {
            const std::string_view text(source.data() + from, length);
            const DspName name(text);
            EXPECT_EQ(name.View(), text) << length << " from " << from;
            const DspName copy(name);
            EXPECT_EQ(copy.View(), text) << length << " from " << from;
        }
    }
}

} // namespace
