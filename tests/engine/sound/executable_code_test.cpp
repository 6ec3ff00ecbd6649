// The memory of compiled code: growing keeps what it held, shrinking keeps what fits,
// and the new block is writable until it is sealed.
#include "codegen/asm/run/CompiledCodeCall.h"
#include "engine/sound/ExecutableCode.h"

#include <gtest/gtest.h>

namespace {

TEST(ExecutableCode, GrowsAndShrinksKeepingItsBytes)
{
    std::unique_ptr<CExecutableBuffer> buffer;
    int size = 0;
    ASSERT_TRUE(MakeExecutable(buffer, size, 100));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(size, 100);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(buffer->Data()[i], 0);
        buffer->Data()[i] = BYTE(i + 1);
    }
    ASSERT_TRUE(buffer->Seal());

    ASSERT_TRUE(MakeExecutable(buffer, size, 300));
    EXPECT_EQ(size, 300);
    EXPECT_FALSE(buffer->IsExecutable());
    EXPECT_EQ(buffer->Data()[0], 1);
    EXPECT_EQ(buffer->Data()[99], 100);
    EXPECT_EQ(buffer->Data()[100], 0);

    ASSERT_TRUE(MakeExecutable(buffer, size, 10));
    EXPECT_EQ(size, 10);
    EXPECT_EQ(buffer->Size(), 10);
    EXPECT_EQ(buffer->Data()[9], 10);

    // Written, sealed, run.
    buffer->Data()[0] = 0xC3; // ret
    ASSERT_TRUE(buffer->Seal());
    CallCompiledCode(buffer->Data(), 0, nullptr);
}

} // namespace
