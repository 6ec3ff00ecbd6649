// The host library driving the fake plug-in in-process: what the factory and the
// instance describe, the rendered audio with events and parameter changes at their
// samples, the transport, state, and every reference and entry given back.
#include "HostTestSupport.h"

#include "platform/vst3/Vst3Strings.h"
#include "tools/vst3host/RenderSession.h"
#include "tools/hostcommon/HostError.h"
#include "tools/vst3host/Vst3Instance.h"
#include "tools/vst3host/Vst3Module.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace host_test;
using namespace vst3;
using ::testing::HasSubstr;

// Keeps its own handle on the fake plug-in's library, through which the tests read counters and
// the last process context that the plug-in records while a Vst3Module drives it.
class PluginHost : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test reads counters through a
    // library that did not load.
    void SetUp() override { ASSERT_TRUE(m_fake.Loaded()); }

    // Renders the fake plug-in with the test input and answers the output file's audio.
    WavAudio Render(Vst3Instance& instance, const RenderSettings& settings,
                    const std::vector<TimedEvent>& timeline, WavSampleFormat format,
                    std::vector<OutputEvent>* received = nullptr)
    {
        // The input is exactly as long as the render and is generated the same way on each call,
        // so a test can call TestInput again with the same rate and length to work out what it
        // expects.
        const WavAudio input = TestInput(settings.sampleRate, size_t(settings.frames));
        const std::string path = m_folder / "out.wav";
        WavWriter output(path, 2, settings.sampleRate, format);
        {
            // The session lives only in this block: its output events are copied out before it
            // goes, and it has ended before the file is closed and read back.
            RenderSession session(instance, settings);
            session.Render(timeline, &input, output);
            if (received)
                *received = session.OutputEvents();
        }
        output.Close();
        return ReadWav(path);
    }

    TempFolder m_folder;
    // As a fixture member it outlives the modules made in a test body, so the entry and object
    // counts can still be read after a module has gone.
    FakeLibrary m_fake{Vst3Module::LibraryPath(kFakeBundle)};
};

TEST_F(PluginHost, DescribesTheFactoryAndItsClass)
{
    {
        // The inner scope ends the module before the last two checks: the entry depth is 1 while
        // it lives and must be back to 0 afterwards, with no object left.
        Vst3Module module(kFakeBundle);
        EXPECT_EQ(m_fake.EntryDepth(), 1);
        EXPECT_EQ(module.Factory().vendor, "Corvane Tests");
        EXPECT_EQ(module.Factory().email, "tests@example.invalid");
        EXPECT_EQ(module.Factory().flags, 16);
        ASSERT_EQ(module.Classes().size(), 1u);
        const ClassDescription& c = module.Classes()[0];
        EXPECT_EQ(c.cid, fake_gain::kClassId);
        EXPECT_EQ(c.name, "Fake Gain");
        EXPECT_EQ(c.category, "Audio Module Class");
        EXPECT_EQ(c.subCategories, "Fx");
        EXPECT_EQ(c.version, "1.0.0.0");
        EXPECT_EQ(c.sdkVersion, "VST 3.6.13");
        EXPECT_EQ(c.cardinality, 0x7FFFFFFF);
        EXPECT_EQ(module.AudioModuleClass(), 0u);
    }
    EXPECT_EQ(m_fake.EntryDepth(), 0);
    EXPECT_EQ(m_fake.LiveObjects(), 0);
}

