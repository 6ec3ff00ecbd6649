// Translations on several threads at once give each text the translation it gets alone.
#include "codegen/dsp/TranslateDspCode.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(DspConcurrency, ThreadsTranslateIndependently)
{
    const std::vector<std::string> texts = {
        "streamin a; streamout o; float x = 1; o = a * x + sin1(a);",
        "int i, j; float buf[8]; buf[i] = buf[j]{0,2} + 1; hop(16) { i = i + 1; }",
        "double d; float f; d = f < 2 ? pow(d, 2) : exp(f); loop(f) { d = d + 1; }",
        "float x; x = y;",
    };
    std::vector<std::string> alone;
    for (const std::string& text : texts)
        alone.push_back(TranslateDspCode(text.c_str()).text.GetString());

    std::vector<std::thread> threads;
    std::vector<int> mismatches(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round) {
                const size_t k = size_t(t + round) % texts.size();
                if (std::string(TranslateDspCode(texts[k].c_str()).text.GetString()) != alone[k])
                    ++mismatches[size_t(t)];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(8, 0));
}

} // namespace
