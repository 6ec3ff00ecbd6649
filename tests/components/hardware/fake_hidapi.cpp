// A stand-in for the HID library: devices live in memory and answer through the handler
// a test registers. A read waits for a report or its time-out, as the hidraw build does.
#include "tests/components/hardware/FakeHidapi.h"

#include "components/hardware/hid/HidApi.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using Info = HidDeviceInfo;

struct Device {
    std::string path;
    unsigned short vendorId, productId, release;
    std::wstring product, manufacturer;
    bool hasProduct, hasManufacturer;
    FakeHidHandler handler;
    void* context;
    bool unplugged = false;
    int refusals = 0;
    int openHandles = 0;
    int writes = 0;
    std::deque<std::vector<unsigned char>> pending;
};

struct Handle {
    std::shared_ptr<Device> device;
};

std::mutex g_mutex;
std::condition_variable g_changed;
std::vector<std::shared_ptr<Device>> g_devices;

std::shared_ptr<Device> Find(const char* path)
{
    for (auto& device : g_devices)
        if (device->path == path)
            return device;
    return nullptr;
}

wchar_t* CopyWide(const std::wstring& text, bool present)
{
    if (!present)
        return nullptr;
    auto* copy = new wchar_t[text.size() + 1];
    std::wmemcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

} // namespace

extern "C" {

void fake_hid_reset(void)
{
    std::lock_guard lock(g_mutex);
    for (auto& device : g_devices)
        device->unplugged = true;
    g_devices.clear();
    g_changed.notify_all();
}

void fake_hid_add(const char* path, unsigned short vendorId, unsigned short productId, unsigned short release,
                  const wchar_t* product, const wchar_t* manufacturer, FakeHidHandler handler, void* context)
{
    auto device = std::make_shared<Device>();
    device->path = path;
    device->vendorId = vendorId;
    device->productId = productId;
    device->release = release;
    device->hasProduct = product != nullptr;
    device->hasManufacturer = manufacturer != nullptr;
    device->product = product ? product : L"";
    device->manufacturer = manufacturer ? manufacturer : L"";
    device->handler = handler;
    device->context = context;
    std::lock_guard lock(g_mutex);
    g_devices.push_back(device);
}

void fake_hid_unplug(const char* path)
{
    std::lock_guard lock(g_mutex);
    for (size_t i = 0; i < g_devices.size(); ++i) {
        if (g_devices[i]->path == path) {
            g_devices[i]->unplugged = true;
            g_devices.erase(g_devices.begin() + long(i));
            break;
        }
    }
    g_changed.notify_all();
}

void fake_hid_refuse_opens(const char* path, int count)
{
    std::lock_guard lock(g_mutex);
    if (auto device = Find(path))
        device->refusals = count;
}

void fake_hid_push(const char* path, const unsigned char* report, size_t length)
{
    std::lock_guard lock(g_mutex);
    if (auto device = Find(path))
        device->pending.emplace_back(report, report + length);
    g_changed.notify_all();
}

int fake_hid_open_handles(const char* path)
{
    std::lock_guard lock(g_mutex);
    auto device = Find(path);
    return device ? device->openHandles : 0;
}

int fake_hid_writes(const char* path)
{
    std::lock_guard lock(g_mutex);
    auto device = Find(path);
    return device ? device->writes : 0;
}

Info* hid_enumerate(unsigned short, unsigned short)
{
    std::lock_guard lock(g_mutex);
    Info* head = nullptr;
    Info** tail = &head;
    for (auto& device : g_devices) {
        auto* info = new Info{};
        info->path = strdup(device->path.c_str());
        info->vendorId = device->vendorId;
        info->productId = device->productId;
        info->releaseNumber = device->release;
        info->product = CopyWide(device->product, device->hasProduct);
        info->manufacturer = CopyWide(device->manufacturer, device->hasManufacturer);
        info->interfaceNumber = -1;
        *tail = info;
        tail = &info->next;
    }
    return head;
}

void hid_free_enumeration(Info* devices)
{
    while (devices) {
        Info* next = devices->next;
        free(devices->path);
        delete[] devices->product;
        delete[] devices->manufacturer;
        delete devices;
        devices = next;
    }
}

Handle* hid_open_path(const char* path)
{
    std::lock_guard lock(g_mutex);
    auto device = Find(path);
    if (!device || device->unplugged)
        return nullptr;
    if (device->refusals > 0) {
        --device->refusals;
        return nullptr;
    }
    ++device->openHandles;
    return new Handle{device};
}

void hid_close(Handle* handle)
{
    if (!handle)
        return;
    {
        std::lock_guard lock(g_mutex);
        --handle->device->openHandles;
    }
    delete handle;
}

int hid_write(Handle* handle, const unsigned char* data, size_t length)
{
    std::unique_lock lock(g_mutex);
    Device& device = *handle->device;
    if (device.unplugged)
        return -1;
    ++device.writes;
    if (device.handler) {
        std::vector<unsigned char> reply(64);
        const size_t n = device.handler(device.context, data, length, reply.data(), reply.size());
        if (n > 0) {
            reply.resize(n);
            device.pending.push_back(std::move(reply));
            g_changed.notify_all();
        }
    }
    return int(length);
}

int hid_read_timeout(Handle* handle, unsigned char* data, size_t length, int milliseconds)
{
    std::unique_lock lock(g_mutex);
    Device& device = *handle->device;
    const auto ready = [&] { return device.unplugged || !device.pending.empty(); };
    if (milliseconds < 0)
        g_changed.wait(lock, ready);
    else if (!g_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), ready))
        return 0;
    if (device.unplugged)
        return -1;
    std::vector<unsigned char> report = std::move(device.pending.front());
    device.pending.pop_front();
    const size_t n = std::min(length, report.size());
    std::memcpy(data, report.data(), n);
    return int(n);
}

} // extern "C"
