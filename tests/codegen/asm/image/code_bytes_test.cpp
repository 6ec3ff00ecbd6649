// A section's bytes: what is written into the room counts only once committed, and the
// bytes so far survive every growth, copy and resize.
#include "codegen/asm/image/CCodeBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<BYTE> Bytes(const CCodeBytes& code)
{
    return std::vector<BYTE>(code.data(), code.data() + code.size());
}

TEST(CodeBytes, RoomCommitAppendAndResizeKeepEveryByteAcrossGrowth)
{
    CCodeBytes code;
    std::vector<BYTE> expected;
    // From no room at all, through many growths, in pieces of every size up to the room.
    for (int i = 0; i < 3000; ++i) {
        const int count = i % 17;
        BYTE* room = code.Room(16);
        for (int k = 0; k < count; ++k)
            room[k] = BYTE(i * 31 + k);
        // Written beyond what is committed: never part of the section.
        for (int k = count; k < 16; ++k)
            room[k] = 0xEE;
        code.Commit(room + count);
        for (int k = 0; k < count; ++k)
            expected.push_back(BYTE(i * 31 + k));
        if (i % 5 == 0) {
            code.push_back(BYTE(i));
            expected.push_back(BYTE(i));
        }
    }
    EXPECT_EQ(Bytes(code), expected);

    const BYTE tail[] = {1, 2, 3};
    code.Append(tail, 3);
    code.Append(tail, 0);
    expected.insert(expected.end(), tail, tail + 3);
    EXPECT_EQ(Bytes(code), expected);

    // Growing by resize gives zeros, also where the room had held other bytes.
    const size_t size = code.size();
    code.Room(16)[0] = 0x77;
    code.resize(size + 40);
    expected.resize(size + 40, 0);
    EXPECT_EQ(Bytes(code), expected);
    code.resize(5);
    expected.resize(5);
    EXPECT_EQ(Bytes(code), expected);
}

TEST(CodeBytes, CopiesAreIndependent)
{
    CCodeBytes code;
    for (int i = 0; i < 100; ++i)
        code.push_back(BYTE(i));
    CCodeBytes copy(code);
    CCodeBytes assigned;
    assigned.push_back(9);
    assigned = code;
    code[0] = 0xFF;
    code.clear();
    EXPECT_TRUE(code.empty());
    ASSERT_EQ(copy.size(), 100u);
    ASSERT_EQ(assigned.size(), 100u);
    for (size_t i = 0; i < 100; ++i) {
        EXPECT_EQ(copy[i], BYTE(i));
        EXPECT_EQ(assigned[i], BYTE(i));
    }
    assigned = assigned;
    EXPECT_EQ(Bytes(assigned), Bytes(copy));
    CCodeBytes empty;
    copy = empty;
    EXPECT_TRUE(copy.empty());
}

} // namespace
