// The host's audio and MIDI through the schematic: end points, buses, the render path and
// the scheduler's timed events inside a block.
#include "engine/synth/CEngineRegistry.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/protocol/services/CTimedEventBase.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/protocol/services/HostTransport.h"
#include "engine/protocol/services/IAudioOutputProcessing.h"
#include "codegen/asm/run/AsmFaultFilter.h"
#include "platform/win/MessageBox.h"
#include "engine/synth/IVstPlugin.h"
#include "tests/devices/host/RenderBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Runs small component graphs through the engine as a host would and checks what comes back in the
// output buffers. A typical test builds its end points with MakeEndPoints, joins them with Link,
// calls Recompile to turn the graph into code, then calls Render for a run of samples and compares
// out with in. Links come before Recompile, because the code is built from the graph as it stands
// then. The run mode held by the fixture decides how a fault in compiled code is handled, so the
// editor tests set their own on top. The message box handler and the fault record outlive a test,
// so tests that change them put them back at their end.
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
    // Exact equality, because a one-to-one link must pass samples on without scaling or rounding,
    // also across the seam at sample 100.
    EXPECT_EQ(out[0], in[0]);
    EXPECT_EQ(out[1], in[1]);
}

// However many channels the host gives, each gets its input's samples, in place of what
// its buffer held or added to it; many channels take another way through the loop than
// the usual few, and must come out the same.
TEST(HostEndPointsChannels, EveryChannelIsWrittenOrAddedToWhateverTheirNumber)
{
    ScopedRunMode mode(kRunModeVst3);
    for (int channels : {2, 40}) {
        for (bool add : {false, true}) {
            SCOPED_TRACE(testing::Message() << channels << " channels, add " << add);
            RenderBench render;
            render.MakeEndPoints(2, channels);
            // Even channels take input 0 and odd ones input 1, so with 40 channels each input
            // feeds 20 outputs.
            for (int c = 0; c < channels; ++c)
                Link(render.hostIn, int16_t(c % 2), render.hostOut, int16_t(c));
            render.Synth().Recompile(true);
            ASSERT_TRUE(render.hostOut->IsCompiled());
            std::vector<std::vector<float>> buffers;
            std::vector<float*> pointers;
            // Each channel starts at its own level, from 0.125 for channel 0 to 5.0 for channel
            // 39, so a sum made with another channel's buffer would show.
            for (int c = 0; c < channels; ++c)
                buffers.emplace_back(RenderBench::kBlock, 0.125f * float(c + 1));
            for (std::vector<float>& buffer : buffers)
                pointers.push_back(buffer.data());
            const std::vector<std::vector<float>> before = buffers;
            render.Synth().Render(render.inPtr, pointers.data(), 0, RenderBench::kBlock, add, channels);
            for (int c = 0; c < channels; ++c) {
                std::vector<float> expected = render.in[c % 2];
                // With add off the loop does not run and the bare input is expected, so any rest
                // of the old level fails. With add on, channel 2 for example expects in[0][i] +
                // 0.375.
                for (size_t i = 0; add && i < expected.size(); ++i)
                    expected[i] += before[size_t(c)][i];
                ASSERT_EQ(buffers[size_t(c)], expected) << "channel " << c;
            }
        }
    }
}

TEST_F(HostEndPointsTest, TwoHostInputsIntoOneStreamInputRenderTheirSum)
{
    MakeEndPoints(2, 1);
    Link(hostIn, 0, hostOut, 0);
    Link(hostIn, 1, hostOut, 0);
    Synth().Recompile(true);
    Render(0, kBlock, 1);
    // ASSERT_FLOAT_EQ accepts a difference of four units in the last place, so the rounding of the
    // sum is not pinned to the bit.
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
    // The converted input lives in a slot of the end point's process data. The slot must lie past
    // the area the engine keeps for itself, or the two would overwrite each other.
    const int merge = sink->GetInputConnector(0)->GetMergeOffset();
    ASSERT_GE(merge, IAudioOutputProcessing::kEngineAreaSize);
    double lanes[4];
    // The slot keeps the last sample rendered, index 9 after a run of ten, and repeats it in four
    // double lanes.
    std::memcpy(lanes, hostOut->GetSoundProcess()->GetData() + merge, sizeof lanes);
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
        // The value is stored before the trigger goes out, so whatever pulls from the source in
        // response reads the new one.
        m_source->floatValue = m_value;
        Trigger(m_source);
    }

