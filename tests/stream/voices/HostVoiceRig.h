#pragma once
// A stand-in for the host shell of run modes 4 and 5 and a poly synth it plays: a host
// voice component into voices to poly, a phasor at each lane's frequency that falls
// silent with the envelope, summed into the plug-in output, rendered through the engine.
#include "engine/sound/IHostVoices.h"
#include "stream/voices/CInstFPMultiVoices.h"
#include "tests/devices/host/RenderBench.h"
#include "tests/stream/voices/PolyBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

// What the host shell does: it finds the engine's host voice component, installs itself as
// the voice handler and keeps the parameter records of its voices alive.
class StandInHostShell : public IHostVoiceHandler {
public:
    explicit StandInHostShell(CSynth& synth) : voices(synth.GetVoiceManager())
    {
        if (voices)
            voices->SetHostVoiceHandler(this);
    }
    // A shell that goes before the engine takes its handler back.
    virtual ~StandInHostShell()
    {
        if (voices)
            voices->SetHostVoiceHandler(nullptr);
    }

    // A voice of the note identity at the pitch (note units) and level.
    HostVoiceHandle Start(float identity, float note, float level, int32_t tag)
    {
        std::array<float, kHostVoiceParameterCount>& p = parameters.emplace_back();
        p.fill(0.0f);
        p[2] = identity;
        p[5] = 0.25f;
        p[6] = level;
        p[7] = (note - 72.0f) * 100.0f;
        return voices->NewVoice(p.data(), tag);
    }
    void VoiceOver(int32_t tag, int flag) override { over.emplace_back(tag, flag); }

    IHostVoices* voices;
    std::deque<std::array<float, kHostVoiceParameterCount>> parameters;
    std::vector<std::pair<int32_t, int>> over; // under the engine lock
};

inline void DefineHostVoiceTypes(TestCatalogue& c)
{
    c.Define(CInstFPVoices::kTypeId, {ctTrigger, ctInt, ctBoolean, ctBoolean, ctBoolean, ctBoolean},
             {ctVoices});
    c.Define(CInstFPMultiVoices::kTypeId,
             {ctInt, ctIntArray, ctIntArray, ctIntArray, ctIntArray, ctBoolean, ctBoolean, ctBoolean,
              ctBoolean},
             {ctVoices});
    c.Register<CInstFPVoices>(CInstFPVoices::kTypeId);
    c.Register<CInstFPMultiVoices>(CInstFPMultiVoices::kTypeId);
}

class HostVoiceRig : protected RenderBench {
public:
    // The phasor's increment is the lane's frequency as a fraction of the rate.
    static constexpr const char* kPhasor =
        "polyin f; polyin st; polyout o; float ph;\r\n"
        "ph = ph + f; ph = ph - floor(ph); o = (ph - 0.5) & (st < 3.5);\r\n";

    explicit HostVoiceRig(int typeId)
    {
        DefinePolyTypes(bench.Catalogue());
        DefineHostVoiceTypes(bench.Catalogue());
        MakeEndPoints(0, 1);
        if (typeId == CInstFPMultiVoices::kTypeId)
            host = bench.Make<CInstFPMultiVoices>(typeId);
        else
            host = bench.Make<CInstFPVoices>(typeId);
        toPoly = bench.Make<CInstVoicesToPoly>(CInstVoicesToPoly::kTypeId);
        Link(host, 0, toPoly, 0);
        MakeEnvelopedPhasor(bench, toPoly, kPhasor, hostOut);
        // Outside the plug-in run modes the engine needs an audio device for the poly
        // section to collect its end points; the voices play in run mode 4.
        Synth().Recompile(true);
        SetRunMode(kRunModeFLStudio);
        shell.emplace(Synth());
    }

    void SetInt(int input, int value)
    {
        auto* source = bench.Make<CValueInst>(PolyBench::kIntType);
        source->intValue = value;
        Link(source, 0, host, input);
    }
    void SetBoolean(int input, bool value)
    {
        auto* source = bench.Make<CValueInst>(PolyBench::kBooleanType);
        source->boolValue = value;
        Link(source, 0, host, input);
    }
    void SetInts(int input, std::vector<int> values)
    {
        auto* source = bench.Make<CValueInst>(PolyBench::kIntArrayType);
        source->ints = std::move(values);
        Link(source, 0, host, input);
        host->L2R_TriggerId(host->NextTriggerId(), int16_t(input));
    }
    // Renders whole blocks, appending the plug-in output.
    void RenderBlocks(int blocks)
    {
        for (int b = 0; b < blocks; ++b) {
            Render(0, kBlock, 1);
            rendered.insert(rendered.end(), out[0].begin(), out[0].end());
        }
    }
    const FPVoiceRecord& Voice(HostVoiceHandle handle)
    {
        const FPVoiceRecord* record = host->FindVoice(handle);
        EXPECT_NE(record, nullptr);
        static const FPVoiceRecord none;
        return record ? *record : none;
    }
    // The count of note-ons of the voice's lane.
    static float TriggerCount(const FPVoiceRecord& voice)
    {
        float count = -1.0f;
        if (voice.block)
            std::memcpy(&count, voice.block->GetData() + CSoundProcess::kTriggerOffset + 4 * voice.lane,
                        sizeof count);
        return count;
    }

    ScopedRunMode mode{kRunModeVst3};
    CInstFPVoices* host = nullptr;
    CInstVoicesToPoly* toPoly = nullptr;
    std::optional<StandInHostShell> shell;
    std::vector<float> rendered;
};
