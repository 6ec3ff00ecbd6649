#pragma once
// An engine with the host end points registered in a test catalogue, host buffers of one
// block and a few helpers, for the render tests.
#include "catalogue/types/ConnectorType.h"
#include "devices/host/CInstMidiVstInput.h"
#include "devices/host/CInstMidiVstOutput.h"
#include "devices/host/CInstStreamVstInput.h"
#include "devices/host/CInstStreamVstOutput.h"
#include "engine/protocol/CMidiMessage.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/CTimedEventMIDI.h"
#include "engine/events/CTimedEventScheduler.h"
#include "stream/base/CInstStreamBase.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <vector>

// Records what MIDI reaches its input and the sample counter of the main output then.
// Timed MIDI events arrive as MIDI components take them, through T_Event.
class CMidiProbe : public CInst {
public:
    using CInst::CInst;
    void T_Event(CTimedEventBase* event, int16_t input) override
    {
        if (event->GetKind() == CTimedEventBase::kindMidi)
            OnMidi(&static_cast<CTimedEventMIDI*>(event)->GetMessage(), input);
    }
    void L2R_Midi(CallId, CMidiMessage* message, int16_t) override
    {
        statuses.push_back(message->m_status);
        counters.push_back(GetSynth()->GetMainSampleCounter());
        messages.push_back(*message);
    }
    std::vector<int> statuses;
    std::vector<int32_t> counters;
    std::vector<CMidiMessage> messages;
};

// A stream component without code (it only forwards the walks to its inputs) or with
// the code text a test gives it.
class CPassStream : public CInstStreamBase {
public:
    using CInstStreamBase::CInstStreamBase;
    void UseText(const char* key, const char* text)
    {
        if (!UseCachedCode(key))
            CompileAndCacheCode(key, text);
    }
};

enum : int {
    kGreenSource = 960, // one Float output
    kMidiSink = 961,    // one Midi input
    kDoubleSink = 962,  // one StreamDouble input, one Stream output
    kMonoSink = 963,    // two Mono inputs: stands for the root module's connectors
    kStreamSource = 964, // one Stream output
};

class RenderBench {
public:
    static constexpr int kBlock = 256;

    RenderBench()
    {
        // Events run where the tests render them, never on the wall clock's timer.
        Synth().GetScheduler()->StopTimer();
        TestCatalogue& c = bench.Catalogue();
        c.Define(CInstStreamVstInput::kTypeId, {}, {});
        c.Define(CInstStreamVstOutput::kTypeId, {}, {});
        c.Define(CInstMidiVstInput::kTypeId, {}, {ctMidi});
        c.Define(CInstMidiVstOutput::kTypeId, {ctMidi}, {});
        c.Define(kGreenSource, {}, {ctFloat});
        c.Define(kMidiSink, {ctMidi}, {});
        c.Define(kDoubleSink, {ctStreamDouble}, {ctStream});
        c.Define(kMonoSink, {ctMono, ctMono}, {});
        c.Define(kStreamSource, {}, {ctStream});
        c.Register<CInstStreamVstInput>(CInstStreamVstInput::kTypeId);
        c.Register<CInstStreamVstOutput>(CInstStreamVstOutput::kTypeId);
        c.Register<CInstMidiVstInput>(CInstMidiVstInput::kTypeId);
        c.Register<CInstMidiVstOutput>(CInstMidiVstOutput::kTypeId);
        for (int ch = 0; ch < 2; ++ch) {
            in[ch].resize(kBlock);
            out[ch].assign(kBlock, -1.0f);
            for (int i = 0; i < kBlock; ++i)
                in[ch][size_t(i)] = float(ch + 1) * 0.001f * float(i + 1);
            inPtr[ch] = in[ch].data();
            outPtr[ch] = out[ch].data();
        }
    }

    CSynth& Synth() { return bench.Synth(); }

    // A plug-in input with `inputs` channels and a plug-in output with `outputs`.
    void MakeEndPoints(int inputs, int outputs)
    {
        hostIn = bench.Make<CInstStreamVstInput>(CInstStreamVstInput::kTypeId);
        for (int i = 0; i < inputs; ++i)
            hostIn->AddOutput();
        hostOut = bench.Make<CInstStreamVstOutput>(CInstStreamVstOutput::kTypeId);
        for (int i = 0; i < outputs; ++i)
            hostOut->AddInput();
    }

    void Render(int start, int count, int channels = 2)
    {
        Synth().Render(inPtr, outPtr, start, count, false, channels);
    }

    EngineBench bench;
    std::vector<float> in[2];
    std::vector<float> out[2];
    float* inPtr[2] = {};
    float* outPtr[2] = {};
    CInstStreamVstInput* hostIn = nullptr;
    CInstStreamVstOutput* hostOut = nullptr;
};
