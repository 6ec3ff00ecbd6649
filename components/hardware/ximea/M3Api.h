#pragma once
// The calls of the XIMEA camera library (m3api) that the camera component uses, declared
// here from the library's published interface. Every call answers the library's result
// code, 0 for success.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace ximea {

constexpr int32_t kOk = 0;
// Parameter value types.
constexpr uint32_t kTypeInteger = 0;
constexpr uint32_t kTypeFloat = 1;
// Image data formats.
constexpr int32_t kMono8 = 0;
constexpr int32_t kMono16 = 1;
constexpr int32_t kRgb24 = 2;
constexpr int32_t kRgb32 = 3;

// The library's image record. The caller sets size (the record's length) and leaves the
// buffer null, so the library hands out a buffer of its own, valid until the next grab
// or close on that camera.
struct Image {
    uint32_t size;
    void* buffer;
    uint32_t bufferSize;
    int32_t format;
    uint32_t width;
    uint32_t height;
    uint32_t frameNumber;
    uint32_t timestampSeconds;
    uint32_t timestampMicroseconds;
    uint32_t inputLevel;
    uint32_t blackLevel;
    uint32_t lineExtraBytes;
    uint32_t originX;
    uint32_t originY;
};
// The record's layout on the library of each bitness (the buffer pointer sets the rest).
constexpr size_t ByBits(size_t on64, size_t on32)
{
    return sizeof(void*) == 8 ? on64 : on32;
}
static_assert(sizeof(Image) == ByBits(64, 56), "the record the library reads and fills");
static_assert(offsetof(Image, buffer) == ByBits(8, 4) && offsetof(Image, bufferSize) == ByBits(16, 8) &&
              offsetof(Image, format) == ByBits(20, 12) && offsetof(Image, width) == ByBits(24, 16) &&
              offsetof(Image, height) == ByBits(28, 20));

} // namespace ximea

struct M3Api {
    using Handle = void*;
    int32_t (*openDevice)(uint32_t index, Handle* camera);
    int32_t (*closeDevice)(Handle camera);
    int32_t (*setParam)(Handle camera, const char* name, void* value, uint32_t size, uint32_t type);
    int32_t (*getImage)(Handle camera, uint32_t timeoutMs, ximea::Image* image);
};

// The bound calls, or nothing when the library or one of its calls is missing.
std::optional<M3Api> BindM3Api();
