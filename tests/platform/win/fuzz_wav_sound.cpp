// Sound files from anywhere: the decoder never reads past the bytes it is given and
// answers whole frames.
#include "platform/win/WavSound.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    if (const std::optional<WavSound> sound = DecodeWavSound(bytes)) {
        if (sound->channels < 1 || sound->samples.size() % size_t(sound->channels) != 0)
            std::abort();
        if (sound->samples.size() > size)
            std::abort(); // every sample takes at least one byte of the file
    }
    return 0;
}
