// Each thread colours with formatters of its own: threads colouring at once get what one
// thread alone gets.
#include "toolbox/codeeditor/CodeColouring.h"

#include "tests/toolbox/codeeditor/ColourLines.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

struct Colouring {
    int result = 0;
    std::vector<ColourSpan> spans;
    friend bool operator==(const Colouring&, const Colouring&) = default;
};

// Texts whose colouring depends on the state a parse builds: declared names, the
// compatibility mode, the section mask.
const char* const kDspTexts[] = {"streamin in1; streamout out1; out1 = in1*2;",
                                 "#COMPATIBILITY_3_0_8\r\nfloat sine;\r\nsine = _PI;", "float x; y = x;"};
const char* const kAsmTexts[] = {"streamin in0; movaps xmm0, in0;", "x86_32; cmp eax, rbx; x86_64; fld1;",
                                 "#COMPATIBILITY_3_0_8\r\nfloat sine; movaps xmm0, _PI;"};

Colouring Colour(bool dsp, const char* text, int architecture)
{
    Colouring c;
    ColourSpanList spans;
    c.result = dsp ? ColourDspCode(CString(text), spans) : ColourAsmCode(CString(text), spans, architecture);
    c.spans = RunsOf(spans);
    return c;
}

TEST(CodeColouringConcurrency, ThreadsColouringAtOnceGetWhatOneThreadGets)
{
    struct Job {
        bool dsp;
        const char* text;
        int architecture;
    };
    std::vector<Job> jobs;
    for (const char* text : kDspTexts)
        jobs.push_back({true, text, 2});
    for (const char* text : kAsmTexts) {
        jobs.push_back({false, text, 2});
        jobs.push_back({false, text, 1});
    }
    std::vector<Colouring> alone;
    for (const Job& job : jobs)
        alone.push_back(Colour(job.dsp, job.text, job.architecture));

    constexpr int kThreads = 4;
    constexpr int kRounds = 200;
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                // Each thread walks the jobs from another place, so different texts meet.
                const size_t i = size_t(round + t * 3) % jobs.size();
                if (!(Colour(jobs[i].dsp, jobs[i].text, jobs[i].architecture) == alone[i]))
                    ++mismatches[size_t(t)];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(kThreads, 0));
}

} // namespace
