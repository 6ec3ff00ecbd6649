#pragma once
// libVLC as the media components call it: a table of its C functions bound at run time
// from libvlc.so.5 (with libvlccore.so.9 beside it), so that no deliverable names either
// library and a host without them still loads the plug-in. The table is bound all or
// none, once, then kept; tests put a table of their own in its place.
#include <vlc/vlc.h>

// One row per call the components make, in the order of the table's fields.
#define CORVANE_VLC_CALLS(X)                 \
    X(libvlc_new)                            \
    X(libvlc_release)                        \
    X(libvlc_log_set)                        \
    X(libvlc_media_new_location)             \
    X(libvlc_media_new_path)                 \
    X(libvlc_media_add_option)               \
    X(libvlc_media_release)                  \
    X(libvlc_media_player_new)               \
    X(libvlc_media_player_new_from_media)    \
    X(libvlc_media_player_set_media)         \
    X(libvlc_media_player_release)           \
    X(libvlc_media_player_play)              \
    X(libvlc_media_player_pause)             \
    X(libvlc_media_player_stop)              \
    X(libvlc_media_player_next_frame)        \
    X(libvlc_media_player_get_state)         \
    X(libvlc_media_player_get_position)      \
    X(libvlc_audio_set_mute)                 \
    X(libvlc_video_set_callbacks)            \
    X(libvlc_video_set_format)               \
    X(libvlc_video_get_size)

struct VlcApi {
#define CORVANE_VLC_FIELD(name) decltype(&::name) name = nullptr;
    CORVANE_VLC_CALLS(CORVANE_VLC_FIELD)
#undef CORVANE_VLC_FIELD
};

// The bound table, or null while the libraries or one of the calls are missing (tried
// again on the next call). Any thread.
const VlcApi* GetVlcApi();

// libvlc_new with these arguments, its log routed to our debug log so that nothing is
// printed to the host's streams; null when there is no table or libVLC refuses to start.
libvlc_instance_t* NewVlcInstance(const VlcApi& api, int argc, const char* const* argv);

// For tests: GetVlcApi answers this table (null: the bound one again).
void SetVlcApiForTests(const VlcApi* api);
// For tests: forgets the bound table, after the library files were changed.
void ForgetVlcApi();
