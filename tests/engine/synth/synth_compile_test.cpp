// When the engine rebuilds the compiled code, brackets program changes, resets the DSP
// state and changes the sample rate, and what it tells whom.
#include "engine/protocol/CMidiMessage.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/protocol/services/EngineListeners.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/protocol/services/IAudioOutputProcessing.h"
#include "engine/sound/IMainSoundProcessListener.h"
#include "engine/synth/IVstPlugin.h"
#include "engine/synth/ProgramChangeScope.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A headless output end point that counts the engine's calls.
class CCountingOutput : public CInst, public IAudioOutputProcessing {
public:
    // Registers itself as the engine's buffered output, which is what makes Recompile reach it;
    // without an output a recompile does nothing.
    CCountingOutput(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
        : CInst(typeId, synth, parent, x, y)
    {
        synth->SetBufferedOutput(this);
    }
    ~CCountingOutput() override
    {
        // The lock is held from the deregistration until the code is released, so that no holder
        // of the engine lock meets a half-removed output.
        EngineLockScope lock;
        if (CSynth* synth = GetSynth())
            synth->ClearBufferedOutput(this);
        ReleaseCode();
    }
    CInst* GetInst() override { return this; }
    void WriteOutputSample(int, int) override {}
    // Notes the engine's call id before the base class compiles. The binding inside the compile
    // should then carry the same id, which a later test compares.
    void Recompile() override
    {
        ++recompiles;
        compiledWith = GetEngine()->GetCallId();
        IAudioOutputProcessing::Recompile();
    }
    // Counts and then binds through the base class. Both a compile and a DSP reset end up here, so
    // the tests read this counter as proof of a reset.
    void BindInputs(CallId id) override
    {
        ++binds;
        boundWith = id;
        IAudioOutputProcessing::BindInputs(id);
    }
    // Records the relink and its id and passes nothing on.
    void L2R_ReLink(CallId id, int16_t) override
    {
        ++relinks;
        relinkedWith = id;
    }
    using IAudioOutputProcessing::GetSoundProcess;

    int recompiles = 0;
    int binds = 0;
    int relinks = 0;
    CallId compiledWith = 0;
    CallId boundWith = 0;
    CallId relinkedWith = 0;
};

// Adds one letter for each host call of interest, so a single string shows both their number and
// their order.
struct RecordingPlugin : IVstPlugin {
    int GetPluginVersion() override { return 1; }
    void Reserved() override {}
    void Unmute() override { calls += "u"; }
    void Mute() override { calls += "m"; }
    void ProgramChanged() override { calls += "p"; }
    void ResizeEditor() override {}
    void SetEditing(int, bool) override {}
    void PerformEdit(int, float) override {}
    void SendMidi(CMidiMessage*) override {}
    void SetLatency(int) override {}
    std::string calls;
};

struct SampleRateRecorder : ISampleRateListener {
    using ISampleRateListener::ISampleRateListener;
    void OnSampleRateChanged() override { ++changes; }
    int changes = 0;
};

struct SoundProcessRecorder : IMainSoundProcessListener {
    using IMainSoundProcessListener::IMainSoundProcessListener;
    void OnMainSoundProcessChanged() override { ++changes; }
    int changes = 0;
};

constexpr int kOutputType = 970;

class SynthCompileTest : public ::testing::Test {
protected:
    SynthCompileTest() { bench.Catalogue().Define(kOutputType, {}, {}); }
    // The plug-ins are locals of the tests and are gone by now, so the engine has to drop its
    // pointer before the bench is taken down.
    ~SynthCompileTest() override { Synth().SetVstPlugin(nullptr); }

    CSynth& Synth() { return bench.Synth(); }
    CCountingOutput* MakeOutput() { return bench.Make<CCountingOutput>(kOutputType); }

