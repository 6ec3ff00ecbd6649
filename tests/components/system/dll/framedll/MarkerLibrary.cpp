// A user library whose loading shows: its constructor creates the file that the
// environment variable CORVANE_TEST_LOAD_MARKER names. It exports "Scale" too, which
// negates the samples.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void MarkLoaded()
{
    if (const char* marker = std::getenv("CORVANE_TEST_LOAD_MARKER"))
        if (std::FILE* file = std::fopen(marker, "w"))
            std::fclose(file);
}

} // namespace

extern "C" __attribute__((visibility("default"))) void Scale(int32_t count, float* samples, int32_t, float*)
{
    for (int32_t i = 0; i < count; ++i)
        samples[i] = -samples[i];
}
