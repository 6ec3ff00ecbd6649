// The host's audio and MIDI through the schematic: end points, buses, the render path and
// the scheduler's timed events inside a block.
#include "engine/CEngineRegistry.h"
#include "engine/CSoundProcess.h"
#include "engine/CTimedEventBase.h"
#include "engine/EngineLock.h"
#include "engine/HostTransport.h"
#include "engine/IAudioOutputProcessing.h"
#include "shell/plugin/IVstPlugin.h"
#include "tests/devices/RenderBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Renders small graphs between host inputs and outputs and checks samples, MIDI, bus names and the
// transport position. Audio tests make the end points, link them, recompile and then render, in
// that order, since the compiled code reflects the links present at that moment. Render takes a
// start, a length and optionally the number of host channels, so one block can be split to place
// an event between two runs. MIDI and naming tests work on the engine's link calls directly and
// need no rendering unless a queued message has to be delivered.
class HostEndPointsTest : public ::testing::Test, protected RenderBench {
protected:
    ScopedRunMode mode{kRunModeVst3};
};

TEST_F(HostEndPointsTest, HostInputToHostOutputRendersTheInputExactly)
{
    MakeEndPoints(2, 2);
    Link(hostIn, 0, hostOut, 0);
    Link(hostIn, 1, hostOut, 1);
    Synth().Recompile(true);
    ASSERT_TRUE(hostOut->IsCompiled());
    Render(0, 100);
    Render(100, kBlock - 100); // a second run of the same block continues where it stopped
    EXPECT_EQ(out[0], in[0]);
    EXPECT_EQ(out[1], in[1]);
}

TEST_F(HostEndPointsTest, TwoHostInputsIntoOneStreamInputRenderTheirSum)
{
    MakeEndPoints(2, 1);
    // Both links end at the same input connector, and the engine has to add them up there; neither
    // may replace the other.
    Link(hostIn, 0, hostOut, 0);
    Link(hostIn, 1, hostOut, 0);
    Synth().Recompile(true);
    Render(0, kBlock, 1);
    for (int i = 0; i < kBlock; ++i)
        ASSERT_FLOAT_EQ(out[0][size_t(i)], in[0][size_t(i)] + in[1][size_t(i)]) << i;
}

TEST_F(HostEndPointsTest, ADoubleStreamFedFromAFloatStreamHoldsTheConvertedValue)
{
    MakeEndPoints(1, 1);
    CPassStream* sink = bench.Make<CPassStream>(kDoubleSink);
    Link(hostIn, 0, sink, 0);
    Link(sink, 0, hostOut, 0);
    Synth().Recompile(true);
    Render(0, 10, 1);
    const int merge = sink->GetInputConnector(0)->GetMergeOffset();
    // An offset below this limit would fall into the engine's own part of the process data.
    ASSERT_GE(merge, IAudioOutputProcessing::kEngineAreaSize);
    double lanes[4];
    std::memcpy(lanes, hostOut->GetSoundProcess()->GetData() + merge, sizeof lanes);
    // All four lanes must hold input sample 9, the last of the ten rendered, widened to double.
    // Widening a float is exact, so plain equality holds.
    for (double lane : lanes)
        EXPECT_EQ(lane, double(in[0][9]));
}

// Sets the source's value and sends its trigger when it falls due.
class SetValueEvent : public CTimedEventBase {
public:
    SetValueEvent(CValueInst* source, double time, float value)
        : CTimedEventBase(source, time), m_source(source), m_value(value)
    {
    }
    void Execute() override
    {
        // Set ahead of the trigger, so that a pull caused by it already finds the new value.
        m_source->floatValue = m_value;
        Trigger(m_source);
    }

private:
    CValueInst* m_source;
    float m_value;
};

TEST_F(HostEndPointsTest, AGreenValueFeedsTheStreamAndATimedEventChangesItAtItsSample)
{
    MakeEndPoints(0, 1);
    CValueInst* source = bench.Make<CValueInst>(kGreenSource);
    source->floatValue = 0.25f;
    Link(source, 0, hostOut, 0);
    Synth().Recompile(true);
    Render(0, 64, 1);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(out[0][size_t(i)], 0.25f) << i;

    const double t0 = Synth().GetEventTime();
    const double dt = 1.0 / Synth().GetSampleRate();
    // The event falls between samples 31 and 32 of the next run, so the change is first heard at
    // sample 32. The test hands the event over and does not delete it.
    Synth().PostTimedEvent(new SetValueEvent(source, t0 + 31.5 * dt, 0.75f));
    Render(0, 64, 1);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(out[0][size_t(i)], i < 32 ? 0.25f : 0.75f) << i;
}

TEST_F(HostEndPointsTest, AHostNoteReachesAMidiComponentAfterTheSamplesBeforeIt)
{
    MakeEndPoints(0, 1);
    CMidiProbe* probe = bench.Make<CMidiProbe>(kMidiSink);
    Synth().LinkHostMidiInput(probe, 0, "Midi");
    Synth().Recompile(true);
    // As the shell splits a block: render up to the event, deliver it, render the rest.
    CMidiMessage note;
    note.InitShort(0x90, 60, 100);
    // The first 100 samples are rendered before the message comes in, which is why the probe must
    // later report a counter of 100.
    Render(0, 100, 1);
    Synth().ReceiveHostMidi(&note);
    EXPECT_TRUE(probe->statuses.empty()); // queued, not delivered on the spot
    Render(100, kBlock - 100, 1);
    ASSERT_EQ(probe->statuses, std::vector<int>{0x90});
    EXPECT_EQ(probe->counters, std::vector<int32_t>{100});
}

