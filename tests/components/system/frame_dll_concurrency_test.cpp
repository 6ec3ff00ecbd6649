// The frame library component with Frames arriving on an audio thread while Ruby code on
// the interpreter rewrites both the Frames it sends and the Frames it gets back: every
// frame that comes out is one whole frame, scaled, whatever Ruby wrote meanwhile, and the
// threads share nothing unguarded (the thread checker's build).
#include "tests/components/system/FrameDllBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <thread>

TEST(FrameDllConcurrency, FramesOnAnAudioThreadWhileRubyCodeRewritesThem)
{
    ScopedRunMode mode(kRunModeVst3);
    FrameDllBench b;
    FrameDllBench::LoadBody(b.frameDll, ArchiveBytes([](CArchive& ar) {
        ar << CString(CORVANE_FRAME_SCALE_LIBRARY) << CString("Scale") << INT(1) << std::bit_cast<UINT>(2.0f);
    }));
    b.frameDll->Attach();
    ASSERT_TRUE(b.frameDll->HasFunction());
    // The recorder checks each frame and then scribbles over it, the held Frame itself.
    // The component sends its one held Frame each time, so a frame whose event was still
    // queued when the recorder scribbled over the previous one shows the scribble: every
    // frame read is a whole scaled one or that scribble, never a mixture.
    b.recorder->SetCode(CString("$n = 0; $bad = 0; $scribble = (0...64).map { |i| i + 0.5 }\n"
                                "def event(c, v, t)\n"
                                " a = v.to_array; $n += 1\n"
                                " whole = a.size == 64 && a.uniq.size == 1 && a[0] % 2 == 0\n"
                                " $bad += 1 unless whole || a == $scribble\n"
                                " 64.times { |i| v[i] = i + 0.5 }\n"
                                "end; nil"));
    ASSERT_TRUE(b.recorder->RunCode(false, true));
    b.sender->SetCode(CString("$f ||= Frame.new(64); k = rand(1000); 64.times { |i| $f[i] = k }; output(0, $f)"));

    std::atomic<bool> done{false};
    std::thread audio([&] {
        while (!done)
            b.Render(0, RenderBench::kBlock);
    });
    int sent = 0;
    for (int i = 0; i < 200; ++i) {
        // A job the audio thread could not post in time switches its Ruby component off
        // (the sender's value release, the recorder's event): both are switched on again
        // for the next frame.
        b.sender->SetRubyOff(false, false);
        b.recorder->SetRubyOff(false, false);
        sent += b.sender->RunCode(false, true) ? 1 : 0;
        // The frame just sent is rewritten while it may be on its way.
        FrameDllBench::Eval("64.times { |i| $f[i] = 1 }; nil");
    }
    done = true;
    audio.join();
    b.Render(0, RenderBench::kBlock);
    b.Render(0, RenderBench::kBlock);
    EXPECT_EQ(FrameDllBench::Eval("$bad"), "0");
    EXPECT_GT(sent, 0);
    EXPECT_GT(std::stoi(FrameDllBench::Eval("$n")), 0);
}
