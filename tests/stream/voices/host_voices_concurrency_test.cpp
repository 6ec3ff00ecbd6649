// The host shell's thread starts, releases and deletes voices while the audio thread
// renders blocks that end them: the voice lists and records are only touched under the
// engine lock, and every voice the component still lists is one it holds.
#include "tests/stream/voices/HostVoiceRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

constexpr int kBlocks = 300;

void PlayWhileRendering(HostVoiceRig& rig, int limitInput, int keepStolenInput)
{
    rig.SetInt(limitInput, 3);
    rig.SetBoolean(keepStolenInput, true);
    // The host's records, made before the threads start.
    for (int i = 0; i < 64; ++i)
        rig.shell->parameters.push_back({0.0f, 0.0f, float(i % 7), 0.0f, 0.0f, 0.0f, 1.0f, float(i % 12) * 100.0f});
    std::atomic<bool> done{false};
    std::thread host([&] {
        std::vector<HostVoiceHandle> held;
        for (int round = 0; !done.load(); ++round) {
            const float* parameters = rig.shell->parameters[size_t(round % 64)].data();
            if (HostVoiceHandle handle = rig.shell->voices->NewVoice(parameters, round))
                held.push_back(handle);
            if (held.size() > 4) {
                rig.shell->voices->ReleaseVoice(held.front());
                rig.shell->voices->DeleteVoice(held.front());
                held.erase(held.begin());
            }
            std::this_thread::yield();
        }
        for (HostVoiceHandle handle : held) {
            rig.shell->voices->ReleaseVoice(handle);
            rig.shell->voices->DeleteVoice(handle);
        }
    });
    rig.RenderBlocks(kBlocks);
    done = true;
    host.join();
    for (int32_t id : rig.host->GetActiveVoices())
        EXPECT_NE(rig.host->FindVoice(id), nullptr);
    for (int32_t id : rig.host->GetStolenVoices())
        EXPECT_NE(rig.host->FindVoice(id), nullptr);
}

TEST(HostVoicesConcurrencyTest, VoicesComeAndGoFromTheHostsThreadWhileBlocksRender)
{
    HostVoiceRig rig(CInstFPVoices::kTypeId);
    PlayWhileRendering(rig, 1, 2);
}

TEST(HostVoicesConcurrencyTest, LayeredVoicesComeAndGoFromTheHostsThreadWhileBlocksRender)
{
    HostVoiceRig rig(CInstFPMultiVoices::kTypeId);
    rig.SetInts(1, {0, 0});
    PlayWhileRendering(rig, 0, 5);
}

} // namespace
