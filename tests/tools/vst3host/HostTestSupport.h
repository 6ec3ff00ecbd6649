#pragma once
// Helpers of the host tests: a scratch folder, files in and out, the fake plug-in's own
// report functions, and the audio the tests feed in.
#include "FakeGainPlugin.h"
#include "tests/support/ScratchFolder.h"
#include "tools/hostcommon/WavFile.h"

#include <cmath>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace host_test {

namespace fs = std::filesystem;

inline const std::string kFakeBundle = CORVANE_TEST_BUNDLES "/FakeGain.vst3";
inline const std::string kNoEntryBundle = CORVANE_TEST_BUNDLES "/NoEntry.vst3";

// The hosts' scratch folders.
class TempFolder : public ScratchFolder {
public:
    TempFolder() : ScratchFolder("corvane-vst3host") {}
};

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The fake plug-in's library, held open by the test so that its counters can be read
// after the host has let it go.
class FakeLibrary {
public:
    explicit FakeLibrary(const std::string& libraryPath)
        : m_handle(dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL))
    {
    }
    ~FakeLibrary()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    FakeLibrary(const FakeLibrary&) = delete;
    FakeLibrary& operator=(const FakeLibrary&) = delete;

    bool Loaded() const { return m_handle != nullptr; }
    int LiveObjects() const
    {
        return Get<fake_gain::LiveObjectsFunction>(fake_gain::kLiveObjectsName)();
    }
    int EntryDepth() const
    {
        return Get<fake_gain::EntryDepthFunction>(fake_gain::kEntryDepthName)();
    }
    std::string HostName() const
    {
        return Get<fake_gain::HostNameFunction>(fake_gain::kHostNameName)();
    }
    vst3::ProcessContext LastContext() const
    {
        vst3::ProcessContext context{};
        Get<fake_gain::LastContextFunction>(fake_gain::kLastContextName)(&context);
        return context;
    }

private:
    template <class F>
    F Get(const char* name) const
    {
        return reinterpret_cast<F>(dlsym(m_handle, name));
    }

    void* m_handle;
};

// A stereo ramp that repeats every 50 samples, never 0: left rises, right is its
// negative.
inline WavAudio TestInput(vst3::int32 sampleRate, size_t frames)
{
    WavAudio audio;
    audio.sampleRate = sampleRate;
    audio.channels.assign(2, std::vector<float>(frames));
    for (size_t i = 0; i < frames; ++i) {
        audio.channels[0][i] = float(i % 50 + 1) / 64.0f;
        audio.channels[1][i] = -audio.channels[0][i];
    }
    return audio;
}

// What a 16-bit file holds for a sample, read back.
inline float AsPcm16(float sample)
{
    const float limited = sample < -1.0f ? -1.0f : (sample > 1.0f ? 1.0f : sample);
    return float(int16_t(std::lround(limited * 32767.0f))) / 32768.0f;
}

} // namespace host_test
