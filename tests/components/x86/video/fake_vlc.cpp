/*
 * Builds a table of lambdas that stand in for libVLC's functions, recording calls in one shared
 * state and answering from what a test put there. A component calling through the table leaves its
 * media options and video callbacks behind; the Deliver functions then play libVLC's part, reading
 * those recordings back and calling the component's own callbacks with sound or pixels. The state
 * is a single object reached through Fake(), so it outlives a test and has to be reset before the
 * next. A later media or player overwrites what an earlier one recorded.
 */
#include "tests/components/x86/video/FakeVlc.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace vlc_test {

namespace {

// Distinct addresses stand for the handles; the fake never follows them.
char g_instance;
char g_media;
char g_player;
// Kept out of FakeVlcState because an atomic member would delete the assignment that ResetFakeVlc
// relies on.
std::atomic<unsigned> g_videoWidth{0};
std::atomic<unsigned> g_videoHeight{0};
std::atomic<int> g_sizeQueries{0};

template <class T>
T* Handle(char& tag)
{
    return reinterpret_cast<T*>(&tag);
}

VlcApi MakeTable()
{
    VlcApi api;
    api.libvlc_new = [](int argc, const char* const* argv) -> libvlc_instance_t* {
        // Recorded ahead of the refusal, so a refused start still shows its arguments.
        Fake().instanceArguments.emplace_back(argv, argv + argc);
        if (Fake().refuseInstance)
            return nullptr;
        ++Fake().liveInstances;
        return Handle<libvlc_instance_t>(g_instance);
    };
    api.libvlc_release = [](libvlc_instance_t*) { --Fake().liveInstances; };
    api.libvlc_log_set = [](libvlc_instance_t*, libvlc_log_cb, void*) { Fake().logRouted = true; };
    api.libvlc_media_new_location = [](libvlc_instance_t*, const char* location) -> libvlc_media_t* {
        Fake().locations.emplace_back(location);
        // The options belong to the newest media. Clearing them even for a refused one keeps
        // OptionValue and ChainValue from reading a mix of two media.
        Fake().options.clear();
        if (Fake().refuseMedia)
            return nullptr;
        ++Fake().liveMedia;
        return Handle<libvlc_media_t>(g_media);
    };
    api.libvlc_media_new_path = [](libvlc_instance_t*, const char* path) -> libvlc_media_t* {
        // The prefix lets a test tell a media opened by path from one opened by location.
        Fake().locations.emplace_back(std::string("path:") + path);
        Fake().options.clear();
        if (Fake().refuseMedia)
            return nullptr;
        ++Fake().liveMedia;
        return Handle<libvlc_media_t>(g_media);
    };
    api.libvlc_media_add_option = [](libvlc_media_t*, const char* option) { Fake().options.emplace_back(option); };
    api.libvlc_media_release = [](libvlc_media_t*) { --Fake().liveMedia; };
    api.libvlc_media_player_new = [](libvlc_instance_t*) -> libvlc_media_player_t* {
        ++Fake().livePlayers;
        return Handle<libvlc_media_player_t>(g_player);
    };
    api.libvlc_media_player_new_from_media = [](libvlc_media_t*) -> libvlc_media_player_t* {
        ++Fake().livePlayers;
        return Handle<libvlc_media_player_t>(g_player);
    };
    api.libvlc_media_player_set_media = [](libvlc_media_player_t*, libvlc_media_t*) {};
    api.libvlc_media_player_release = [](libvlc_media_player_t*) { --Fake().livePlayers; };
    api.libvlc_media_player_play = [](libvlc_media_player_t*) {
        ++Fake().plays;
        Fake().state = Fake().playState;
        return 0;
    };
    api.libvlc_media_player_pause = [](libvlc_media_player_t*) {
        ++Fake().pauses;
        // A toggle: paused becomes playing, and any other state, stopped included, becomes paused.
        Fake().state = Fake().state == libvlc_Paused ? libvlc_Playing : libvlc_Paused;
    };
    api.libvlc_media_player_stop = [](libvlc_media_player_t*) {
        ++Fake().stops;
        Fake().state = libvlc_Stopped;
    };
    api.libvlc_media_player_next_frame = [](libvlc_media_player_t*) { ++Fake().nextFrames; };
    api.libvlc_media_player_get_state = [](libvlc_media_player_t*) { return Fake().state; };
    api.libvlc_media_player_get_position = [](libvlc_media_player_t*) { return Fake().position; };
    api.libvlc_audio_set_mute = [](libvlc_media_player_t*, int) {};
    api.libvlc_video_set_callbacks = [](libvlc_media_player_t*, libvlc_video_lock_cb lock,
                                        libvlc_video_unlock_cb unlock, libvlc_video_display_cb, void* context) {
        // A probe's callbacks carry no context and draw nothing: the last player's stay.
        if (!context)
            return;
        Fake().lockFrame = lock;
        Fake().unlockFrame = unlock;
        Fake().videoContext = context;
    };
    api.libvlc_video_set_format = [](libvlc_media_player_t*, const char* chroma, unsigned width, unsigned height,
                                     unsigned pitch) {
        Fake().chroma = chroma;
        Fake().formatWidth = width;
        Fake().formatHeight = height;
        Fake().formatPitch = pitch;
    };
    api.libvlc_video_get_size = [](libvlc_media_player_t*, unsigned, unsigned* width, unsigned* height) {
        ++g_sizeQueries;
        *width = g_videoWidth.load();
        *height = g_videoHeight.load();
        // Fails only when both sides are 0; a size of 640 × 0 would be reported as known.
        return *width || *height ? 0 : -1;
    };
    return api;
}

} // namespace

