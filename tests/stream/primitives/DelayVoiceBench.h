#pragma once
// A poly synth whose section is one delay line: host MIDI into MIDI to voices, voices to
// poly, each voice's velocity / 127 into the line, the line into the poly sum and the sum
// to the host output. The line's length comes from an Int value; a voice limit, when
// given, bounds the blocks the voice source prepares (each carries a ring).
#include "stream/primitives/CInstStreamDelay.h"
#include "tests/devices/host/RenderBench.h"
#include "tests/stream/voices/PolyBench.h"
#include "tests/support/ScopedRunMode.h"

#include <cstring>

class DelayVoiceBench : protected RenderBench {
public:
    static constexpr int kVelocityOutput = 2;

    explicit DelayVoiceBench(int length, int voiceLimit = 0)
    {
        DefinePolyTypes(bench.Catalogue());
        bench.Catalogue().Define(77, {ctStream, ctInt}, {ctStream});
        bench.Catalogue().Register<CInstStreamDelay>(77);
        MakeEndPoints(0, 1);
        midi = bench.Make<CInstMidiToVoices>(CInstMidiToVoices::kTypeId);
        voices = bench.Make<CInstVoicesToPoly>(CInstVoicesToPoly::kTypeId);
        lengthValue = bench.Make<CValueInst>(PolyBench::kIntType);
        lengthValue->intValue = length;
        line = bench.Make<CInstStreamDelay>(77);
        auto* sum = bench.Make<CInstStreamPolyToMono>(CInstStreamPolyToMono::kTypeId);
        Synth().LinkHostMidiInput(midi, 0, "Midi");
        Link(midi, 0, voices, 0);
        if (voiceLimit > 0) {
            auto* limit = bench.Make<CValueInst>(PolyBench::kIntType);
            limit->intValue = voiceLimit;
            Link(limit, 0, midi, 1); // the voice limit
        }
        Link(voices, kVelocityOutput, line, 0);
        Link(lengthValue, 0, line, 1);
        Link(line, 0, sum, 0);
        Link(sum, 0, hostOut, 0);
        line->OnAttach(); // as after loading: the line takes its length
        Synth().Recompile(true);
    }

    void Send(int status, int note, int velocity)
    {
        CMidiMessage message;
        message.InitShort(BYTE(status), BYTE(note), BYTE(velocity));
        Synth().ReceiveHostMidi(&message);
    }
    void SetLength(int samples)
    {
        lengthValue->intValue = samples;
        line->L2R_TriggerId(line->NextTriggerId(), 1);
    }
    // The line's output in one lane of one voice block, as the last sample left it.
    float LaneOutput(int block, int lane)
    {
        float value = 0.0f;
        std::memcpy(&value,
                    voices->GetBlock(block)->GetData() + line->GetOutputOffsets()[0] + 4 * lane,
                    sizeof value);
        return value;
    }
    void RenderSample() { Render(0, 1, 1); }

    ScopedRunMode mode{kRunModeVst3};
    CInstMidiToVoices* midi = nullptr;
    CInstVoicesToPoly* voices = nullptr;
    CValueInst* lengthValue = nullptr;
    CInstStreamDelay* line = nullptr;
};
