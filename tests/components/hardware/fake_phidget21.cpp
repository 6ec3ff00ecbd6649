// The fake Phidgets library: every call of the binding's list, exported under its name.
#include "tests/components/hardware/FakePhidget21.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string_view>
#include <thread>
#include <tuple>
#include <type_traits>

struct PhidgetDevice {
    int number;
    std::string deviceClass;
    bool deleted = false;
    bool attached = false; // getters fail while no device is attached
    std::map<std::string, double> store;
    std::map<std::string, std::pair<void*, void*>> handlers; // event: handler, context
};

namespace {

struct Fake {
    std::mutex mutex;
    std::vector<std::unique_ptr<PhidgetDevice>> devices; // kept until Reset
    std::vector<std::string> log;
    int deletedCalls = 0;

    // Held while a callback runs: deleting a handle waits for it, as the library's own
    // delete waits for its callback threads. Before mutex.
    std::recursive_mutex delivering;
    std::mutex queueMutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> queue;
    bool running = false; // a job taken from the queue is under way
    std::thread thread;
    bool stop = false;

    Fake()
    {
        thread = std::thread([this] { Run(); });
    }
    ~Fake()
    {
        {
            std::lock_guard lock(queueMutex);
            stop = true;
        }
        changed.notify_all();
        thread.join();
    }
    void Run()
    {
        std::unique_lock lock(queueMutex);
        for (;;) {
            changed.wait(lock, [this] { return stop || !queue.empty(); });
            if (stop)
                return;
            std::function<void()> job = std::move(queue.front());
            queue.pop_front();
            running = true;
            lock.unlock();
            job();
            lock.lock();
            running = false;
            changed.notify_all();
        }
    }
    void Queue(std::function<void()> job)
    {
        {
            std::lock_guard lock(queueMutex);
            queue.push_back(std::move(job));
        }
        changed.notify_all();
    }
};

Fake& TheFake()
{
    static Fake fake;
    return fake;
}

void Put(std::ostringstream& out, PhidgetHandle h) { out << '#' << (h ? h->number : 0); }
void Put(std::ostringstream& out, int v) { out << v; }
void Put(std::ostringstream& out, int64_t v) { out << v; }
void Put(std::ostringstream& out, double v) { out << v; }
void Put(std::ostringstream& out, unsigned char v) { out << int(v); }
void Put(std::ostringstream& out, const char* v) { out << '"' << (v ? v : "") << '"'; }
// The code bytes handed to send: as many as the longest code has.
void Put(std::ostringstream& out, unsigned char* v)
{
    if (!v) {
        out << "null";
        return;
    }
    char hex[3];
    for (int k = 0; k < 16; ++k) {
        std::snprintf(hex, sizeof hex, "%02x", v[k]);
        out << hex;
    }
}
void Put(std::ostringstream& out, PhidgetIRCodeInfo* v)
{
    if (!v) {
        out << "null";
        return;
    }
    out << '{' << v->bitCount << ' ' << v->encoding << ' ' << v->length << ' ' << v->gap << ' ' << v->trail << ' '
        << v->header[0] << ' ' << v->header[1] << ' ' << v->one[0] << ' ' << v->one[1] << ' ' << v->zero[0] << ' '
        << v->zero[1] << " |";
    for (int k = 0; k < 26 && v->repeat[k]; ++k)
        out << ' ' << v->repeat[k];
    out << "| " << v->minimumRepeat << " '";
    for (int k = 0; k < 16 && v->toggleMask[k]; ++k)
        out << char(v->toggleMask[k]);
    out << "' " << v->carrierFrequency << ' ' << v->dutyCycle << '}';
}
template <class T>
void Put(std::ostringstream& out, T* v) { out << (v ? "&" : "null"); }
template <class R, class... A>
void Put(std::ostringstream& out, R (*v)(A...)) { out << (v ? "handler" : "null"); }

template <class T>
double AsNumber(T v)
{
    if constexpr (std::is_arithmetic_v<T>)
        return double(v);
    else
        return 0;
}

// The call's class and operation: "CPhidgetStepper_setEngaged" gives "Stepper", "setEngaged".
std::pair<std::string, std::string> Split(const char* name)
{
    const std::string text(name);
    const size_t underscore = text.find('_');
    return {text.substr(8, underscore - 8), text.substr(underscore + 1)};
}

// The store key of a getter or setter: the name after get or set, then the index the
// call takes when it has one besides its value.
template <class... A>
std::string Key(const std::string& property, A... args)
{
    std::string key = property;
    if constexpr (sizeof...(A) >= 2) {
        const auto first = std::get<0>(std::tuple<A...>(args...));
        if constexpr (std::is_integral_v<decltype(first)>)
            key += std::to_string(first);
    }
    return key;
}

template <class T>
void Answer(T* out, double value)
{
    if constexpr (std::is_arithmetic_v<T> && !std::is_const_v<T>)
        *out = T(value);
}

template <class... A>
int Call(const char* name, PhidgetHandle h, A... args)
{
    Fake& fake = TheFake();
    std::lock_guard lock(fake.mutex);
    std::ostringstream line;
    line << name << '(';
    Put(line, h);
    ((line << ", ", Put(line, args)), ...);
    line << ')';
    fake.log.push_back(line.str());
    if (!h)
        return 1;
    if (h->deleted) {
        ++fake.deletedCalls;
        return 1;
    }
    const auto [deviceClass, operation] = Split(name);
    if (operation == "delete") {
        h->deleted = true;
    } else if (operation.rfind("set_On", 0) == 0) {
        const std::string event = operation.substr(4, operation.find("_Handler") - 4);
        if constexpr (sizeof...(A) == 2) {
            using Handler = std::tuple_element_t<0, std::tuple<A...>>;
            if constexpr (std::is_pointer_v<Handler> && std::is_function_v<std::remove_pointer_t<Handler>>) {
                const auto tuple = std::tuple<A...>(args...);
                h->handlers[event] = {reinterpret_cast<void*>(std::get<0>(tuple)), std::get<1>(tuple)};
            }
        }
    } else if (operation.rfind("get", 0) == 0) {
        if (!h->attached)
            return 1;
        if constexpr (sizeof...(A) >= 1) {
            const std::string key = Key(operation.substr(3), args...);
            const auto found = h->store.find(key);
            if (found == h->store.end())
                return 1;
            const auto last = std::get<sizeof...(A) - 1>(std::tuple<A...>(args...));
            if constexpr (std::is_pointer_v<decltype(last)>)
                if (last)
                    Answer(last, found->second);
        }
    } else if (operation.rfind("set", 0) == 0) {
        if constexpr (sizeof...(A) >= 1) {
            const auto last = std::get<sizeof...(A) - 1>(std::tuple<A...>(args...));
            h->store[Key(operation.substr(3), args...)] = AsNumber(last);
        }
    }
    return 0;
}

int Create(const char* name, PhidgetHandle* h)
{
    Fake& fake = TheFake();
    std::lock_guard lock(fake.mutex);
    fake.devices.push_back(std::make_unique<PhidgetDevice>());
    PhidgetDevice& device = *fake.devices.back();
    device.number = int(fake.devices.size());
    device.deviceClass = Split(name).first;
    fake.log.push_back(std::string(name) + "(#" + std::to_string(device.number) + ")");
    if (h)
        *h = &device;
    return 0;
}

template <class... A>
int Dispatch(const char* name, A... args)
{
    if constexpr (sizeof...(A) == 1 && (std::is_same_v<A, PhidgetHandle*> && ...)) {
        return Create(name, args...);
    } else {
        std::unique_lock<std::recursive_mutex> delivering;
        if (std::string_view(name).ends_with("_delete"))
            delivering = std::unique_lock(TheFake().delivering);
        return Call(name, args...);
    }
}

} // namespace