FakeVlcState& Fake()
{
    static FakeVlcState state;
    return state;
}

const VlcApi& FakeVlcApi()
{
    static const VlcApi api = MakeTable();
    return api;
}

void ResetFakeVlc()
{
    // Assigns into the same object, so references from Fake() stay valid. The callbacks become
    // null, and DeliverFrame answers false until a component hands over new ones.
    Fake() = FakeVlcState{};
    SetVideoSize(0, 0);
    g_sizeQueries = 0;
}

void SetVideoSize(unsigned width, unsigned height)
{
    g_videoWidth = width;
    g_videoHeight = height;
}

int SizeQueries()
{
    return g_sizeQueries.load();
}

bool DeliverFrame(uint8_t value)
{
    return DeliverFrameOf(value, value, value, value);
}

bool DeliverFrameOf(uint8_t blue, uint8_t green, uint8_t red, uint8_t fourth)
{
    FakeVlcState& fake = Fake();
    if (!fake.lockFrame)
        return false;
    void* planes[1] = {nullptr};
    void* picture = fake.lockFrame(fake.videoContext, planes);
    // Without a buffer nothing is written, but the unlock below still runs, so the component sees
    // its calls in pairs.
    if (planes[0]) {
        auto* bytes = static_cast<uint8_t*>(planes[0]);
        const uint8_t pixel[4] = {blue, green, red, fourth};
        // Fills whole rows, padding included. The pattern runs on across rows, so the colours stay
        // in place only while the pitch is a multiple of four.
        for (size_t i = 0; i < size_t(fake.formatPitch) * fake.formatHeight; ++i)
            bytes[i] = pixel[i % 4];
    }
    if (fake.unlockFrame)
        fake.unlockFrame(fake.videoContext, picture, planes);
    return planes[0] != nullptr;
}

long long OptionValue(const std::string& name)
{
    // The "=" belongs to the prefix so that a name does not match a longer one that starts with
    // it. The name needs its leading colon, as in ":sout-smem-audio-data".
    const std::string prefix = name + "=";
    for (const std::string& option : Fake().options) {
        if (option.compare(0, prefix.size(), prefix) == 0)
            return std::strtoll(option.c_str() + prefix.size(), nullptr, 10);
    }
    return 0;
}

long long ChainValue(const std::string& key)
{
    for (const std::string& option : Fake().options) {
        if (option.compare(0, 6, ":sout=") != 0)
            continue;
        // Finds the key anywhere in the chain, and strtoll stops at the first character after the
        // digits, such as a comma or brace.
        const size_t at = option.find(key + "=");
        if (at != std::string::npos)
            return std::strtoll(option.c_str() + at + key.size() + 1, nullptr, 10);
    }
    return 0;
}

void DeliverSound(const std::vector<int16_t>& samples, unsigned channels, unsigned frames)
{
    using Prerender = void (*)(void*, uint8_t**, size_t);
    using Postrender = void (*)(void*, uint8_t*, unsigned, unsigned, unsigned, unsigned, size_t, int64_t);
    // Where libVLC's memory output reads them, and as it turns the numbers back into
    // addresses: the low bits of the 64-bit value.
    auto* pre = reinterpret_cast<Prerender>(intptr_t(ChainValue("audio-prerender-callback")));
    auto* post = reinterpret_cast<Postrender>(intptr_t(ChainValue("audio-postrender-callback")));
    auto* data = reinterpret_cast<void*>(intptr_t(ChainValue("audio-data")));
    if (!pre || !post)
        return;
    // Taken from the samples and not from the frame count, so a test can announce more frames than
    // it delivers.
    const size_t size = samples.size() * sizeof(int16_t);
    uint8_t* buffer = nullptr;
    pre(data, &buffer, size);
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (size)
        std::memcpy(buffer, samples.data(), size);
    post(data, buffer, channels, 44100, frames, 16, size, 0);
}

} // namespace vlc_test
