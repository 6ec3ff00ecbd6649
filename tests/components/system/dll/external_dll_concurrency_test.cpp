// The external-library component called on an audio thread while the UI thread adds and
// removes rows and gives them values: every call sees whole rows (the library writes as
// many output slots as the count it is passed), and nothing races under the thread
// checker.
#include "tests/components/system/dll/ExternalDllBench.h"
#include "tests/components/system/dll/ValueRowBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(ExternalDllConcurrency, CallsOnTheAudioThreadWhileRowsChange)
{
    ScopedEngineSettings settings;
    ExternalDllBench bench;
    ExternalDllBody body{CORVANE_ROWS_LIBRARY, "AddOne", {{ctFloat}, {ctFloat}}};
    TestExternalDll* dll = bench.Load(body);
    bench.Feed(dll, CInstExternalDll::kFirstRow, ctFloat)->floatValue = 1.0f;
    std::atomic<bool> done{false};
    std::atomic<int> calls{0};
    std::thread audio([&] {
        while (!done.load()) {
            dll->L2R_TriggerId(bench.NewId(), 4);
            const float first = dll->R2L_GetFloat(1, CInstExternalDll::kFirstRow);
            EXPECT_TRUE(first == 0.0f || first == 1.0f || first == 2.0f) << first;
            ++calls;
        }
    });
    for (int i = 0; i < 2000; ++i) {
        dll->OnInputInserted(CInstExternalDll::kFirstRow + 1);
        bench.Trigger(dll, CInstExternalDll::kFirstRow);
        dll->OnInputRemoved(CInstExternalDll::kFirstRow + 1);
    }
    while (calls.load() < 100)
        std::this_thread::yield();
    done = true;
    audio.join();
}

} // namespace

// Frames reach a Value row and calls on input 5 send the row's result, on an audio
// thread, while Ruby code on the interpreter rewrites the Frames sent and received.
TEST(ExternalDllConcurrency, ValueRowFramesOnAnAudioThreadWhileRubyCodeRewritesThem)
{
    ScopedRunMode mode(kRunModeVst3);
    ValueRowBench b;
    b.ExpectWholeFramesWhileRubyRewrites({b.caller});
}
