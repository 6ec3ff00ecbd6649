#pragma once
// The audio device selection components over the fake back ends: an engine whose device
// end points and selection components the test makes, the engine's device paths a
// recording stand-in, a source for the index inputs and probes of the outputs. The test
// thread stands for the UI side; triggers it sends wait for a UI drain.
#include "devices/audio/CInstAudioDeviceLists.h"
#include "devices/audio/CInstAudioDeviceTriggers.h"
#include "devices/audio/CInstStreamAsioIn.h"
#include "devices/audio/CInstStreamAsioOut.h"
#include "devices/audio/CInstStreamDirectSoundIn.h"
#include "devices/audio/CInstStreamDirectSoundOut.h"
#include "engine/synth/CSynth.h"
#include "platform/win/UiLock.h"
#include "platform/win/UiThread.h"
#include "tests/devices/audio/RecordingDevicePaths.h"
#include "tests/devices/host/RenderBench.h"
#include "tests/devices/audio/AudioDeviceBench.h"
#include "tests/support/ScopedRunMode.h"

enum : int {
    kIndexSource = 990, // one Int output
    kIntProbe = 991,    // one Int input
    kArrayProbe = 992,  // one StringArray input
    kBooleanProbe = 993, // one Boolean input
};

class AudioSelectionBench : protected RenderBench {
protected:
    AudioSelectionBench()
    {
        TestCatalogue& c = bench.Catalogue();
        c.Define(CInstStreamAsioIn::kTypeId, {}, {});
        c.Define(CInstStreamAsioOut::kTypeId, {}, {ctString});
        c.Define(CInstStreamDirectSoundIn::kTypeId, {}, {ctMono, ctMono});
        c.Define(CInstStreamDirectSoundOut::kTypeId, {ctMono, ctMono}, {ctString});
        c.Define(545, {}, {ctInt, ctStringArray});
        c.Define(546, {ctInt}, {ctInt});
        c.Define(1162, {}, {ctStringArray, ctStringArray});
        c.Define(1061, {}, {ctInt, ctStringArray});
        c.Define(1062, {ctInt}, {ctInt});
        c.Define(1004, {ctTrigger}, {ctBoolean});
        c.Define(501, {ctTrigger}, {});
        c.Define(kIndexSource, {}, {ctInt});
        c.Define(kIntProbe, {ctInt}, {});
        c.Define(kArrayProbe, {ctStringArray}, {});
        c.Define(kBooleanProbe, {ctBoolean}, {});
        Synth().SetAudioDevicePaths(&paths);
    }
    ~AudioSelectionBench() { Synth().SetAudioDevicePaths(nullptr); }

    template <class T> T* Make(int typeId) { return bench.Make<T>(typeId); }
    // A selection component whose index input a source feeds.
    template <class T> T* MakeFed(int typeId)
    {
        T* component = Make<T>(typeId);
        index = Make<CValueInst>(kIndexSource);
        Link(index, 0, component, 0);
        return component;
    }
    // The index arrives as a trigger and the UI side runs what it asked for.
    void Send(CInst* component, int value)
    {
        index->intValue = value;
        component->L2R_TriggerId(Synth().NextCallId(), 0);
        UiThread::RunOneDrain();
    }
    // Counts the triggers of one output.
    CProbeInst* Probe(CInst* component, int output, int probeType)
    {
        auto* probe = Make<CProbeInst>(probeType);
        Link(component, output, probe, 0);
        return probe;
    }

    ScopedRunMode mode{kRunModeVst3};
    AudioDeviceBench devices;
    RecordingDevicePaths paths;
    CValueInst* index = nullptr;
};
