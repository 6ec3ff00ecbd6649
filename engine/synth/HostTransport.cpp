#include "engine/protocol/services/HostTransport.h"

#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CInst.h"
#include "engine/synth/CSynth.h"
#include "engine/protocol/services/EngineLock.h"
#include "base/COptions.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

static_assert(std::atomic<double>::is_always_lock_free && std::atomic<float>::is_always_lock_free);
static_assert(sizeof(std::atomic<float>) == sizeof(float));
static_assert(sizeof(std::atomic<double>) == sizeof(double));

constexpr double kInitialValues[kHostSyncValueCount] = {120.0, 0, 0, 0, 4.0, 4.0, 0, 0};

struct HostSyncState {
    std::atomic<double> values[kHostSyncValueCount];
    std::atomic<float> floats[kHostSyncValueCount];
    std::atomic<bool> raised[kHostSyncValueCount];
    std::vector<IHostSyncSubscriber*> subscribers[kHostSyncValueCount]; // under the engine lock

    HostSyncState() { Reset(); }
    void Reset()
    {
        for (int i = 0; i < kHostSyncValueCount; ++i) {
            values[i].store(kInitialValues[i]);
            floats[i].store(float(kInitialValues[i]));
            raised[i].store(false);
        }
    }
};

HostSyncState& State()
{
    static HostSyncState state;
    return state;
}

struct HostInfo {
    std::mutex lock;
    CString texts[2];
    int number = 0;
    bool known = false;
    std::vector<CInst*> components;
};

HostInfo& Info()
{
    static HostInfo info;
    return info;
}

std::atomic<int> g_maxCodeSize{-1};

// All bits set: what compiled code reads as true, in the double and in the float.
double TrueDouble()
{
    static const double value = [] {
        double d;
        const uint64_t bits = ~uint64_t(0);
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }();
    return value;
}

float TrueFloat()
{
    static const float value = [] {
        float f;
        const uint32_t bits = ~uint32_t(0);
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }();
    return value;
}

void Store(int index, double value, float copy)
{
    State().values[index].store(value, std::memory_order_relaxed);
    State().floats[index].store(copy, std::memory_order_relaxed);
}

void SetPlain(int index, double value)
{
    const double old = State().values[index].load(std::memory_order_relaxed);
    // NaN compares unequal to everything, itself included, so it always raises.
    if (!(value == old))
        State().raised[index].store(true, std::memory_order_relaxed);
    Store(index, value, float(value));
}

void SetBool(int index, bool value)
{
    const bool old = State().values[index].load(std::memory_order_relaxed) != 0.0;
    if (value != old)
        State().raised[index].store(true, std::memory_order_relaxed);
    // A NaN (all bits set) is "not 0" for every reader, as compiled code expects.
    if (value)
        Store(index, TrueDouble(), TrueFloat());
    else
        Store(index, 0.0, 0.0f);
}

bool ValidIndex(int index)
{
    return index >= 0 && index < kHostSyncValueCount;
}

} // namespace

void HostSync_SetTempo(double bpm) { SetPlain(hsTempo, bpm); }
void HostSync_SetPpqPosition(double quarterNotes) { SetPlain(hsPpqPosition, quarterNotes); }
void HostSync_SetBarStartPosition(double quarterNotes) { SetPlain(hsBarStartPosition, quarterNotes); }
void HostSync_SetTimeSigNumerator(double value) { SetPlain(hsTimeSigNumerator, value); }
void HostSync_SetTimeSigDenominator(double value) { SetPlain(hsTimeSigDenominator, value); }
void HostSync_SetOffline(bool offline) { SetBool(hsOffline, offline); }
void HostSync_SetPlaying(bool playing) { SetBool(hsPlaying, playing); }

void HostSync_AdvancePpqPosition(double quarterNotes)
{
    const double position = State().values[hsPpqPosition].load(std::memory_order_relaxed) + quarterNotes;
    Store(hsPpqPosition, position, float(position));
    if (quarterNotes != 0.0)
        State().raised[hsPpqPosition].store(true, std::memory_order_relaxed);
}

HostSyncPpqCursor HostSync_PpqCursor()
{
    // The loop's plain stores are what relaxed atomic stores are on this platform.
    HostSyncState& state = State();
    return {reinterpret_cast<double*>(&state.values[hsPpqPosition]),
            reinterpret_cast<float*>(&state.floats[hsPpqPosition])};
}

void HostSync_RaisePpqPosition()
{
    State().raised[hsPpqPosition].store(true, std::memory_order_relaxed);
}

double HostSync_GetValue(int index)
{
    return ValidIndex(index) ? State().values[index].load(std::memory_order_relaxed) : 0.0;
}

