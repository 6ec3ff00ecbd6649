// A fake libftdi1: adapters by count, every call logged with a monotonic time stamp,
// frames reassembled from the break and write calls, and any configuration step refused
// on request. Contexts are never really freed, so a call on a freed one is counted, not
// a fault.
#include "tests/components/hardware/FakeFtdi.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

struct FtdiContext {
    bool open = false;
    bool closed = false;
    bool freed = false;
    int step = 0; // 0 idle, 1 break on, 2 break off, 3 start code written
    unsigned char start = 0;
};

struct FtdiUsbDevice {
    int index;
};

struct FtdiDeviceList {
    FtdiDeviceList* next;
    FtdiUsbDevice* dev;
};

namespace {

struct LogEntry {
    std::string call;
    long long argument;
    long long ns;
};

struct Frame {
    unsigned char start;
    std::array<unsigned char, 512> slots;
};

struct FakeState {
    std::mutex lock;
    int adapters = 0;
    std::string refused;
    int writeDelayUs = 0;
    std::vector<LogEntry> log;
    std::vector<Frame> frames;
    int malformed = 0;
    int afterClose = 0;
    int writesStarted = 0;
    std::deque<std::unique_ptr<FtdiContext>> contexts;
    std::array<FtdiUsbDevice, 8> devices{{{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}}};
};

FakeState& State()
{
    static FakeState state;
    return state;
}

long long Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Logs the call under the lock; false when the call must fail.
bool Enter(FakeState& state, FtdiContext* context, const char* call, long long argument)
{
    state.log.push_back({call, argument, Now()});
    if (context && (context->closed || context->freed))
        ++state.afterClose;
    return state.refused != call;
}

void Break(FakeState& state, FtdiContext* context, int breakType)
{
    const int expected = breakType == 1 ? 0 : 1;
    if (context->step != expected)
        ++state.malformed;
    context->step = breakType == 1 ? 1 : 2;
}

void Written(FakeState& state, FtdiContext* context, const unsigned char* data, int size)
{
    if (context->step == 2 && size == 1) {
        context->start = data[0];
        context->step = 3;
        return;
    }
    if (context->step == 3 && size == 512) {
        Frame frame{context->start, {}};
        std::memcpy(frame.slots.data(), data, 512);
        state.frames.push_back(frame);
    } else {
        ++state.malformed;
    }
    context->step = 0;
}

} // namespace

// ---- Control ----------------------------------------------------------------------------

FAKE_EXPORT void fake_ftdi_reset(void)
{
    FakeState& state = State();
    std::lock_guard lock(state.lock);
    state.adapters = 0;
    state.refused.clear();
    state.writeDelayUs = 0;
    state.log.clear();
    state.frames.clear();
    state.malformed = 0;
    state.afterClose = 0;
    state.writesStarted = 0;
    state.contexts.clear();
}

FAKE_EXPORT void fake_ftdi_set_adapters(int count)
{
    std::lock_guard lock(State().lock);
    State().adapters = count;
}

FAKE_EXPORT void fake_ftdi_refuse(const char* call)
{
    std::lock_guard lock(State().lock);
    State().refused = call ? call : "";
}

FAKE_EXPORT void fake_ftdi_set_write_delay_us(int microseconds)
{
    std::lock_guard lock(State().lock);
    State().writeDelayUs = microseconds;
}

FAKE_EXPORT int fake_ftdi_log_count(void)
{
    std::lock_guard lock(State().lock);
    return int(State().log.size());
}

FAKE_EXPORT long long fake_ftdi_log_entry(int index, char* call, int capacity, long long* argument)
{
    std::lock_guard lock(State().lock);
    const LogEntry& entry = State().log.at(size_t(index));
    std::snprintf(call, size_t(capacity), "%s", entry.call.c_str());
    *argument = entry.argument;
    return entry.ns;
}

FAKE_EXPORT int fake_ftdi_frame_count(void)
{
    std::lock_guard lock(State().lock);
    return int(State().frames.size());
}

FAKE_EXPORT void fake_ftdi_frame(int index, unsigned char* start, unsigned char* slots)
{
    std::lock_guard lock(State().lock);
    const Frame& frame = State().frames.at(size_t(index));
    *start = frame.start;
    std::memcpy(slots, frame.slots.data(), 512);
}

FAKE_EXPORT int fake_ftdi_malformed(void)
{
    std::lock_guard lock(State().lock);
    return State().malformed;
}

FAKE_EXPORT int fake_ftdi_calls_after_close(void)
{
    std::lock_guard lock(State().lock);
    return State().afterClose;
}

FAKE_EXPORT int fake_ftdi_live_contexts(void)
{
    std::lock_guard lock(State().lock);
    int live = 0;
    for (const auto& context : State().contexts)
        live += context->freed ? 0 : 1;
    return live;
}