    // Declared before the bench, so the run mode is set before the engine is built and restored
    // after the engine is gone.
    ScopedRunMode mode{kRunModeVst3};
    EngineBench bench;
};

TEST_F(SynthCompileTest, RecompileWithoutAnOutputLeavesTheCallIdAlone)
{
    const CallId before = Synth().GetCallId();
    Synth().Recompile(true);
    EXPECT_EQ(Synth().GetCallId(), before);
    EXPECT_FALSE(Synth().HasCompiledOnce());
}

TEST_F(SynthCompileTest, EachRecompileMakesANewSoundProcessWithFreeVoiceSlots)
{
    CCountingOutput* output = MakeOutput();
    SoundProcessRecorder listener(&Synth());
    listener.Register();
    // Taken before the first compile; two recompiles later the id must have moved on by exactly 2,
    // one for each.
    const CallId before = Synth().GetCallId();
    Synth().Recompile(true);
    ASSERT_TRUE(output->IsCompiled());
    CSoundProcess* first = output->GetSoundProcess();
    ASSERT_NE(first, nullptr);
    EXPECT_GE(first->GetDataSize(), IAudioOutputProcessing::kEngineAreaSize);
    // Reads four 32-bit numbers at offsets 4176, 4180, 4184 and 4188 of the data area. In a new
    // process each one is -1, which marks a free voice slot. memcpy avoids reading the raw bytes
    // through a pointer of another type.
    for (int lane = 0; lane < 4; ++lane) {
        int32_t id;
        std::memcpy(&id, first->GetData() + 4176 + 4 * lane, sizeof id);
        EXPECT_EQ(id, -1);
    }
    Synth().Recompile(false);
    EXPECT_EQ(Synth().GetCallId(), before + 2);
    // One notice for each recompile, whichever argument it was given.
    EXPECT_EQ(listener.changes, 2);
    EXPECT_EQ(Synth().GetMainSoundProcess(), output->GetSoundProcess());
    EXPECT_EQ(Synth().GetMainOutputComponent(), output);
    EXPECT_TRUE(Synth().HasCompiledOnce());
    listener.Unregister();
}

TEST_F(SynthCompileTest, NestedProgramChangesRebuildOnceAtTheOutermostEnd)
{
    CCountingOutput* output = MakeOutput();
    // The plug-in hears from each call and not just from the outermost pair: the two begins give
    // "mm", and each end gives "p" and then "u", even while the engine itself is still muted.
    RecordingPlugin plugin;
    Synth().SetVstPlugin(&plugin);

    Synth().BeginProgramChange(true, true, true);
    Synth().BeginProgramChange(true, true, true);
    Synth().Recompile(true); // dropped while suspended
    EXPECT_EQ(output->recompiles, 0);
    EXPECT_TRUE(Synth().IsMuted());

    // One change is still open after this end, so neither the mute nor the compile hold may go
    // yet.
    Synth().EndProgramChange(true, false, true);
    EXPECT_EQ(output->recompiles, 0);
    EXPECT_TRUE(Synth().IsMuted());
    EXPECT_TRUE(Synth().IsCompileSuspended());

    Synth().EndProgramChange(true, false, true);
    // The recompile asked for during the change does not add a second one.
    EXPECT_EQ(output->recompiles, 1);
    EXPECT_FALSE(Synth().IsMuted());
    EXPECT_FALSE(Synth().IsCompileSuspended());
    // Every call makes its own host calls, in pairs.
    EXPECT_EQ(plugin.calls, "mmpupu");
}

TEST_F(SynthCompileTest, TheCompileHoldClearsEarlyOnlyInTheOutermostChangeThatSetIt)
{
    CCountingOutput* output = MakeOutput();
    {
        ProgramChangeScope outer(&Synth(), true, false, false);
        {
            ProgramChangeScope inner(&Synth(), true, false, false);
            // Declared after the scope and so released before it: ClearCompileHold runs under the
            // lock, and the scope then ends its change without this lock held.
            EngineLockScope lock;
            inner.ClearCompileHold(); // an outer change still holds
            EXPECT_TRUE(Synth().IsCompileSuspended());
        }
        EngineLockScope lock;
        outer.ClearCompileHold();
        EXPECT_FALSE(Synth().IsCompileSuspended());
        Synth().Recompile(true); // no longer dropped
        // The compile happens while the outer change is still open, which shows that the hold was
        // lifted early and not by the end of the change.
        EXPECT_EQ(output->recompiles, 1);
    }
    // A hold set before the change (a schematic load) stays until its owner ends it.
    const int recompiles = output->recompiles;
    // This hold is set outside any program change, so no scope below owns it and the test has to
    // clear it itself.
    Synth().SetCompileSuspended(true);
    {
        ProgramChangeScope change(&Synth(), true, false, false);
        EngineLockScope lock;
        change.ClearCompileHold();
        EXPECT_TRUE(Synth().IsCompileSuspended());
    }
    // Nor does the end of that change clear it: the load compiles once when it is done.
    EXPECT_TRUE(Synth().IsCompileSuspended());
    // The end of the change must not have compiled either, as the outside hold was in force
    // throughout.
    EXPECT_EQ(output->recompiles, recompiles);
    Synth().SetCompileSuspended(false);
}

// What happens just before a compile and walks the graph with the id it takes.
TEST_F(SynthCompileTest, ACompileWalksWithAnIdNoEarlierWalkCarried)
{
    CCountingOutput* output = MakeOutput();
    // Needed first, because a relink reaches the output only after a compile has made it the main
    // output.
    Synth().Recompile(true);
    // Each case names a walk and, through a pointer to member, the field in which the output keeps
    // the id that walk carried.
    const struct {
        const char* what;
        void (*walk)(CSynth&);
        CallId CCountingOutput::*carried;
    } cases[] = {
        {"the relink at the end of a program change",
         [](CSynth& synth) {
             synth.BeginProgramChange(true, false, false);
             synth.EndProgramChange(true, false, false);
         },
         &CCountingOutput::relinkedWith},
        {"the input binding of a DSP reset",
         [](CSynth& synth) {
             // Clears the mark of an earlier reset, without which ResetDspState would return false
             // and bind nothing.
             synth.ResetVoiceAllocFlag();
             synth.ResetDspState();
         },
         &CCountingOutput::boundWith},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int recompiles = output->recompiles;
        c.walk(Synth());
        const CallId earlier = output->*c.carried;
        Synth().Recompile(true);
        ASSERT_EQ(output->recompiles, recompiles + 1);
        // If the compile reused the id of the walk before it, components that remember the last id
        // they saw could take the new walk for one already done.
        EXPECT_NE(output->compiledWith, earlier);
        EXPECT_EQ(output->boundWith, output->compiledWith); // the compile binds with its own id
    }
}

TEST_F(SynthCompileTest, ProgramChangesWithoutAnnouncementOrFullRecompile)
{
    CCountingOutput* output = MakeOutput();
    RecordingPlugin plugin;
    Synth().SetVstPlugin(&plugin);
    // With the first argument false the pair compiles nothing and sends neither a mute nor a
    // program notice; the unmute asked for at the end is the single host call. The count of silent
    // changes is back at 0 once the pair is closed.
    Synth().BeginProgramChange(false, false, false);
    Synth().EndProgramChange(false, true, true);
    EXPECT_EQ(output->recompiles, 0);
    EXPECT_EQ(Synth().GetSilentProgramChanges(), 0);
    EXPECT_EQ(plugin.calls, "u");

    // Before the first compile a relink reaches nobody; after it, the main output.
    Synth().BeginProgramChange(true, false, false);
    Synth().EndProgramChange(true, false, false);
    EXPECT_EQ(output->relinks, 0);
    Synth().Recompile(true);
    Synth().BeginProgramChange(true, false, false);
    Synth().EndProgramChange(true, false, false);
    EXPECT_EQ(output->relinks, 1);
    // The one compile is the explicit call above; the relink adds none.
    EXPECT_EQ(output->recompiles, 1);
}

TEST_F(SynthCompileTest, Controller120ResetsOncePerBurstFromAnyChannelAndValue)
{
    CCountingOutput* output = MakeOutput();
    Synth().Recompile(true);
    // The compile has already bound the inputs, so each case counts from this baseline.
    const int binds = output->binds;

    struct Case {
        int status, data1, data2;
        bool sysex;
        bool resets;
    };
    const Case cases[] = {
        {0xB0, 120, 0, false, true},
        {0xB0, 120, 127, false, true},
        {0xBF, 120, 64, false, true},
        {0xB0, 121, 0, false, false},
        {0x90, 120, 0, false, false},
        {0xB0, 120, 0, true, false},
    };
    // Controller 120 resets on channel 1 (0xB0) and on channel 16 (0xBF), with values 0, 64 and
    // 127. Controller 121 and a note-on with data byte 120 do not.
    for (const Case& c : cases) {
        // Opens the way for a reset in each case; otherwise the first reset would block the later
        // ones and they would count 0.
        Synth().ResetVoiceAllocFlag();
        output->binds = binds;
        CMidiMessage message;
        message.InitShort(BYTE(c.status), BYTE(c.data1), BYTE(c.data2));
        if (c.sysex)
            message.InitSysex(new BYTE[3]{0xF0, 0x01, 0xF7}, 3);
        // Gives the sysex message the status and controller number of a reset, so the case passes
        // only if the message's kind is looked at and not just these two fields.
        if (c.sysex)
            message.m_status = 0xB0, message.m_data1 = 120;
        Synth().ReceiveHostMidi(&message); // no host MIDI input: the reset still happens
        EXPECT_EQ(output->binds - binds, c.resets ? 1 : 0) << c.status << " " << c.data1;
    }

    Synth().ResetVoiceAllocFlag();
    output->binds = binds;
    EXPECT_TRUE(Synth().ResetDspState());
    // The second call of a burst is refused until the flag is cleared, so three calls bind twice.
    EXPECT_FALSE(Synth().ResetDspState());
    Synth().ResetVoiceAllocFlag();
    EXPECT_TRUE(Synth().ResetDspState());
    EXPECT_EQ(output->binds - binds, 2);
}

TEST_F(SynthCompileTest, TheSampleRateTellsItsListenersOfChangesOnly)
{
    SampleRateRecorder listener(&Synth());
    listener.Register();
    // 44100 is the rate the engine already has, so without the second argument nothing changes and
    // nobody is told. With it set, the same rate counts as a change: one notice here and one for
    // 48000 make 2.
    EXPECT_FALSE(Synth().SetSampleRate(44100.0f, false));
    EXPECT_EQ(listener.changes, 0);
    EXPECT_TRUE(Synth().SetSampleRate(44100.0f, true));
    EXPECT_TRUE(Synth().SetSampleRate(48000.0f, false));
    EXPECT_EQ(listener.changes, 2);
    EXPECT_EQ(Synth().GetSampleRate(), 48000.0f);
    // A forced refresh reports a change but keeps the rate that was set, instead of falling back
    // to an earlier one.
    EXPECT_TRUE(Synth().RefreshSampleRate(true));
    EXPECT_EQ(Synth().GetSampleRate(), 48000.0f);
    listener.Unregister();
}

TEST_F(SynthCompileTest, TheEndOfABlockStepsEachProcessAndLetsEndedVoicesGo)
{
    // Three voice blocks whose voices are released all end in this step, the second and
    // third after moving into a disposed block's place; a block still sounding stays.
    CSoundProcess* voices[4];
    // Each new process adds itself to the engine's list. All four have slot 0 active, and the
    // first three then release it; the fourth goes on sounding.
    for (int i = 0; i < 4; ++i) {
        voices[i] = new CSoundProcess(&Synth(), IAudioOutputProcessing::kEngineAreaSize);
        voices[i]->ActivateVoiceSlot(0, true);
        if (i < 3)
            voices[i]->ReleaseVoiceSlot(0);
    }
    ASSERT_EQ(Synth().GetSoundProcesses().size(), 4u);
    Synth().EndOfBlockStep(64);
    // The step has disposed of the first three, so their pointers must not be used from here on.
    // The surviving one is left for the test to release.
    EXPECT_EQ(Synth().GetSoundProcesses(), std::vector<CSoundProcess*>{voices[3]});
    voices[3]->Release();
}

} // namespace
