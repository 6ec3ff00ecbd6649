// Both audio file readers over arbitrary bytes: opening, reading in pieces and reading
// everything must neither crash nor read outside the input.
#include "components/system/waves/CMP3FileReader.h"
#include "components/system/waves/CWaveFileReader.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

void Exercise(AudioFile::CAbstractAudioFileReader& reader, std::span<const uint8_t> bytes)
{
    if (!reader.OpenSource(std::make_unique<CMemoryByteSource>(bytes)))
        return;
    (void)reader.GetChannels();
    (void)reader.GetSampleRate();
    float piece[37];
    reader.Read(piece, 37);
    SampleBuffer all;
    const uint32_t n = reader.ReadAll(all, 1u << 22);
    volatile float sink = 0;
    for (uint32_t i = 0; i < n; i += 97)
        sink = sink + all[i];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    AudioFile::CWaveFileReader wave;
    Exercise(wave, bytes);
    AudioFile::CMP3FileReader mp3;
    Exercise(mp3, bytes);
    return 0;
}