private:
    // Not owned: the component has to live until the event has run.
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

    // Read after the first run, so t0 is the time of the next run's first sample.
    const double t0 = Synth().GetEventTime();
    const double dt = 1.0 / Synth().GetSampleRate();
    // Due halfway between samples 31 and 32: samples 0 to 31 still carry 0.25 and sample 32 is the
    // first with 0.75. The half sample keeps rounding in the time arithmetic from moving the
    // change by one.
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
    // A note-on for key 60 with velocity 100; the probe is expected to see the status byte 0x90
    // unchanged.
    note.InitShort(0x90, 60, 100);
    Render(0, 100, 1);
    Synth().ReceiveHostMidi(&note);
    EXPECT_TRUE(probe->statuses.empty()); // queued, not delivered on the spot
    Render(100, kBlock - 100, 1);
    ASSERT_EQ(probe->statuses, std::vector<int>{0x90});
    // The counter seen at delivery is 100, the number of samples rendered before the note arrived,
    // so the queued message is handed over at the start of the second run and not at its end.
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
        // Keeps just the first data byte, which for a note message is the key number; the other
        // overrides only complete the interface.
        void SendMidi(CMidiMessage* message) override { sent.push_back(message->m_data1); }
        void SetLatency(int) override {}
        std::vector<int> sent;
    } plugin;
    Synth().SetVstPlugin(&plugin);
    CInst* source = bench.Make<CInst>(kMonoSink);
    Synth().LinkHostMidiOutput(source, 0, "Out");
    ASSERT_TRUE(Synth().HasHostMidiOutput());
    CMidiMessage message;
    message.InitShort(0x80, 64, 0);
    // LinkHostMidiOutput has just added its end point, so that is the last component in the list.
    // Handing it the message directly stands for a schematic component sending one, and key 64
    // must come out at the plug-in.
    Synth().GetTopModule()->GetContents().GetComponents().back()->L2R_Midi(1, &message, 0);
    EXPECT_EQ(plugin.sent, std::vector<int>{64});
    // The plug-in is a local of this test while the engine belongs to the fixture and lives
    // longer, so the engine must drop the pointer first.
    Synth().SetVstPlugin(nullptr);
}

TEST_F(HostEndPointsTest, BusesAreNamedFromTheirConnectorsOrNumbered)
{
    CInst* root = bench.Make<CInst>(kMonoSink);
    Synth().LinkHostAudioInput(root, 0, "L");
    // A name of blanks counts as none, so this bus falls back to its number, index 1 giving "In2".
    Synth().LinkHostAudioInput(root, 1, "  ");
    ASSERT_EQ(Synth().GetPluginInputChannelCount(), 2);
    EXPECT_EQ(Synth().GetInputBusName(0), CString("L"));
    EXPECT_EQ(Synth().GetInputBusName(1), CString("In2"));
    // The numbered name does not depend on the bus existing: index 7 gives "In8" with two inputs,
    // and index 2 gives "Out3" with no output at all.
    EXPECT_EQ(Synth().GetInputBusName(7), CString("In8"));
    EXPECT_EQ(Synth().GetOutputBusName(2), CString("Out3"));
    EXPECT_EQ(Synth().GetPluginOutputChannelCount(), 0);
    EXPECT_EQ(root->GetInputConnector(0)->GetLinkCount(), 1);

    EXPECT_EQ(Synth().GetMidiInName(), CString("MidiIn"));
    EXPECT_FALSE(Synth().HasHostMidiInput());
    CMidiProbe* first = bench.Make<CMidiProbe>(kMidiSink);
    CMidiProbe* second = bench.Make<CMidiProbe>(kMidiSink);
    Synth().LinkHostMidiInput(first, 0, " Keys ");
    // Counted after the first link has made the MIDI end point. The second link must reuse it: no
    // component is added, the name stays the trimmed "Keys", and the second probe still gets its
    // link.
    const int components = int(Synth().GetTopModule()->GetContents().GetComponents().size());
    Synth().LinkHostMidiInput(second, 0, "Other");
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
    // The buffers start out at -1, so finding that value throughout shows that the channel the
    // host did not pass was left alone.
    EXPECT_EQ(out[1], std::vector<float>(kBlock, -1.0f));
}

