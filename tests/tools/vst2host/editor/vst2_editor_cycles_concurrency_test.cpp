// A thousand editor open and close cycles of the example synth under a private Xvfb
// while a host thread processes audio and plays notes: every cycle opens under the host's
// window, leaves nothing behind, and the audio never stops or goes wrong.
#include "EditorHost.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace {

using namespace vst2_editor_test;

constexpr int kCycles = 1000;
constexpr int32_t kFrames = 256;

TEST(Vst2EditorCycles, AThousandOpenAndCloseCyclesWhileTheHostProcessesAudio)
{
    REQUIRE_XVFB(SharedXvfbServer());
    HostScreen screen;
    ASSERT_NE(screen.Get(), nullptr);
    TempFolder folder;
    Vst2Instance instance(LibraryOf(WriteExampleProduct(folder)));
    instance.Start(48000, kFrames);
    const int outputs = instance.Effect().numOutputs;
    ASSERT_GT(outputs, 0);

    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::atomic<bool> finite{true};
    std::thread audio([&] {
        std::vector<std::vector<float>> out(static_cast<size_t>(outputs), std::vector<float>(kFrames));
        std::vector<float*> outPointers;
        for (auto& run : out)
            outPointers.push_back(run.data());
        float* in[1] = {nullptr};
        for (int block = 0; !stop.load(); ++block) {
            if (block % 8 == 0) // a note on, and later its note off
                instance.SendMidi({{0, {uint8_t(block % 16 == 0 ? 0x90 : 0x80), 60, 100}}});
            instance.ProcessReplacing(in, outPointers.data(), kFrames);
            for (const auto& run : out)
                for (float sample : run)
                    if (!std::isfinite(sample))
                        finite.store(false);
            blocks.fetch_add(1);
        }
    });

    const Window host = screen.NewWindow();
    for (int i = 0; i < kCycles; ++i) {
        ASSERT_EQ(instance.Dispatch(vst2::effEditOpen, 0, 0, AsParent(host)), 1) << i;
        instance.Dispatch(vst2::effEditIdle);
        instance.Dispatch(vst2::effEditClose);
    }
    const int during = blocks.load();
    stop.store(true);
    audio.join();
    EXPECT_TRUE(screen.Children(host).empty());
    EXPECT_GT(during, 0) << "the audio ran meanwhile";
    EXPECT_TRUE(finite.load());
}

} // namespace