FAKE_EXPORT int fake_ftdi_open_adapters(void)
{
    std::lock_guard lock(State().lock);
    int open = 0;
    for (const auto& context : State().contexts)
        open += context->open && !context->closed ? 1 : 0;
    return open;
}

FAKE_EXPORT int fake_ftdi_writes_started(void)
{
    std::lock_guard lock(State().lock);
    return State().writesStarted;
}

// ---- The library's calls ----------------------------------------------------------------

FAKE_EXPORT FtdiContext* ftdi_new(void)
{
    FakeState& state = State();
    std::lock_guard lock(state.lock);
    if (!Enter(state, nullptr, "ftdi_new", 0))
        return nullptr;
    state.contexts.push_back(std::make_unique<FtdiContext>());
    return state.contexts.back().get();
}

FAKE_EXPORT void ftdi_free(FtdiContext* context)
{
    FakeState& state = State();
    std::lock_guard lock(state.lock);
    // Freeing is the one call a closed context still takes.
    state.log.push_back({"ftdi_free", 0, Now()});
    if (context->freed)
        ++state.afterClose;
    context->freed = true;
}

FAKE_EXPORT int ftdi_usb_find_all(FtdiContext* context, FtdiDeviceList** list, int vendor, int product)
{
    FakeState& state = State();
    std::lock_guard lock(state.lock);
    if (!Enter(state, context, "ftdi_usb_find_all", vendor) || vendor != 0 || product != 0)
        return -3;
    *list = nullptr;
    const int count = std::min(state.adapters, int(state.devices.size()));
    for (int k = count - 1; k >= 0; --k)
        *list = new FtdiDeviceList{*list, &state.devices[size_t(k)]};
    return count;
}

FAKE_EXPORT void ftdi_list_free(FtdiDeviceList** list)
{
    while (*list) {
        FtdiDeviceList* next = (*list)->next;
        delete *list;
        *list = next;
    }
}

FAKE_EXPORT int ftdi_usb_open_dev(FtdiContext* context, FtdiUsbDevice* device)
{
    FakeState& state = State();
    std::lock_guard lock(state.lock);
    if (!Enter(state, context, "ftdi_usb_open_dev", device->index))
        return -8;
    context->open = true;
    return 0;
}

FAKE_EXPORT int ftdi_usb_close(FtdiContext* context)
{
    FakeState& state = State();
    std::lock_guard lock(state.lock);
    Enter(state, context, "ftdi_usb_close", 0);
    context->closed = true;
    return 0;
}

FAKE_EXPORT int ftdi_usb_reset(FtdiContext* context)
{
    FakeState& state = State();
    std::lock_guard lock(state.lock);
    return Enter(state, context, "ftdi_usb_reset", 0) ? 0 : -1;
}

FAKE_EXPORT int ftdi_set_baudrate(FtdiContext* context, int baudRate)
{
    FakeState& state = State();
    std::lock_guard lock(state.lock);
    return Enter(state, context, "ftdi_set_baudrate", baudRate) ? 0 : -1;
}

FAKE_EXPORT int ftdi_set_line_property(FtdiContext* context, int bits, int stopBits, int parity)
{
    FakeState& state = State();
    std::lock_guard lock(state.lock);
    return Enter(state, context, "ftdi_set_line_property", bits * 100 + stopBits * 10 + parity) ? 0 : -1;
}

FAKE_EXPORT int ftdi_set_line_property2(FtdiContext* context, int bits, int stopBits, int parity, int breakType)
{
    FakeState& state = State();
    std::lock_guard lock(state.lock);
    if (!Enter(state, context, "ftdi_set_line_property2", breakType))
        return -1;
    if (bits != 8 || stopBits != 2 || parity != 0)
        ++state.malformed;
    Break(state, context, breakType);
    return 0;
}

FAKE_EXPORT int ftdi_setflowctrl(FtdiContext* context, int flowControl)
{
    FakeState& state = State();
    std::lock_guard lock(state.lock);
    return Enter(state, context, "ftdi_setflowctrl", flowControl) ? 0 : -1;
}

FAKE_EXPORT int ftdi_setrts(FtdiContext* context, int rts)
{
    FakeState& state = State();
    std::lock_guard lock(state.lock);
    return Enter(state, context, "ftdi_setrts", rts) ? 0 : -1;
}

FAKE_EXPORT int ftdi_tcioflush(FtdiContext* context)
{
    FakeState& state = State();
    std::lock_guard lock(state.lock);
    return Enter(state, context, "ftdi_tcioflush", 0) ? 0 : -1;
}

FAKE_EXPORT int ftdi_write_data(FtdiContext* context, const unsigned char* data, int size)
{
    FakeState& state = State();
    int delay = 0;
    {
        std::lock_guard lock(state.lock);
        delay = state.writeDelayUs;
        ++state.writesStarted;
    }
    if (delay > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
    std::lock_guard lock(state.lock);
    if (!Enter(state, context, "ftdi_write_data", size))
        return -1;
    Written(state, context, data, size);
    return size;
}
