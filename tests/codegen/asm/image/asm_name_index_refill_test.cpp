// A cleared table keeps each entry's characters to enter the same name again without
// copying it. Filled again with the same names, or with other names of the same lengths
// that land where the old ones stood, it finds exactly the names now entered, alone and
// at the start of a text, and none of the old ones.
#include "codegen/asm/image/AsmNameIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Names(char lead, const std::string& tail)
{
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i)
        names.push_back(std::string(1, lead) + std::to_string(100 + i) + tail);
    return names;
}

void ExpectHoldsExactly(const AsmNameIndex<int>& index, const std::vector<std::string>& held,
                        const std::vector<std::string>& gone)
{
    for (size_t i = 0; i < held.size(); ++i) {
        const std::string text = held[i] + ",xmm0; and the rest of the line";
        const int* found = index.Find(held[i]);
        ASSERT_NE(found, nullptr) << held[i];
        EXPECT_EQ(*found, int(i)) << held[i];
        EXPECT_EQ(index.FindInText(std::string_view(text.data(), held[i].size()), text.size()), found) << held[i];
    }
    for (const std::string& name : gone) {
        const std::string text = name + ",xmm0; and the rest of the line";
        EXPECT_EQ(index.Find(name), nullptr) << name;
        EXPECT_EQ(index.FindInText(std::string_view(text.data(), name.size()), text.size()), nullptr) << name;
    }
}

} // namespace

TEST(AsmNameIndexRefill, ARefilledTableHoldsExactlyItsNewNames)
{
    for (const std::string tail : {"", "_f", "_longer_than_16"}) {
        const std::vector<std::string> first = Names('a', tail);
        // The same lengths and, in a different order, where the first names stood.
        const std::vector<std::string> second = Names('b', tail);
        const std::vector<std::string> reversed(first.rbegin(), first.rend());
        AsmNameIndex<int> index;
        for (size_t i = 0; i < first.size(); ++i)
            index.Insert(first[i], int(i));
        ExpectHoldsExactly(index, first, second);
        for (const std::vector<std::string>* names : {&first, &second, &reversed, &first}) {
            index.Clear();
            for (size_t i = 0; i < names->size(); ++i)
                EXPECT_TRUE(index.Insert((*names)[i], int(i))) << (*names)[i];
            ExpectHoldsExactly(index, *names, names == &second ? first : second);
        }
    }
}
