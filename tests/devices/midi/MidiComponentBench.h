#pragma once
// The engine bench of the MIDI component tests: the scheduler off the wall clock (tests
// run its paths), and helpers that link probes, MIDI keepers and value sources to a
// component. Each test bench defines its own components' rows besides these.
#include "catalogue/types/ConnectorType.h"
#include "engine/events/CTimedEventScheduler.h"
#include "tests/devices/midi/MidiKeeper.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

class MidiComponentBench : public EngineBench {
public:
    enum : int { kIntSource = 9101, kStringSource = 9102, kProbe = 9103, kKeeper = 9104 };

    MidiComponentBench()
    {
        Synth().GetScheduler()->StopTimer();
        Synth().GetScheduler()->SetWallClock([this] { return m_wall; });
        TestCatalogue& c = Catalogue();
        c.Define(kIntSource, {}, {ctInt});
        c.Define(kStringSource, {}, {ctString});
        c.Define(kProbe, {ctTrigger}, {});
        c.Define(kKeeper, {ctMidi}, {});
    }
    CProbeInst* Probe(CInst* component, int output)
    {
        auto* probe = Make<CProbeInst>(kProbe);
        Link(component, output, probe, 0);
        return probe;
    }
    CMidiKeeper* Keeper(CInst* component, int output = 0)
    {
        auto* keeper = Make<CMidiKeeper>(kKeeper);
        Link(component, output, keeper, 0);
        return keeper;
    }
    CValueInst* IntInto(CInst* component, int input, int value)
    {
        auto* source = Make<CValueInst>(kIntSource);
        source->intValue = value;
        Link(source, 0, component, input);
        return source;
    }
    void StringInto(CInst* component, int input, const char* text)
    {
        auto* source = Make<CValueInst>(kStringSource);
        source->stringValue = CString(text);
        Link(source, 0, component, input);
    }
    // The timer path runs what is due: the events posted so far.
    void RunScheduler() { Synth().GetScheduler()->RunTimerTick(); }
    // The event clock moves on 10 ms (the window queue runs what is older than the clock),
    // then the window path runs.
    void RunWindowTick()
    {
        m_wall += 10;
        Synth().GetScheduler()->RunTimerTick();
        Synth().GetScheduler()->RunWindowTick();
    }
    template <class T>
    void Feed(T* component, CMidiMessage message)
    {
        component->L2R_Midi(component->NextTriggerId(), &message, 0);
    }

private:
    uint32_t m_wall = 1000;
};
