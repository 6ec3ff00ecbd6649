// Code buffers come and go on several threads while another thread looks addresses up,
// as the fault filter does; the snippet cache serves threads that ask at once.
#include "codegen/asm/run/CExecutableBuffer.h"
#include "codegen/asm/run/CodeRangeRegistry.h"
#include "codegen/asm/text/SnippetCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(CodeBuffersConcurrency, LookupsSeeOnlyWholeRangesWhileBuffersComeAndGo)
{
    auto stable = CExecutableBuffer::Create(300);
    ASSERT_NE(stable, nullptr);
    std::atomic<bool> stop{false};
    std::vector<std::thread> churn;
    for (int t = 0; t < 3; ++t) {
        churn.emplace_back([&] {
            while (!stop.load()) {
                // The vector dies at the end of each pass, so its 20 ranges go while the other
                // threads add and drop theirs.
                std::vector<std::unique_ptr<CExecutableBuffer>> buffers;
                for (int i = 0; i < 20; ++i)
                    buffers.push_back(CExecutableBuffer::Create(100 + i));
            }
        });
    }
    // Counted here and checked after the joins: leaving the test with a joinable thread would
    // terminate the process.
    int mismatches = 0;
    for (int round = 0; round < 20000; ++round) {
        CodeRange range;
        // Round 301 asks for offset 1 and must get the block's start and its requested 300 bytes.
        const bool found = FindCodeRange(stable->Data() + round % 300, range);
        if (!found || range.start != stable->Data() || range.size != 300)
            ++mismatches;
        CodeRange outside;
        // This address, 4 MiB on, may fall in a churned buffer, so a hit is allowed unless it
        // names the stable one.
        if (FindCodeRange(stable->Data() + 4096 * 1024, outside) && outside.start == stable->Data())
            ++mismatches;
    }
    stop = true;
    for (std::thread& t : churn)
        t.join();
    EXPECT_EQ(mismatches, 0);
}

TEST(CodeBuffersConcurrency, ThreadsAskingForOneSnippetShareOneImage)
{
    std::vector<const CCodeImage*> seen(4, nullptr);
    std::vector<std::thread> threads;
    // `t` is copied because the loop changes it; each thread writes only its own element.
    for (size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&, t] { seen[t] = GetBuiltInCodeSnippet(asAddBase + 7); });
    for (std::thread& t : threads)
        t.join();
    for (const CCodeImage* image : seen)
        EXPECT_EQ(image, seen[0]);
    // Four null answers would also be equal.
    EXPECT_NE(seen[0], nullptr);
}

} // namespace
