// The external-library component called on an audio thread while the UI thread adds and
// removes rows and gives them values: every call sees whole rows (the library writes as
// many output slots as the count it is passed), and nothing races under the thread
// checker.
#include "tests/components/system/ExternalDllBench.h"
#include "tests/components/system/ValueRowBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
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

// Frames reach a Value row and calls send the row's result on an audio thread, while
// Ruby code on the interpreter rewrites both the Frames it sends and the Frames it gets
// back: every frame that comes out is one whole frame (one value throughout, whatever
// Ruby wrote meanwhile) or the recorder's own scribble over the Frame the row holds.
TEST(ExternalDllConcurrency, ValueRowFramesOnAnAudioThreadWhileRubyCodeRewritesThem)
{
    ScopedRunMode mode(kRunModeVst3);
    ValueRowBench b;
    b.recorder->SetCode(CString("$n = 0; $bad = 0; $scribble = (0...64).map { |i| i + 0.5 }\n"
                                "def event(c, v, t)\n"
                                " a = v.to_array; $n += 1\n"
                                " $bad += 1 unless (a.size == 64 && a.uniq.size == 1) || a == $scribble\n"
                                " 64.times { |i| v[i] = i + 0.5 }\n"
                                "end; nil"));
    ASSERT_TRUE(b.recorder->RunCode(false, true));
    b.sender->SetCode(CString("$f ||= Frame.new(64); k = 1 + rand(1000); 64.times { |i| $f[i] = k }; output(0, $f)"));

    std::atomic<bool> done{false};
    std::thread audio([&] {
        while (!done)
            b.Render(0, RenderBench::kBlock);
    });
    int sent = 0;
    for (int i = 0; i < 200; ++i) {
        // A job the audio thread could not post in time switches its Ruby component off:
        // all three are switched on again for the next round.
        b.sender->SetRubyOff(false, false);
        b.caller->SetRubyOff(false, false);
        b.recorder->SetRubyOff(false, false);
        sent += b.sender->RunCode(false, true) ? 1 : 0;
        b.caller->RunCode(false, true);
        RubyFrameBench::Eval("64.times { |i| $f[i] = 1 }; nil");
    }
    done = true;
    audio.join();
    b.Render(0, RenderBench::kBlock);
    b.Render(0, RenderBench::kBlock);
    EXPECT_EQ(RubyFrameBench::Eval("$bad"), "0");
    EXPECT_GT(sent, 0);
    EXPECT_GT(std::stoi(RubyFrameBench::Eval("$n")), 0);
}
