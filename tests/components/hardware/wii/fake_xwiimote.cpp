// A stand-in for the Wii remote library: remotes the tests add, the events they queue,
// and the LED and rumble settings the component made.
#include "tests/components/hardware/wii/FakeXwiimote.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr unsigned kGone = 16; // the later revisions' "gone" event

// State of one simulated remote, shared by the control calls and the library calls. Handles refer
// to it by path, so several handles on one path see the same queue and settings.
struct Remote {
    unsigned available = 0;
    std::deque<xwii_event> events;
    bool unplugged = false;
    bool goneReported = false;
    // Indexed by LED number, 1 to 4; element 0 stays unused.
    bool leds[5] = {};
    bool rumble = false;
    int handles = 0;
};

// Guards g_order, g_remotes and the Remote entries. Find takes no lock itself: its callers hold
// this one for as long as they use the pointer.
std::mutex g_lock;
// Paths in the order they were added. The map sorts by path, so discovery walks this list instead.
std::vector<std::string> g_order;
std::map<std::string, Remote> g_remotes;

Remote* Find(const std::string& path)
{
    auto it = g_remotes.find(path);
    return it == g_remotes.end() ? nullptr : &it->second;
}

} // namespace

struct xwii_monitor {
    std::vector<std::string> paths;
    size_t next = 0;
};

// Keeps the path and not a Remote pointer: the calls look the remote up again, so a handle that
// outlives fake_xwii_reset finds nothing instead of reading freed memory.
struct xwii_iface {
    std::string path;
    bool open = false;
};

extern "C" {

void fake_xwii_reset(void)
{
    std::lock_guard lock(g_lock);
    g_order.clear();
    g_remotes.clear();
}

void fake_xwii_add(const char* path, unsigned available)
{
    std::lock_guard lock(g_lock);
    g_order.push_back(path);
    g_remotes[path].available = available;
}

void fake_xwii_push(const char* path, const struct xwii_event* event)
{
    std::lock_guard lock(g_lock);
    if (Remote* remote = Find(path))
        remote->events.push_back(*event);
}

void fake_xwii_unplug(const char* path)
{
    std::lock_guard lock(g_lock);
    if (Remote* remote = Find(path))
        remote->unplugged = true;
}

int fake_xwii_led(const char* path, unsigned led)
{
    std::lock_guard lock(g_lock);
    Remote* remote = Find(path);
    // The range test must precede the array access; LED 5 or an unknown path reads as off.
    return remote && led >= 1 && led <= 4 && remote->leds[led];
}

int fake_xwii_rumble(const char* path)
{
    std::lock_guard lock(g_lock);
    Remote* remote = Find(path);
    return remote && remote->rumble;
}

int fake_xwii_open_handles(const char* path)
{
    std::lock_guard lock(g_lock);
    Remote* remote = Find(path);
    return remote ? remote->handles : 0;
}

// Takes a snapshot of the remotes plugged in now. One added later shows up only in a new monitor,
// and polling needs no lock because it reads just this copy.
struct xwii_monitor* xwii_monitor_new(bool, bool)
{
    std::lock_guard lock(g_lock);
    auto* monitor = new xwii_monitor;
    for (const std::string& path : g_order)
        if (!g_remotes[path].unplugged)
            monitor->paths.push_back(path);
    return monitor;
}

char* xwii_monitor_poll(struct xwii_monitor* monitor)
{
    if (monitor->next >= monitor->paths.size())
        return nullptr;
    // The copy comes from malloc, so the caller has to free it.
    return strdup(monitor->paths[monitor->next++].c_str());
}

void xwii_monitor_unref(struct xwii_monitor* monitor)
{
    delete monitor;
}

int xwii_iface_new(struct xwii_iface** dev, const char* syspath)
{
    std::lock_guard lock(g_lock);
    Remote* remote = Find(syspath);
    if (!remote || remote->unplugged)
        return -ENODEV;
    *dev = new xwii_iface{syspath};
    return 0;
}

void xwii_iface_unref(struct xwii_iface* dev)
{
    std::lock_guard lock(g_lock);
    // Only an opened handle was counted, and after a reset there may be no remote left to count
    // on.
    if (Remote* remote = Find(dev->path); remote && dev->open)
        --remote->handles;
    delete dev;
}

int xwii_iface_open(struct xwii_iface* dev, unsigned int)
{
    std::lock_guard lock(g_lock);
    Remote* remote = Find(dev->path);
    if (!remote || remote->unplugged)
        return -ENODEV;
    // Opening the same handle again must not raise the count, since unref lowers it once.
    if (!dev->open)
        ++remote->handles;
    dev->open = true;
    return 0;
}

// Leaves the count alone: a handle counts as open until it is unreferenced.
void xwii_iface_close(struct xwii_iface*, unsigned int) {}

unsigned int xwii_iface_available(struct xwii_iface* dev)
{
    std::lock_guard lock(g_lock);
    Remote* remote = Find(dev->path);
    return remote ? remote->available : 0;
}

int xwii_iface_watch(struct xwii_iface*, bool)
{
    return 0;
}

int xwii_iface_dispatch(struct xwii_iface* dev, struct xwii_event* ev, size_t size)
{
    std::lock_guard lock(g_lock);
    Remote* remote = Find(dev->path);
    if (!remote)
        return -ENODEV;
    std::memset(ev, 0, size);
    // Tested before the queue, so events still waiting when the remote is unplugged are not
    // delivered.
    if (remote->unplugged) {
        if (remote->goneReported)
            return -ENODEV;
        remote->goneReported = true;
        ev->type = kGone;
        return 0;
    }
    if (remote->events.empty())
        return -EAGAIN;
    // Copies no more than the caller's structure holds, which may be smaller than ours.
    std::memcpy(ev, &remote->events.front(), std::min(size, sizeof(xwii_event)));
    remote->events.pop_front();
    return 0;
}

int xwii_iface_set_led(struct xwii_iface* dev, unsigned int led, bool state)
{
    std::lock_guard lock(g_lock);
    Remote* remote = Find(dev->path);
    if (!remote || led < 1 || led > 4)
        return -EINVAL;
    remote->leds[led] = state;
    return 0;
}

int xwii_iface_rumble(struct xwii_iface* dev, bool on)
{
    std::lock_guard lock(g_lock);
    Remote* remote = Find(dev->path);
    if (!remote)
        return -ENODEV;
    remote->rumble = on;
    return 0;
}
}