bool HostSync_IsRaised(int index)
{
    return ValidIndex(index) && State().raised[index].load(std::memory_order_relaxed);
}

const float* HostSync_FloatAddress(int index)
{
    return ValidIndex(index) ? reinterpret_cast<const float*>(&State().floats[index]) : nullptr;
}

const double* HostSync_DoubleAddress(int index)
{
    return ValidIndex(index) ? reinterpret_cast<const double*>(&State().values[index]) : nullptr;
}

void HostSync_NotifyAll()
{
    HostSyncState& state = State();
    EngineLockScope lock;
    bool chosen = false;
    CallId id = 0;
    for (int index = 0; index < kHostSyncValueCount; ++index) {
        if (!state.raised[index].exchange(false, std::memory_order_relaxed))
            continue;
        std::vector<IHostSyncSubscriber*>& list = state.subscribers[index];
        // By index, re-reading the length: a subscriber may unsubscribe while told.
        for (size_t i = 0; i < list.size(); ++i) {
            IHostSyncSubscriber* subscriber = list[i];
            if (!chosen) {
                CSynth* synth = subscriber->GetSubscriberSynth();
                if (!synth)
                    continue;
                id = synth->NextCallId();
                chosen = true;
            }
            subscriber->OnHostSyncChanged(index, id);
        }
    }
}

bool HostSync_Subscribe(int index, IHostSyncSubscriber* subscriber)
{
    if (!ValidIndex(index) || !subscriber)
        return false;
    EngineLockScope lock;
    std::vector<IHostSyncSubscriber*>& list = State().subscribers[index];
    if (std::find(list.begin(), list.end(), subscriber) != list.end())
        return false;
    list.push_back(subscriber);
    return true;
}

bool HostSync_Unsubscribe(int index, IHostSyncSubscriber* subscriber)
{
    if (!ValidIndex(index))
        return false;
    EngineLockScope lock;
    std::vector<IHostSyncSubscriber*>& list = State().subscribers[index];
    auto it = std::find(list.begin(), list.end(), subscriber);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

void HostSync_SetHostInfo(const CString& first, const CString& second, int number)
{
    std::vector<CInst*> components;
    {
        HostInfo& info = Info();
        std::lock_guard<std::mutex> guard(info.lock);
        info.texts[0] = first;
        info.texts[1] = second;
        info.number = number;
        info.known = true;
        components = info.components;
    }
    // Outside the lock: the triggers reach components that read the texts back.
    for (CInst* component : components) {
        const CallId id = component->NextTriggerId();
        for (int16_t output = 0; output < 3; ++output)
            if (CConnectorOut* connector = component->GetOutputConnector(output))
                connector->L2R_TriggerId(id);
    }
}

CString HostSync_GetHostText(int which)
{
    HostInfo& info = Info();
    std::lock_guard<std::mutex> guard(info.lock);
    return which == 0 || which == 1 ? info.texts[which] : CString();
}

int HostSync_GetHostNumber()
{
    HostInfo& info = Info();
    std::lock_guard<std::mutex> guard(info.lock);
    return info.number;
}

bool HostSync_IsHostInfoKnown()
{
    HostInfo& info = Info();
    std::lock_guard<std::mutex> guard(info.lock);
    return info.known;
}

void HostSync_AddHostInfoComponent(CInst* component)
{
    HostInfo& info = Info();
    std::lock_guard<std::mutex> guard(info.lock);
    if (component && std::find(info.components.begin(), info.components.end(), component) ==
                         info.components.end())
        info.components.push_back(component);
}

void HostSync_RemoveHostInfoComponent(CInst* component)
{
    HostInfo& info = Info();
    std::lock_guard<std::mutex> guard(info.lock);
    auto it = std::find(info.components.begin(), info.components.end(), component);
    if (it != info.components.end())
        info.components.erase(it);
}

int GetMaxCodeSize()
{
    int size = g_maxCodeSize.load(std::memory_order_relaxed);
    if (size < 0) {
        size = GetOptions().lastMaxCodeSize;
        g_maxCodeSize.store(size, std::memory_order_relaxed);
    }
    return size;
}

void SetMaxCodeSize(int bytes)
{
    g_maxCodeSize.store(bytes, std::memory_order_relaxed);
}

void HostSync_ResetForTest()
{
    {
        EngineLockScope lock;
        State().Reset();
        for (std::vector<IHostSyncSubscriber*>& list : State().subscribers)
            list.clear();
    }
    HostInfo& info = Info();
    std::lock_guard<std::mutex> guard(info.lock);
    info.texts[0] = info.texts[1] = CString();
    info.number = 0;
    info.known = false;
    info.components.clear();
    g_maxCodeSize.store(-1);
}