TEST_F(HostEndPointsTest, SchematicMidiGoesBackThroughTheHostOutput)
{
    struct Plugin : IVstPlugin {
        int GetPluginVersion() override { return 1; }
        void Reserved() override {}
        void Unmute() override {}
        void Mute() override {}
        void ProgramChanged() override {}
        void ResizeEditor() override {}
        void SetEditing(int, bool) override {}
        void PerformEdit(int, float) override {}
        void SendMidi(CMidiMessage* message) override { sent.push_back(message->m_data1); }
        void SetLatency(int) override {}
        std::vector<int> sent;
    } plugin;
    // The engine holds a bare pointer to this local object; it is cleared at the end because the
    // engine outlives the test body.
    Synth().m_vstPlugin = &plugin;
    CInst* source = bench.Make<CInst>(kMonoSink);
    Synth().LinkHostMidiOutput(source, 0, "Out");
    ASSERT_TRUE(Synth().HasHostMidiOutput());
    CMidiMessage message;
    message.InitShort(0x80, 64, 0);
    // The MIDI output end point was added last, so back() finds it. It should pass the note-off to
    // the plug-in, where key 64 is recorded.
    Synth().GetTopModule()->GetContents().GetComponents().back()->L2R_Midi(1, &message, 0);
    EXPECT_EQ(plugin.sent, std::vector<int>{64});
    Synth().m_vstPlugin = nullptr;
}

TEST_F(HostEndPointsTest, BusesAreNamedFromTheirConnectorsOrNumbered)
{
    CInst* root = bench.Make<CInst>(kMonoSink);
    Synth().LinkHostAudioInput(root, 0, "L");
    // Blanks alone do not make a name, so the bus is called by its index plus one, "In2".
    Synth().LinkHostAudioInput(root, 1, "  ");
    ASSERT_EQ(Synth().GetPluginInputChannelCount(), 2);
    EXPECT_EQ(Synth().GetInputBusName(0), CString("L"));
    EXPECT_EQ(Synth().GetInputBusName(1), CString("In2"));
    EXPECT_EQ(Synth().GetInputBusName(7), CString("In8"));
    EXPECT_EQ(Synth().GetOutputBusName(2), CString("Out3"));
    EXPECT_EQ(Synth().GetPluginOutputChannelCount(), 0);
    EXPECT_EQ(root->GetInputConnector(0)->GetLinkCount(), 1);

    EXPECT_EQ(Synth().GetMidiInName(), CString("MidiIn"));
    EXPECT_FALSE(Synth().HasHostMidiInput());
    CMidiProbe* first = bench.Make<CMidiProbe>(kMidiSink);
    CMidiProbe* second = bench.Make<CMidiProbe>(kMidiSink);
    Synth().LinkHostMidiInput(first, 0, " Keys ");
    const int components = int(Synth().GetTopModule()->GetContents().GetComponents().size());
    Synth().LinkHostMidiInput(second, 0, "Other");
    // One MIDI end point serves both probes: the second call adds a link but no component, and the
    // name from the first call, trimmed of its blanks, stays.
    EXPECT_EQ(int(Synth().GetTopModule()->GetContents().GetComponents().size()), components);
    EXPECT_EQ(Synth().GetMidiInName(), CString("Keys"));
    EXPECT_EQ(second->GetInputConnector(0)->GetLinkCount(), 1);
}

TEST_F(HostEndPointsTest, MoreHostChannelsThanOutputsAreSilentAndFewerAreNotOverrun)
{
    MakeEndPoints(2, 2);
    Link(hostIn, 0, hostOut, 0);
    Link(hostIn, 1, hostOut, 1);
    Synth().Recompile(true);
    Render(0, kBlock, 1); // the host gave one buffer for two outputs
    EXPECT_EQ(out[0], in[0]);
    // Still the value the buffers were filled with, so nothing was written past the one channel
    // passed in.
    EXPECT_EQ(out[1], std::vector<float>(kBlock, -1.0f));
}

TEST_F(HostEndPointsTest, WhilePlayingThePositionAdvancesWithTheSamples)
{
    MakeEndPoints(0, 1);
    Synth().Recompile(true);
    Synth().m_samplePosition = 1000;
    Render(0, 64, 1);
    EXPECT_EQ(Synth().m_samplePosition, 1000);
    float position;
    // The process data is raw bytes, so the float is copied out and not read through a cast
    // pointer.
    std::memcpy(&position, hostOut->GetSoundProcess()->GetData() + 4160, sizeof position);
    EXPECT_EQ(position, 1000.0f);
    {
        // Playing is switched on under the engine lock, and the scope ends it before the next
        // render.
        EngineLockScope lock;
        Synth().GetRegistry()->SetPlaying(true);
    }
    Render(0, 64, 1);
    // Only now does the position move, by exactly the 64 samples rendered; the earlier run of the
    // same length left it at 1000.
    EXPECT_EQ(Synth().m_samplePosition, 1064);
    std::memcpy(&position, hostOut->GetSoundProcess()->GetData() + 4160, sizeof position);
    EXPECT_EQ(position, 1064.0f);
    {
        EngineLockScope lock;
        Synth().GetRegistry()->SetPlaying(false);
    }
    HostSync_ResetForTest();
}

} // namespace
