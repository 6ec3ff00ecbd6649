// The frame library component with Frames arriving on an audio thread while Ruby code on
// the interpreter rewrites both the Frames it sends and the Frames it gets back: every
// frame that comes out is one whole frame, scaled, whatever Ruby wrote meanwhile, and the
// threads share nothing unguarded (the thread checker's build).
#include "tests/components/system/dll/FrameDllBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <bit>

TEST(FrameDllConcurrency, FramesOnAnAudioThreadWhileRubyCodeRewritesThem)
{
    ScopedRunMode mode(kRunModeVst3);
    FrameDllBench b;
    FrameDllBench::LoadBody(b.frameDll, ArchiveBytes([](CArchive& ar) {
        ar << CString(CORVANE_FRAME_SCALE_LIBRARY) << CString("Scale") << INT(1) << std::bit_cast<UINT>(2.0f);
    }));
    b.frameDll->Attach();
    ASSERT_TRUE(b.frameDll->HasFunction());
    b.ExpectWholeFramesWhileRubyRewrites({});
}