TEST_F(HostEndPointsTest, WhilePlayingThePositionAdvancesWithTheSamples)
{
    MakeEndPoints(0, 1);
    Synth().Recompile(true);
    Synth().SetSamplePosition(1000);
    Render(0, 64, 1);
    // The transport is stopped, so 64 rendered samples leave the position where it was set.
    EXPECT_EQ(Synth().GetSamplePosition(), 1000);
    float position;
    std::memcpy(&position, hostOut->GetSoundProcess()->GetData() + 4160, sizeof position);
    EXPECT_EQ(position, 1000.0f);
    {
        // The lock covers just the change of state and is released at the end of this scope,
        // before Render is called.
        EngineLockScope lock;
        Synth().GetRegistry()->SetPlaying(true);
    }
    Render(0, 64, 1);
    EXPECT_EQ(Synth().GetSamplePosition(), 1064);
    std::memcpy(&position, hostOut->GetSoundProcess()->GetData() + 4160, sizeof position);
    // The float in the process data matches the position after the run, 1000 + 64, and not the one
    // at its start.
    EXPECT_EQ(position, 1064.0f);
    {
        EngineLockScope lock;
        Synth().GetRegistry()->SetPlaying(false);
    }
    HostSync_ResetForTest();
}

// Every host channel is written whatever the engine's state; silence replaces what the
// buffers held, and no timed event runs.
TEST_F(HostEndPointsTest, EveryHostChannelIsSilentWhileNothingCanSound)
{
    CValueInst* target = bench.Make<CValueInst>(kGreenSource);
    // Due at time 0, so it is ready from the first render on. It has to wait in the queue through
    // all the silent steps and run in the first render that can sound.
    Synth().PostTimedEvent(new SetValueEvent(target, 0.0, 1.0f));
    struct Step {
        const char* state;
        std::function<void()> enter;
    };
    // The steps build on one another and must keep this order: the graph is made but not compiled,
    // then compiled and muted, then unmuted inside a program change. Each one leaves a single new
    // reason for silence.
    const Step steps[] = {
        {"no plug-in output", [] {}},
        {"not compiled",
         [&] {
             MakeEndPoints(1, 1);
             Link(hostIn, 0, hostOut, 0);
         }},
        {"muted",
         [&] {
             Synth().Recompile(true);
             Synth().SetMute(true);
         }},
        {"in a program change",
         [&] {
             Synth().SetMute(false);
             Synth().BeginProgramChange(true, false, false);
         }},
    };
    for (const Step& step : steps) {
        step.enter();
        // Refilled before each step, so zeros left by the step before cannot pass for silence
        // written now.
        for (std::vector<float>& channel : out)
            channel.assign(kBlock, -1.0f);
        Render(8, 16);
        // The run covers samples 8 to 23. Those must be 0, while the samples on both sides keep
        // -1, which shows that the silence stays within the run.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < kBlock; ++i)
                ASSERT_EQ(out[ch][size_t(i)], i >= 8 && i < 24 ? 0.0f : -1.0f)
                    << step.state << ", channel " << ch << ", sample " << i;
        EXPECT_EQ(target->floatValue, 0.0f) << step.state;
    }
    Synth().EndProgramChange(true, false, false);
    Render(8, 16);
    EXPECT_EQ(target->floatValue, 1.0f);
    EXPECT_EQ(out[0][8], in[0][8]);
}