TEST_F(PluginHost, InitializesWithTheHostAndGivesEveryReferenceBack)
{
    // Adopt takes over the reference the new object starts with, so the test holds exactly one on
    // each object. Any count above 1 belongs to the instance or the plug-in, and the counts must
    // return to 1 once the instance is gone.
    const auto host = ComPtr<HostApplication>::Adopt(new HostApplication(u"Test host \u00E9"));
    const auto handler = ComPtr<ComponentHandler>::Adopt(new ComponentHandler);
    {
        Vst3Module module(kFakeBundle);
        {
            Vst3Instance instance(module, 0, host, handler);
            // The name crosses the interface as UTF-16 and is compared as UTF-8: the single unit
            // 00E9 becomes the two bytes C3 A9.
            EXPECT_EQ(m_fake.HostName(), "Test host \xC3\xA9");
            EXPECT_EQ(m_fake.LiveObjects(), 2);
            // The plug-in keeps the context and the handler while it is initialized.
            EXPECT_GT(host->ReferenceCount(), 1u);
            EXPECT_GT(handler->ReferenceCount(), 1u);

            struct BusCase {
                MediaType type;
                BusDirection dir;
                const char* name;
                int32 channels;
            } buses[] = {
                {kAudio, kInput, "Stereo In", 2},
                {kAudio, kOutput, "Stereo Out", 2},
                {kEvent, kInput, "Notes", 16},
            };
            for (const BusCase& b : buses) {
                ASSERT_EQ(instance.Buses(b.type, b.dir).size(), 1u) << b.name;
                const BusInfo& bus = instance.Buses(b.type, b.dir)[0];
                EXPECT_EQ(Utf16ToUtf8(FieldText(bus.name)), b.name);
                EXPECT_EQ(bus.channelCount, b.channels);
            }
            EXPECT_TRUE(instance.Buses(kEvent, kOutput).empty());
            EXPECT_EQ(instance.AudioChannelCount(kOutput), 2);

            const std::vector<ParameterInfo> parameters = instance.Parameters();
            ASSERT_EQ(parameters.size(), 1u);
            EXPECT_EQ(parameters[0].id, fake_gain::kGainId);
            EXPECT_EQ(Utf16ToUtf8(FieldText(parameters[0].title)), "Gain");
            EXPECT_EQ(parameters[0].defaultNormalizedValue, 1.0);
            EXPECT_EQ(parameters[0].flags, ParameterInfo::kCanAutomate);

            // A short render comes before the teardown, so the reference counts below also cover
            // an instance that has processed audio, not just one that was initialized.
            RenderSettings settings;
            settings.frames = 100;
            Render(instance, settings, {}, WavSampleFormat::Float32);
        }
        EXPECT_EQ(m_fake.LiveObjects(), 1); // the factory, until the module goes
        EXPECT_EQ(host->ReferenceCount(), 1u);
        EXPECT_EQ(handler->ReferenceCount(), 1u);
    }
    EXPECT_EQ(m_fake.LiveObjects(), 0);
    EXPECT_EQ(m_fake.EntryDepth(), 0);
}

