// Frames set on one thread while the DMX sender transmits on its own: every frame on the
// wire is one that was set, whole, and the last one set goes out.
#include "components/hardware/VendorLibrary.h"
#include "components/hardware/dmx/CDmxSender.h"
#include "tests/components/hardware/FakeFtdi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

constexpr int kFrames = 10000;

// Frame k: k in the first two slots, the rest a pattern that follows from k.
CDmxSender::Frame Numbered(int k)
{
    CDmxSender::Frame frame;
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = uint8_t(k * 31 + int(i));
    frame[0] = uint8_t(k >> 8);
    frame[1] = uint8_t(k);
    return frame;
}

bool WaitForFrames(int count)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (fake_ftdi_frame_count() < count) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(DmxSenderConcurrency, EveryFrameOnTheWireIsOneThatWasSet)
{
    fake_ftdi_reset();
    fake_ftdi_set_adapters(1);
    SetVendorLibraryFiles(VendorFamily::ftdi, {CORVANE_FAKE_FTDI});
    {
        CDmxSender sender;
        ASSERT_EQ(sender.Open(0), 1);
        ASSERT_TRUE(WaitForFrames(1));
        std::thread setter([&sender] {
            for (int k = 1; k <= kFrames; ++k) {
                const CDmxSender::Frame frame = Numbered(k);
                sender.SetFrame(frame);
                if (k % 20 == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        setter.join();
        const int sent = fake_ftdi_frame_count();
        ASSERT_TRUE(WaitForFrames(sent + 2));
        sender.Close();
    }
    const auto frames = FakeFtdiFrames();
    ASSERT_GE(frames.size(), 4u);
    EXPECT_EQ(frames.front(), CDmxSender::Frame{}) << "nothing set yet: all slots 0";
    size_t i = 1;
    while (i < frames.size() && frames[i] == CDmxSender::Frame{})
        ++i;
    for (; i < frames.size(); ++i) {
        const int k = frames[i][0] << 8 | frames[i][1];
        ASSERT_TRUE(k >= 1 && k <= kFrames && frames[i] == Numbered(k)) << "frame " << i << " is torn";
    }
    EXPECT_EQ(frames.back(), Numbered(kFrames));
    EXPECT_EQ(fake_ftdi_malformed(), 0);
    EXPECT_EQ(fake_ftdi_calls_after_close(), 0);
    ResetVendorLibraryFiles(VendorFamily::ftdi);
    fake_ftdi_reset();
}

} // namespace
