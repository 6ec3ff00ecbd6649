// The float-to-poly value through the host's render: every voice of a poly section
// carries it, a trigger changes no voice that is sounding, and voices started after it
// carry the new value.
#include "components/data/primitives/CInstFloatPrimitives.h"
#include "tests/devices/host/RenderBench.h"
#include "tests/stream/voices/PolyBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

namespace {

constexpr int kFloatToPoly = 19;
constexpr int kFloatSource = 9106;

class FloatToPolyRender : public ::testing::Test, protected RenderBench {
protected:
    FloatToPolyRender()
    {
        DefinePolyTypes(bench.Catalogue());
        bench.Catalogue().Define(kFloatToPoly, {ctFloat}, {ctPoly});
        bench.Catalogue().Define(kFloatSource, {}, {ctFloat});
    }
    void Send(int status, int note)
    {
        CMidiMessage message;
        message.InitShort(BYTE(status), BYTE(note), 100);
        Synth().ReceiveHostMidi(&message);
    }
    // The sum of the voices at the end of one block.
    float RenderedSum()
    {
        Render(0, kBlock, 1);
        return out[0].back();
    }

    ScopedRunMode mode{kRunModeVst3};
};

TEST_F(FloatToPolyRender, TheValueReachesEveryVoiceAtItsStart)
{
    // Host MIDI to voices; each voice's lane passes the float-to-poly value (its
    // frequency only ties the code to the voices); the poly sum to the host output.
    MakeEndPoints(0, 1);
    auto* midi = bench.Make<CInstMidiToVoices>(CInstMidiToVoices::kTypeId);
    auto* voices = bench.Make<CInstVoicesToPoly>(CInstVoicesToPoly::kTypeId);
    auto* value = bench.Make<CValueInst>(kFloatSource);
    value->floatValue = 0.25f;
    auto* toPoly = bench.Make<CInstFloatToPoly>(kFloatToPoly);
    auto* pass = bench.Make<CInstStreamCode>(CInstStreamCode::kDspTypeId);
    CMultiLineStateData state;
    state.text = "polyin v; polyin f; polyout o;\r\no = v & (f == f);\r\n";
    pass->ApplyEditState(state);
    auto* sum = bench.Make<CInstStreamPolyToMono>(CInstStreamPolyToMono::kTypeId);
    Synth().LinkHostMidiInput(midi, 0, "Midi");
    Link(midi, 0, voices, 0);
    Link(value, 0, toPoly, 0);
    Link(toPoly, 0, pass, 0);
    Link(voices, 0, pass, 1);
    Link(pass, 1, sum, 0);
    Link(sum, 0, hostOut, 0);
    Synth().Recompile(true);

    for (int note = 60; note < 66; ++note) // two voice blocks
        Send(0x90, note);
    EXPECT_EQ(RenderedSum(), 6 * 0.25f);

    value->floatValue = 0.5f;
    toPoly->L2R_TriggerId(toPoly->NextTriggerId(), 0);
    EXPECT_EQ(RenderedSum(), 6 * 0.25f) << "the sounding voices keep the value they started with";

    for (int note = 66; note < 68; ++note) // two lanes more of the second block
        Send(0x90, note);
    EXPECT_EQ(RenderedSum(), 6 * 0.25f + 2 * 0.5f);
}

} // namespace