TEST_F(PluginHost, RendersEventsAndParameterChangesAtTheirSamples)
{
    const int64 frames = 3000;
    // Sets only the fields all kinds share; each event's remaining fields are filled in below, and
    // those left alone keep the defaults of TimedEvent.
    auto at = [](int64 sample, TimedEvent::Kind kind) {
        TimedEvent e;
        e.sample = sample;
        e.kind = kind;
        return e;
    };
    TimedEvent halfGain = at(700, TimedEvent::Kind::Parameter);
    halfGain.id = fake_gain::kGainId, halfGain.value = 0.5;
    TimedEvent quarterGain = at(2000, TimedEvent::Kind::Parameter);
    quarterGain.id = fake_gain::kGainId, quarterGain.value = 0.25;
    TimedEvent noteOn = at(1000, TimedEvent::Kind::NoteOn);
    noteOn.pitch = 60, noteOn.velocity = 1.0f, noteOn.channel = 3;
    TimedEvent lastNoteOff = at(frames - 1, TimedEvent::Kind::NoteOff);
    lastNoteOff.pitch = 60, lastNoteOff.velocity = 0.5f;
    // At the end: never sent.
    TimedEvent late = at(frames, TimedEvent::Kind::NoteOn);
    late.velocity = 1.0f;
    const std::vector<TimedEvent> timeline = {halfGain, noteOn, quarterGain, lastNoteOff, late};

    const WavAudio input = TestInput(48000, size_t(frames));
    std::vector<std::vector<float>> expected = input.channels;
    for (int64 i = 0; i < frames; ++i) {
        // The gain steps without a ramp: sample 699 still has gain 1.0 and sample 700 already has
        // 0.5. The product is formed in double and then narrowed, and the comparison below is
        // exact, so this arithmetic must match the plug-in's.
        const double gain = i < 700 ? 1.0 : (i < 2000 ? 0.5 : 0.25);
        for (std::vector<float>& channel : expected)
            channel[size_t(i)] = float(channel[size_t(i)] * gain);
    }
    // The fake plug-in adds a note-on's velocity to the left channel and a note-off's to the
    // right, each at one sample. They are added after the gain: at sample 1000 the gain is 0.5,
    // yet the full 1.0 is expected.
    expected[0][1000] += 1.0f;
    expected[1][frames - 1] += 0.5f;

    // With blocks of 64 the change at 700 falls at offset 60 of its block, and the note-off at
    // 2999 is the last sample of a final block of 56. With 1000, the change at 2000 also starts a
    // block.
    struct Case {
        WavSampleFormat format;
        int32 blockSize;
    } cases[] = {
        {WavSampleFormat::Float32, 64},   // events and changes inside blocks
        {WavSampleFormat::Float32, 1000}, // the note at the first sample of a block
        {WavSampleFormat::Pcm16, 4096},   // one short block
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blockSize);
        // Each case gets a new module and instance, because a render ends with the gain at 0.25
        // and a reused instance could start the next case from there.
        Vst3Module module(kFakeBundle);
        Vst3Instance instance(module, 0);
        RenderSettings settings;
        settings.blockSize = c.blockSize;
        settings.frames = frames;
        std::vector<OutputEvent> received;
        const WavAudio output = Render(instance, settings, timeline, c.format, &received);

        EXPECT_EQ(output.sampleRate, 48000);
        ASSERT_EQ(output.channels.size(), 2u);
        ASSERT_EQ(output.Frames(), size_t(frames));
        for (size_t ch = 0; ch < 2; ++ch) {
            for (size_t i = 0; i < size_t(frames); ++i) {
                // A 16-bit file cannot hold every float value, so the expected sample goes through
                // the same reduction before the exact comparison.
                const float want = c.format == WavSampleFormat::Pcm16 ? AsPcm16(expected[ch][i])
                                                                      : expected[ch][i];
                ASSERT_EQ(output.channels[ch][i], want) << "channel " << ch << " sample " << i;
            }
        }
        // The plug-in's echo of the note, at the note's sample.
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].sample, 1000);
        EXPECT_EQ(received[0].event.type, Event::kNoteOnEvent);
        // The echo comes back an octave up, 60 + 12 = 72, which tells it from the note that was
        // sent. The note-off and the late note-on give no echo, hence the single event.
        EXPECT_EQ(received[0].event.noteOn.pitch, 72);
        EXPECT_EQ(received[0].event.noteOn.channel, 3);
    }
}

TEST_F(PluginHost, HandsTheTransportToEachBlock)
{
    struct Case {
        bool playing;
        double tempo;
        // 3000 frames in blocks of 64 make 46 full blocks and a last one of 56 samples, which
        // starts at 46 x 64 = 2944. When stopped, the project position stays at 0 while the
        // continuous time still runs to 2944.
        int64 position; // of the last block
    } cases[] = {{true, 120.0, 2944}, {false, 90.0, 0}};
    for (const Case& c : cases) {
        Vst3Module module(kFakeBundle);
        Vst3Instance instance(module, 0);
        RenderSettings settings;
        settings.blockSize = 64;
        settings.frames = 3000;
        settings.tempo = c.tempo;
        settings.playing = c.playing;
        Render(instance, settings, {}, WavSampleFormat::Float32);

        const ProcessContext context = m_fake.LastContext();
        EXPECT_EQ((context.state & ProcessContext::kPlaying) != 0, c.playing);
        for (uint32 flag : {ProcessContext::kTempoValid, ProcessContext::kProjectTimeMusicValid,
                            ProcessContext::kTimeSigValid, ProcessContext::kBarPositionValid})
            EXPECT_NE(context.state & flag, 0u) << flag;
        EXPECT_EQ(context.sampleRate, 48000.0);
        EXPECT_EQ(context.projectTimeSamples, c.position);
        EXPECT_EQ(context.continousTimeSamples, 2944);
        // Musical time counts quarter notes: 2944 samples at 48000 Hz and tempo 120 are about
        // 0.123 of a quarter. That is still inside the first 4/4 bar, so the bar position below is
        // 0.
        EXPECT_DOUBLE_EQ(context.projectTimeMusic, double(c.position) / 48000.0 * c.tempo / 60.0);
        EXPECT_EQ(context.tempo, c.tempo);
        EXPECT_EQ(context.timeSigNumerator, 4);
        EXPECT_EQ(context.timeSigDenominator, 4);
        EXPECT_EQ(context.barPositionMusic, 0.0);
    }
}