TEST_F(HostEndPointsTest, CodeThatDoesNotFitStaysSilentAndIsReportedAfterTheLock)
{
    std::vector<std::string> boxes;
    // The handler answers at once in place of a real box, which would hold the test up, and keeps
    // the text so that the boxes can be counted.
    const MessageBoxHandler previous =
        SetMessageBoxHandler([&](const MessageBoxRequest& request) {
            boxes.push_back(request.text);
            return IDOK;
        });
    MakeEndPoints(1, 1);
    Link(hostIn, 0, hostOut, 0);
    SetMaxCodeSize(8); // not even the entry and exit of the frame fit
    Synth().Recompile(true);
    EXPECT_FALSE(hostOut->IsCompiled());
    EXPECT_EQ(hostOut->GetProcessCode(), nullptr);
    EXPECT_EQ(boxes.size(), 1u);
    Render(0, kBlock);
    EXPECT_EQ(out[0], std::vector<float>(kBlock, 0.0f));
    Synth().NotifyListenersLocked(true, false, false); // an editing action: one box more
    EXPECT_EQ(boxes.size(), 2u);

    // With room again the same graph compiles and plays, and the count of boxes stays at two
    // because success reports nothing.
    SetMaxCodeSize(500000);
    Synth().Recompile(true);
    EXPECT_TRUE(hostOut->IsCompiled());
    EXPECT_EQ(boxes.size(), 2u);
    Render(0, kBlock);
    EXPECT_EQ(out[0], in[0]);
    // The handler refers to the local vector of boxes, so it must be replaced before that goes out
    // of scope.
    SetMessageBoxHandler(previous);
    HostSync_ResetForTest();
}

TEST_F(HostEndPointsTest, AFaultSilencesItsEndPointUntilTheNextCompile)
{
    MakeEndPoints(1, 2);
    Link(hostIn, 0, hostOut, 0);
    CPassStream* faulty = bench.Make<CPassStream>(kStreamSource);
    // The text clears rax and reads from address 0, which raises an access fault as soon as the
    // code runs; compiling it succeeds.
    faulty->UseText("test:null-load", "streamout out0;xor eax,eax;mov eax,[rax];");
    Link(faulty, 0, hostOut, 1);
    Synth().Recompile(true);
    ASSERT_TRUE(hostOut->IsCompiled());
    Render(0, kBlock);
    EXPECT_FALSE(hostOut->IsCompiled());
    EXPECT_FALSE(IsAsmFaultRecorded()); // outside the editor the record stays untouched
    // Channel 0 is fed by a sound link, yet it goes silent too, because one piece of code serves
    // the whole end point.
    EXPECT_EQ(out[0], std::vector<float>(kBlock, 0.0f));
    EXPECT_EQ(out[1], std::vector<float>(kBlock, 0.0f));

    Synth().Recompile(true);
    // Compiling again lifts the block even though the faulty text is still linked, since compiling
    // does not run the code.
    EXPECT_TRUE(hostOut->IsCompiled());
}

TEST_F(HostEndPointsTest, InTheEditorAFaultStopsCompiledCodeButTheOutputKeepsWriting)
{
    ScopedRunMode editor(kRunModeEditor);
    MakeEndPoints(1, 1);
    CPassStream* faulty = bench.Make<CPassStream>(kStreamSource);
    faulty->UseText("test:null-load", "streamout out0;xor eax,eax;mov eax,[rax];");
    Link(faulty, 0, hostOut, 0);
    Synth().Recompile(true);
    Render(0, kBlock, 1);
    EXPECT_TRUE(IsAsmFaultRecorded());
    // In this mode the recorded fault is what stops the code, and the end point keeps its compiled
    // state.
    EXPECT_TRUE(hostOut->IsCompiled());
    EXPECT_EQ(out[0], std::vector<float>(kBlock, 0.0f)); // what the code's slot holds
    // The record is shared by the whole process and would otherwise reach the tests that follow.
    ClearAsmFaultRecord();
}

