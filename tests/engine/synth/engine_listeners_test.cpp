// Registration of the engine listener interfaces with their engine's lists.
#include "engine/protocol/services/EngineListeners.h"
#include "tests/support/EngineBench.h"

#include <gtest/gtest.h>

namespace {

struct AllListeners : IAudioDeviceListener, ISampleRateListener, IMidiInputListener,
                      IMidiOutputListener, IPreCompileListener, IAfterLoadListener {
    explicit AllListeners(CSynth* synth)
        : IAudioDeviceListener(synth), ISampleRateListener(synth), IMidiInputListener(synth),
          IMidiOutputListener(synth), IPreCompileListener(synth), IAfterLoadListener(synth)
    {
    }
};

// How often each list of the engine holds the listener.
struct Counts {
    int audio, rate, midiIn, midiOut, preCompile, afterLoad;
    bool operator==(const Counts&) const = default;
};

template <class T, class L> int CountOf(const RegistrationList<T>& list, const L* listener)
{
    int n = 0;
    for (const T* entry : list)
        n += entry == listener;
    return n;
}

Counts CountsIn(CSynth& s, const AllListeners& l)
{
    return {CountOf(s.GetListeners().audioDeviceListeners, static_cast<const IAudioDeviceListener*>(&l)),
            CountOf(s.GetListeners().sampleRateListeners, static_cast<const ISampleRateListener*>(&l)),
            CountOf(s.GetListeners().midiInListeners, static_cast<const IMidiInputListener*>(&l)),
            CountOf(s.GetListeners().midiOutListeners, static_cast<const IMidiOutputListener*>(&l)),
            CountOf(s.GetListeners().preCompileListeners, static_cast<const IPreCompileListener*>(&l)),
            CountOf(s.GetListeners().afterLoadListeners, static_cast<const IAfterLoadListener*>(&l))};
}

void RegisterAll(AllListeners& l)
{
    l.IAudioDeviceListener::Register();
    l.ISampleRateListener::Register();
    l.IMidiInputListener::Register();
    l.IMidiOutputListener::Register();
    l.IPreCompileListener::Register();
    l.IAfterLoadListener::Register();
}

void UnregisterAll(AllListeners& l)
{
    l.IAudioDeviceListener::Unregister();
    l.ISampleRateListener::Unregister();
    l.IMidiInputListener::Unregister();
    l.IMidiOutputListener::Unregister();
    l.IPreCompileListener::Unregister();
    l.IAfterLoadListener::Unregister();
}

TEST(EngineListenersTest, RegisteringTwiceListsOnceAndOneRemovalTakesItOut)
{
    EngineBench bench;
    AllListeners listener(&bench.Synth());
    AllListeners other(&bench.Synth());
    RegisterAll(other);
    RegisterAll(listener);
    RegisterAll(listener);
    EXPECT_EQ(CountsIn(bench.Synth(), listener), (Counts{1, 1, 1, 1, 1, 1}));
    UnregisterAll(listener);
    EXPECT_EQ(CountsIn(bench.Synth(), listener), (Counts{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(CountsIn(bench.Synth(), other), (Counts{1, 1, 1, 1, 1, 1}));
    UnregisterAll(listener); // not listed: nothing changes
    EXPECT_EQ(CountsIn(bench.Synth(), other), (Counts{1, 1, 1, 1, 1, 1}));
    UnregisterAll(other);
}

TEST(EngineListenersTest, AListenerWithoutEngineRegistersNowhere)
{
    EngineBench bench;
    AllListeners listener(nullptr);
    RegisterAll(listener);
    EXPECT_EQ(CountsIn(bench.Synth(), listener), (Counts{0, 0, 0, 0, 0, 0}));
    UnregisterAll(listener);
}

} // namespace
