#pragma once
// One libVLC instance, one media and one media player, through which the video input
// plays a file. Used on the UI thread only; libVLC's own threads call back into the
// video input, never into the player. When libVLC is missing or refuses to start the
// player has neither instance nor player: every operation then does nothing, OpenFile
// answers false and both state queries false.
#include <memory>

struct libvlc_media_player_t;

class VlcPlayer {
public:
    VlcPlayer();
    // Releases the media (when one was made), the player and the instance, in this order.
    ~VlcPlayer();
    VlcPlayer(const VlcPlayer&) = delete;
    VlcPlayer& operator=(const VlcPlayer&) = delete;

    // The path's media, held until the player is destroyed, becomes the player's; true
    // when a media was made.
    bool OpenFile(const char* path);
    void Play();
    // Toggles between paused and playing.
    void Pause();
    // Returns once libVLC's decoding threads have stopped: no video callback runs after it.
    void Stop();
    // Shows the next frame and leaves the player paused.
    void NextFrame();
    void SetMute(bool mute);
    bool IsPlaying() const;
    bool IsPaused() const;
    // libvlc_media_player_get_position, 0 without a player.
    float GetPosition() const;

    // The player, for the calls the video input makes itself (callbacks, format, size);
    // null without one.
    libvlc_media_player_t* GetPlayerHandle() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