// A fault in the middle of a run of samples, after the code has written the sample
// counter: the host is not disturbed. Outside the editor the end point stays silent for
// the block; in the editor the fault is recorded, the samples before it keep what the
// code wrote and the output keeps writing what the code's slot holds. One channel and
// two, which outside the editor run in loops of their own.
void ExpectFaultAtSample100(RenderBench& render, bool editor, int channels)
{
    SCOPED_TRACE(channels);
    ScopedRunMode mode(editor ? kRunModeEditor : kRunModeVst3);
    render.MakeEndPoints(1, channels);
    CPassStream* faulty = render.bench.Make<CPassStream>(kStreamSource);
    // Takes the sample counter in ecx as a float, copies it to all four lanes and stores it in
    // out0; only then does it compare with 100 and read address 0. Sample 100 therefore has its
    // value stored before the fault.
    faulty->UseText("test:fault-at-100", "streamout out0;"
                                         "cvtsi2ss xmm0,ecx; shufps xmm0,xmm0,0; movaps out0,xmm0;"
                                         "cmp ecx,100; jne fine; xor eax,eax; mov eax,[rax]; fine:");
    Link(faulty, 0, render.hostOut, 0);
    render.Synth().Recompile(true);
    ASSERT_TRUE(render.hostOut->IsCompiled());
    render.Render(0, RenderBench::kBlock, channels);
    // In the editor sample 40 gives 40, sample 100 gives 100, and the later ones repeat 100 from
    // the slot. Outside it the zeros stand for the whole block, including the 100 samples computed
    // before the fault.
    std::vector<float> expected(RenderBench::kBlock, 0.0f);
    for (int i = 0; editor && i < RenderBench::kBlock; ++i)
        expected[size_t(i)] = float(std::min(i, 100));
    EXPECT_EQ(render.out[0], expected);
    if (channels == 2) {
        EXPECT_EQ(render.out[1], std::vector<float>(RenderBench::kBlock, 0.0f));
    }
    EXPECT_EQ(render.hostOut->IsCompiled(), editor);
    EXPECT_EQ(IsAsmFaultRecorded(), editor);
    ClearAsmFaultRecord();
}

TEST_F(HostEndPointsTest, AFaultInTheMiddleOfARunSilencesTheBlockOutsideTheEditor)
{
    ExpectFaultAtSample100(*this, false, 1);
}

TEST_F(HostEndPointsTest, AFaultInTheMiddleOfATwoChannelRunSilencesTheBlockOutsideTheEditor)
{
    ExpectFaultAtSample100(*this, false, 2);
}

TEST_F(HostEndPointsTest, AFaultInTheMiddleOfARunIsRecordedInTheEditor)
{
    ExpectFaultAtSample100(*this, true, 1);
}

// Counts the code requests that reach it.
class CCountingStream : public CPassStream {
public:
    using CPassStream::CPassStream;
    void R2L_Compile(CallId id, CompileTarget* target, int section, CodeBuffer* buffer,
                     int* codeLength, int16_t output) override
    {
        // Counts first and then passes the request on unchanged, so the code built is that of the
        // base class.
        ++requests;
        CPassStream::R2L_Compile(id, target, section, buffer, codeLength, output);
    }
    int requests = 0;
};

TEST_F(HostEndPointsTest, ARelinkRebuildsTheCodeOncePerCallId)
{
    MakeEndPoints(0, 1);
    CCountingStream* source = bench.Make<CCountingStream>(kStreamSource);
    Link(source, 0, hostOut, 0);
    Synth().Recompile(true);
    // The number of requests in one compile is not fixed here; it serves as the unit for the
    // checks below.
    const int perCompile = source->requests;
    ASSERT_GT(perCompile, 0);
    const CallId id = Synth().NextCallId();
    hostOut->L2R_ReLink(id, 0);
    EXPECT_EQ(source->requests, 2 * perCompile);
    // The same id marks a call already handled, so nothing is rebuilt and the count stays at twice
    // the first compile; a new id would add another round.
    hostOut->L2R_ReLink(id, 0);
    EXPECT_EQ(source->requests, 2 * perCompile);
    EXPECT_TRUE(hostOut->IsCompiled());
}

} // namespace
