/*
 * Wraps one libVLC instance with one media player and the media opened last. The constructor takes
 * the function table, then the instance, then the player, and stops at the first that fails. Later
 * calls test the player pointer, so a failed start leaves an object whose controls do nothing.
 * OpenFile has to succeed before Play has a file to play.
 */
#include "components/x86/video/VlcPlayer.h"

#include "components/x86/video/VlcApi.h"

#include <iterator>

namespace {

// libVLC 3 has no plug-in path option: it finds its plug-ins beside itself.
constexpr const char* kArguments[] = {"-I", "dumy", "--ignore-config", "--no-video-title-show"};

constexpr int kPlaying = 3; // libvlc_Playing
constexpr int kPaused = 4;  // libvlc_Paused

} // namespace

struct VlcPlayer::Impl {
    const VlcApi* api = nullptr;
    libvlc_instance_t* instance = nullptr;
    libvlc_media_t* media = nullptr;
    libvlc_media_player_t* player = nullptr;

    // Without a player the state is -1, which matches neither kPlaying nor kPaused, so both
    // queries answer false.
    int State() const { return player ? int(api->libvlc_media_player_get_state(player)) : -1; }
};

VlcPlayer::VlcPlayer() : m_impl(std::make_unique<Impl>())
{
    m_impl->api = GetVlcApi();
    if (!m_impl->api)
        return;
    m_impl->instance = NewVlcInstance(*m_impl->api, int(std::size(kArguments)), kArguments);
    if (m_impl->instance)
        m_impl->player = m_impl->api->libvlc_media_player_new(m_impl->instance);
}

VlcPlayer::~VlcPlayer()
{
    // The api pointer needs no test here: it is null just when the three handles are null too. The
    // instance goes last, as the media and the player were made from it.
    Impl& impl = *m_impl;
    if (impl.media)
        impl.api->libvlc_media_release(impl.media);
    if (impl.player)
        impl.api->libvlc_media_player_release(impl.player);
    if (impl.instance)
        impl.api->libvlc_release(impl.instance);
}

bool VlcPlayer::OpenFile(const char* path)
{
    Impl& impl = *m_impl;
    if (!impl.player || !path)
        return false;
    // The new media is made before the old one is let go, so a failure here leaves the previous
    // file in place.
    libvlc_media_t* media = impl.api->libvlc_media_new_path(impl.instance, path);
    if (!media)
        return false;
    impl.api->libvlc_media_player_set_media(impl.player, media);
    // The player holds its own reference; the one before is no longer needed.
    if (impl.media)
        impl.api->libvlc_media_release(impl.media);
    impl.media = media;
    return true;
}

void VlcPlayer::Play()
{
    if (m_impl->player)
        m_impl->api->libvlc_media_player_play(m_impl->player);
}

void VlcPlayer::Pause()
{
    // libVLC's pause call is a toggle: on a paused player it resumes playback.
    if (m_impl->player)
        m_impl->api->libvlc_media_player_pause(m_impl->player);
}

void VlcPlayer::Stop()
{
    if (m_impl->player)
        m_impl->api->libvlc_media_player_stop(m_impl->player);
}

void VlcPlayer::NextFrame()
{
    if (m_impl->player)
        m_impl->api->libvlc_media_player_next_frame(m_impl->player);
}

void VlcPlayer::SetMute(bool mute)
{
    if (m_impl->player)
        m_impl->api->libvlc_audio_set_mute(m_impl->player, mute ? 1 : 0);
}

bool VlcPlayer::IsPlaying() const
{
    return m_impl->State() == kPlaying;
}

bool VlcPlayer::IsPaused() const
{
    return m_impl->State() == kPaused;
}

float VlcPlayer::GetPosition() const
{
    // libVLC reports the position as a fraction of the whole, so 0.5 is halfway, not a percentage.
    return m_impl->player ? m_impl->api->libvlc_media_player_get_position(m_impl->player) : 0.0f;
}

libvlc_media_player_t* VlcPlayer::GetPlayerHandle() const
{
    // Still owned by this object and valid until its destructor; null if the start failed.
    return m_impl->player;
}
