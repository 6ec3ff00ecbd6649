// The player of the video input over the fake libVLC: what it makes and releases, its
// state queries around pause and stop, and a libVLC that refuses to start.
#include "components/hardware/VendorLibrary.h"
#include "components/x86/video/VlcPlayer.h"
#include "tests/components/x86/video/FakeVlc.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vlc_test;

// The fake's counters and settings are shared by the tests, so they are reset before its table is
// installed. Each test makes its player itself, after SetUp, so the player finds the fake.
class VlcPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetFakeVlc();
        SetVlcApiForTests(&FakeVlcApi());
    }
    void TearDown() override { SetVlcApiForTests(nullptr); }
};

TEST_F(VlcPlayerTest, PauseAndStopShowInTheStateQueriesAndEverythingMadeIsReleased)
{
    {
        // The inner block ends the player's life before the live counts are read, so they show
        // what its destructor released.
        VlcPlayer player;
        EXPECT_EQ(Fake().instanceArguments.back(),
                  (std::vector<std::string>{"-I", "dumy", "--ignore-config", "--no-video-title-show"}));
        EXPECT_TRUE(Fake().logRouted);
        EXPECT_NE(player.GetPlayerHandle(), nullptr);
        ASSERT_TRUE(player.OpenFile("/tmp/clip.avi"));
        EXPECT_EQ(Fake().locations.back(), "path:/tmp/clip.avi");
        player.Play();
        EXPECT_TRUE(player.IsPlaying());
        player.Pause();
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_TRUE(player.IsPaused());
        // Pause toggles: the second call resumes playback.
        player.Pause();
        EXPECT_TRUE(player.IsPlaying());
        player.Stop();
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_FALSE(player.IsPaused());
        // A second file: the first media is released, the second held.
        ASSERT_TRUE(player.OpenFile("/tmp/other.avi"));
        // One, not two: opening a file lets go of the media before it.
        EXPECT_EQ(Fake().liveMedia, 1);
    }
    EXPECT_EQ(Fake().liveMedia, 0);
    EXPECT_EQ(Fake().livePlayers, 0);
    EXPECT_EQ(Fake().liveInstances, 0);
}

TEST_F(VlcPlayerTest, WithoutAnInstanceEveryOperationDoesNothing)
{
    // Must be set before the player is made, as its constructor is what asks for the instance.
    Fake().refuseInstance = true;
    VlcPlayer player;
    EXPECT_EQ(player.GetPlayerHandle(), nullptr);
    EXPECT_FALSE(player.OpenFile("/tmp/clip.avi"));
    player.Play();
    player.Pause();
    player.NextFrame();
    player.SetMute(true);
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.IsPaused());
    EXPECT_EQ(player.GetPosition(), 0.0f);
    // The sum stays 0 only if none of the calls above reached libVLC.
    EXPECT_EQ(Fake().plays + Fake().pauses + Fake().stops, 0);
    EXPECT_TRUE(Fake().locations.empty());
}

TEST_F(VlcPlayerTest, WithoutLibvlcThereIsNoPlayer)
{
    // Takes the fake away, so that the player goes through the real binding, which then fails on
    // the path set next.
    SetVlcApiForTests(nullptr);
    SetVendorLibraryFiles(VendorFamily::vlc, {"/nonexistent/corvane/libvlc.so.5"});
    // Drops a table bound earlier in the process, which would otherwise still be handed out
    // despite the new path.
    ForgetVlcApi();
    {
        VlcPlayer player;
        EXPECT_EQ(player.GetPlayerHandle(), nullptr);
        EXPECT_FALSE(player.OpenFile("/tmp/clip.avi"));
        EXPECT_FALSE(player.IsPlaying());
    }
    // This fixture's TearDown only removes the fake, so the test restores the library files
    // itself, once the player is gone.
    ResetVendorLibraryFiles(VendorFamily::vlc);
    ForgetVlcApi();
}

} // namespace
