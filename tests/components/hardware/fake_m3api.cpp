// A fake XIMEA camera library: cameras by index, parameters kept and logged, pictures of
// a running pattern in the format and size last set, each in a buffer of its own that the
// next grab or the close frees (so a caller keeping the library's buffer reads freed
// memory, which the sanitizer sees).
#include "components/hardware/ximea/M3Api.h"
#include "tests/components/hardware/FakeM3Api.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int32_t kInvalidHandle = 1;
constexpr int32_t kNoDevice = 56;
constexpr int32_t kTimeout = 10;

struct Camera {
    std::map<std::string, double> params;
    std::vector<uint8_t> picture;
    uint32_t frames = 0;
};

struct Library {
    std::mutex lock;
    int cameras = 0;
    int grabMode = 0;
    int overrideFormat = -1;
    uint32_t overrideWidth = 0;
    uint32_t overrideHeight = 0;
    uint32_t overrideBufferSize = 0;
    std::map<void*, std::unique_ptr<Camera>> open;
    std::vector<uint8_t> last;
    std::vector<std::string> log;
};

Library& Lib()
{
    static Library library;
    return library;
}

uint32_t BytesPerPixel(int format)
{
    return format >= 0 && format <= 3 ? uint32_t(format) + 1 : 1;
}

uint32_t Param(const Camera& camera, const char* name, uint32_t fallback)
{
    const auto at = camera.params.find(name);
    return at == camera.params.end() ? fallback : uint32_t(at->second);
}

} // namespace

FAKE_EXPORT int32_t xiOpenDevice(uint32_t index, void** camera)
{
    Library& lib = Lib();
    std::lock_guard lock(lib.lock);
    lib.log.push_back("open " + std::to_string(index));
    if (int(index) >= lib.cameras || index > 1000)
        return kNoDevice;
    auto state = std::make_unique<Camera>();
    *camera = state.get();
    lib.open[state.get()] = std::move(state);
    return ximea::kOk;
}

FAKE_EXPORT int32_t xiCloseDevice(void* camera)
{
    Library& lib = Lib();
    std::lock_guard lock(lib.lock);
    lib.log.push_back("close");
    return lib.open.erase(camera) ? ximea::kOk : kInvalidHandle;
}

FAKE_EXPORT int32_t xiSetParam(void* camera, const char* name, void* value, uint32_t size, uint32_t type)
{
    Library& lib = Lib();
    std::lock_guard lock(lib.lock);
    const auto at = lib.open.find(camera);
    if (at == lib.open.end() || size != 4)
        return kInvalidHandle;
    char text[128];
    if (type == ximea::kTypeFloat) {
        float v = 0;
        std::memcpy(&v, value, sizeof v);
        at->second->params[name] = v;
        std::snprintf(text, sizeof text, "set %s %g float", name, double(v));
    } else {
        int32_t v = 0;
        std::memcpy(&v, value, sizeof v);
        at->second->params[name] = v;
        std::snprintf(text, sizeof text, "set %s %d int", name, v);
    }
    lib.log.emplace_back(text);
    return ximea::kOk;
}

FAKE_EXPORT int32_t xiGetImage(void* camera, uint32_t timeoutMs, ximea::Image* image)
{
    Library& lib = Lib();
    std::lock_guard lock(lib.lock);
    lib.log.push_back("grab " + std::to_string(timeoutMs));
    const auto at = lib.open.find(camera);
    if (at == lib.open.end() || !image || image->size != sizeof(ximea::Image))
        return kInvalidHandle;
    if (lib.grabMode == 1)
        return kTimeout;
    Camera& cam = *at->second;
    // The previous picture's buffer goes now, as the library's does.
    std::vector<uint8_t>().swap(cam.picture);
    if (lib.grabMode == 2)
        return ximea::kOk;
    const int format = lib.overrideFormat >= 0 ? lib.overrideFormat : int(Param(cam, "imgdataformat", 0));
    const uint32_t width = lib.overrideFormat >= 0 ? lib.overrideWidth : Param(cam, "width", 8);
    const uint32_t height = lib.overrideFormat >= 0 ? lib.overrideHeight : Param(cam, "height", 4);
    const size_t full = size_t(width) * height * BytesPerPixel(format);
    const size_t size = lib.overrideFormat >= 0 ? std::min<size_t>(lib.overrideBufferSize, full) : full;
    cam.picture.resize(size);
    ++cam.frames;
    for (size_t i = 0; i < size; ++i)
        cam.picture[i] = uint8_t(i * 7 + cam.frames * 31 + (i >> 5));
    lib.last = cam.picture;
    image->buffer = cam.picture.empty() ? nullptr : cam.picture.data();
    image->bufferSize = uint32_t(size);
    image->format = format;
    image->width = width;
    image->height = height;
    image->frameNumber = cam.frames;
    return ximea::kOk;
}

FAKE_EXPORT void fake_xi_reset(void)
{
    Library& lib = Lib();
    std::lock_guard lock(lib.lock);
    lib.cameras = 0;
    lib.grabMode = 0;
    lib.overrideFormat = -1;
    lib.open.clear();
    lib.last.clear();
    lib.log.clear();
}

FAKE_EXPORT void fake_xi_set_cameras(int count)
{
    std::lock_guard lock(Lib().lock);
    Lib().cameras = count;
}

FAKE_EXPORT void fake_xi_set_grab_mode(int mode)
{
    std::lock_guard lock(Lib().lock);
    Lib().grabMode = mode;
}

FAKE_EXPORT void fake_xi_override_image(int format, uint32_t width, uint32_t height, uint32_t bufferSize)
{
    Library& lib = Lib();
    std::lock_guard lock(lib.lock);
    lib.overrideFormat = format;
    lib.overrideWidth = width;
    lib.overrideHeight = height;
    lib.overrideBufferSize = bufferSize;
}

FAKE_EXPORT uint32_t fake_xi_last_image(const uint8_t** bytes)
{
    Library& lib = Lib();
    std::lock_guard lock(lib.lock);
    *bytes = lib.last.data();
    return uint32_t(lib.last.size());
}

FAKE_EXPORT int fake_xi_log_count(void)
{
    std::lock_guard lock(Lib().lock);
    return int(Lib().log.size());
}

FAKE_EXPORT int fake_xi_log_entry(int index, char* text, int capacity)
{
    Library& lib = Lib();
    std::lock_guard lock(lib.lock);
    if (index < 0 || size_t(index) >= lib.log.size() || capacity <= 0)
        return 0;
    return std::snprintf(text, size_t(capacity), "%s", lib.log[size_t(index)].c_str());
}

FAKE_EXPORT void fake_xi_clear_log(void)
{
    std::lock_guard lock(Lib().lock);
    Lib().log.clear();
}
