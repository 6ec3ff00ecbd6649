#pragma once
// A libVLC of the tests: a function table whose calls record what the components ask
// and answer what a test sets. The memory output's callbacks and their data are read
// back from the media's stream output chain, where libVLC reads them, so a test delivers sound through
// exactly what the component handed over.
#include "components/x86/video/VlcApi.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vlc_test {

struct FakeVlcState {
    // Set by the test.
    bool refuseInstance = false;
    bool refuseMedia = false;
    libvlc_state_t playState = libvlc_Playing;
    float position = 0.0f;
    // Recorded.
    std::vector<std::vector<std::string>> instanceArguments;
    std::vector<std::string> locations;
    std::vector<std::string> options;
    int liveInstances = 0;
    int livePlayers = 0;
    int liveMedia = 0;
    int plays = 0;
    int pauses = 0;
    int stops = 0;
    bool logRouted = false;
    libvlc_state_t state = libvlc_NothingSpecial;
    // The memory video output as the last player was given it.
    libvlc_video_lock_cb lockFrame = nullptr;
    libvlc_video_unlock_cb unlockFrame = nullptr;
    void* videoContext = nullptr;
    std::string chroma;
    unsigned formatWidth = 0;
    unsigned formatHeight = 0;
    unsigned formatPitch = 0;
    int nextFrames = 0;
};

FakeVlcState& Fake();
// The table; installing it makes the components call it (SetVlcApiForTests).
const VlcApi& FakeVlcApi();
void ResetFakeVlc();

// The number an option "name=value" of the last media carried; 0 without one.
long long OptionValue(const std::string& name);
// The number of a setting "key=value" in the stream output chain the last media carried.
long long ChainValue(const std::string& key);

// What libVLC's memory output does with one decoded buffer: asks the component for a
// buffer of the samples' size, fills it, and hands it back with the frame count.
// The size a playing media reports (0 × 0: not known yet). Any thread: the size is read
// by a probe's own thread.
void SetVideoSize(unsigned width, unsigned height);
// How many times a size was asked for since the reset.
int SizeQueries();

// What libVLC's memory video output does with one decoded frame: asks for a buffer, fills
// it with the byte value at the format's size, and hands it back. False when no buffer
// was given.
bool DeliverFrame(uint8_t value);
// The same with every pixel of that colour, in the byte order of "RV32": blue, green,
// red, then the unused fourth byte.
bool DeliverFrameOf(uint8_t blue, uint8_t green, uint8_t red, uint8_t fourth = 0);

void DeliverSound(const std::vector<int16_t>& samples, unsigned channels, unsigned frames);

} // namespace vlc_test
