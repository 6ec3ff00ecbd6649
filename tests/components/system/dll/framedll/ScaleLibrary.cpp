// A user library for the frame library component: "Scale" multiplies every sample by
// parameter 0 (leaves the samples as they are without parameters) and records what it
// was called with, where the tests read it through the loader.
#include <cstdint>

extern "C" {

__attribute__((visibility("default"))) int32_t lastCount = -1;
__attribute__((visibility("default"))) int32_t lastParameterCount = -1;
__attribute__((visibility("default"))) int32_t callCount = 0;

__attribute__((visibility("default"))) void Scale(int32_t count, float* samples, int32_t parameterCount,
                                                  float* parameters)
{
    lastCount = count;
    lastParameterCount = parameterCount;
    ++callCount;
    const float factor = parameterCount > 0 ? parameters[0] : 1.0f;
    for (int32_t i = 0; i < count; ++i)
        samples[i] *= factor;
}

} // extern "C"