TEST_F(PluginHost, StateRoundTripsAndDamagedStateIsRefused)
{
    TimedEvent change;
    change.kind = TimedEvent::Kind::Parameter;
    change.id = fake_gain::kGainId;
    change.value = 0.375;
    RenderSettings settings;
    settings.frames = 256;

    Vst3Module module(kFakeBundle);
    std::vector<uint8_t> state;
    {
        Vst3Instance first(module, 0);
        // The parameter change reaches the plug-in through processing, so the render has to come
        // before GetState for the state to hold 0.375.
        Render(first, settings, {change}, WavSampleFormat::Float32);
        const std::optional<std::vector<uint8_t>> taken = first.GetState();
        ASSERT_TRUE(taken);
        state = *taken;
    }
    ASSERT_EQ(state.size(), 12u);

    // A new instance starts at the default gain of 1.0, so the 0.375 found below can only come
    // from the restored state.
    Vst3Instance second(module, 0);
    ASSERT_TRUE(second.SetState(state));
    EXPECT_EQ(second.GetState(), state);
    EXPECT_EQ(second.Controller()->getParamNormalized(fake_gain::kGainId), 0.375);

    std::vector<uint8_t> wrongMagic = state;
    wrongMagic[0] = 'X';
    // Three kinds of damage: no bytes at all, a wrong first byte at full length, and 11 of the 12
    // bytes.
    const std::vector<uint8_t> damaged[] = {{}, wrongMagic, {state.begin(), state.end() - 1}};
    for (const std::vector<uint8_t>& bytes : damaged) {
        EXPECT_FALSE(second.SetState(bytes)) << bytes.size();
        // A refused state must change nothing: the instance still gives back the state it accepted
        // before.
        EXPECT_EQ(second.GetState(), state);
    }

    // The restored gain applies from the first sample.
    const WavAudio output = Render(second, settings, {}, WavSampleFormat::Float32);
    const WavAudio input = TestInput(settings.sampleRate, 256);
    // The timeline is empty, so no parameter change can supply the gain. 0.375 is exact in binary,
    // which lets the samples be compared for equality.
    for (size_t i = 0; i < 256; ++i)
        ASSERT_EQ(output.channels[1][i], float(input.channels[1][i] * 0.375)) << i;
}

TEST_F(PluginHost, ABundleThatCannotBeLoadedSaysWhy)
{
    const fs::path noLibrary = m_folder.Path() / "Empty.vst3";
    fs::create_directories(noLibrary / "Contents");
    const fs::path notElf = m_folder.Path() / "Text.vst3";
    const fs::path notElfLibrary = notElf / "Contents" / Vst3Module::MachineFolder();
    fs::create_directories(notElfLibrary);
    // The file has the folder and name under which the module looks for its library, so the lookup
    // succeeds and it is the loading that fails.
    WriteText((notElfLibrary / "Text.so").string(), "not a library");

    // The cases fail at successive stages: finding the bundle, accepting its name, finding the
    // library, loading it, and finding its entry function. The trailing slash on the fourth must
    // not stop the library's name being derived from the bundle's.
    struct Case {
        std::string bundle;
        const char* message;
    } cases[] = {
        {m_folder / "Missing.vst3", "no such bundle"},
        {m_folder.Path().string(), "not a .vst3 bundle"},
        {noLibrary.string(), "the bundle has no library for this machine"},
        {notElf.string() + "/", "cannot be loaded"},
        {kNoEntryBundle, "exports no ModuleEntry"},
    };
    for (const Case& c : cases) {
        try {
            Vst3Module module(c.bundle);
            ADD_FAILURE() << c.bundle << " loaded";
        } catch (const Vst3HostError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.bundle;
        }
    }
}

} // namespace
