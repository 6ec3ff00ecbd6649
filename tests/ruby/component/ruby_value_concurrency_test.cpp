// A Ruby component's outputs pulled on an audio-path thread while our UI thread runs its
// code again and again: every read sees a whole value, or misses and answers 0.
#include "catalogue/types/ConnectorType.h"
#include "engine/events/ThreadActivity.h"
#include "ruby/component/CInstRubyEdit.h"
#include "ruby/host/CRubyHost.h"
#include "tests/support/EngineBench.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

// The main thread swaps a component between two scripts fifty times while a second thread pulls
// both outputs in a loop, counting bad reads in an atomic that is checked once after the join.
TEST(RubyValueConcurrency, GettersOnAnAudioPathWhileUiJobsRun)
{
    ScopedEngineSettings settings;
    EngineBench bench;
    GetRubyHost().Start();
    bench.Catalogue().Define(CInstRubyEdit::kTypeId, {}, {ctFloat, ctStringArray});
    auto* ruby = bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId);
    ruby->SetCode(CString("output(0, 1.5); output(1, ['a', 2])"));
    ruby->RunCode(false, true);

    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::thread puller([&] {
        // Marks the thread as inside an audio block, where a getter gives up on a busy interpreter
        // after a bounded wait.
        const ThreadActivityScope scope(ThreadActivity::audioBlock);
        while (!done) {
            const float value = ruby->R2L_GetFloat(ruby->NextTriggerId(), 0);
            if (value != 1.5f && value != 2.5f && value != 0.0f)
                ++wrong;
            std::vector<CString>* texts = ruby->R2L_GetStringArray(ruby->NextTriggerId(), 1);
            // An empty list passes as a miss but null does not; both scripts output two elements,
            // so size 1 would be a partial value.
            if (!texts || (!texts->empty() && texts->size() != 2))
                ++wrong;
        }
    });
    for (int i = 0; i < 50; ++i) {
        // Even i gives 2.5, so the first pass already changes the 1.5 set above.
        ruby->SetCode(CString(i % 2 ? "output(0, 1.5); output(1, ['a', 2])" : "output(0, 2.5); output(1, ['b', 3])"));
        ruby->RunCode(false, true);
    }
    done = true;
    // The puller uses the component and these locals by reference, so it must end before they go.
    puller.join();
    EXPECT_EQ(wrong, 0);
}