extern "C" {
#define FAKE_PHIDGET21_CALL(name, parameters, arguments) \
    __attribute__((visibility("default"))) int name parameters { return Dispatch(#name, PHIDGET21_UNPACK arguments); }
#define PHIDGET21_UNPACK(...) __VA_ARGS__
PHIDGET21_CALLS(FAKE_PHIDGET21_CALL)
#undef FAKE_PHIDGET21_CALL
}

namespace fake_phidget {

void Reset()
{
    Flush();
    Fake& fake = TheFake();
    std::lock_guard lock(fake.mutex);
    fake.log.clear();
    fake.deletedCalls = 0;
    // Devices stay, with their handlers: their components may still hold them.
}

std::vector<std::string> Log()
{
    Fake& fake = TheFake();
    std::lock_guard lock(fake.mutex);
    return fake.log;
}

std::vector<std::string> Calls(const std::string& head)
{
    std::vector<std::string> calls;
    for (const std::string& line : Log())
        if (line.rfind(head, 0) == 0)
            calls.push_back(line);
    return calls;
}

PhidgetHandle Latest(const std::string& deviceClass)
{
    Fake& fake = TheFake();
    std::lock_guard lock(fake.mutex);
    for (auto it = fake.devices.rbegin(); it != fake.devices.rend(); ++it)
        if ((*it)->deviceClass == deviceClass && !(*it)->deleted)
            return it->get();
    return nullptr;
}

int CallsOnDeletedHandles()
{
    Fake& fake = TheFake();
    std::lock_guard lock(fake.mutex);
    return fake.deletedCalls;
}

void Store(PhidgetHandle handle, const std::string& key, double value)
{
    Fake& fake = TheFake();
    std::lock_guard lock(fake.mutex);
    handle->store[key] = value;
}

void Fire(PhidgetHandle handle, const std::string& event, std::function<void(void*, void*)> call)
{
    TheFake().Queue([handle, event, call = std::move(call)] {
        std::pair<void*, void*> handler{nullptr, nullptr};
        Fake& fake = TheFake();
        std::lock_guard delivering(fake.delivering);
        {
            std::lock_guard lock(fake.mutex);
            if (handle->deleted)
                return;
            const auto found = handle->handlers.find(event);
            if (found == handle->handlers.end())
                return;
            handler = found->second;
        }
        call(handler.first, handler.second);
    });
}

void SetAttached(PhidgetHandle handle, bool attached)
{
    Fake& fake = TheFake();
    std::lock_guard lock(fake.mutex);
    handle->attached = attached;
}

void Attach(PhidgetHandle handle, int deviceId, int serial)
{
    Store(handle, "DeviceID", deviceId);
    Store(handle, "SerialNumber", serial);
    Fire(handle, "OnAttach", [handle](void* handler, void* context) {
        SetAttached(handle, true);
        reinterpret_cast<PhidgetEventHandler>(handler)(handle, context);
    });
}

void Detach(PhidgetHandle handle)
{
    Fire(handle, "OnDetach", [handle](void* handler, void* context) {
        SetAttached(handle, false);
        reinterpret_cast<PhidgetEventHandler>(handler)(handle, context);
    });
}

void Flush()
{
    Fake& fake = TheFake();
    std::unique_lock lock(fake.queueMutex);
    fake.changed.wait(lock, [&] { return fake.queue.empty() && !fake.running; });
}

} // namespace fake_phidget
