// State and host values of products of the real deliverable, driven in process by the
// test host's own instance and render loop: a saved state sounds the same in a fresh and
// in a running instance, a damaged one changes nothing, and values out of range never
// reach the host or the audio.
#include "ProductBundle.h"

#include "tools/hostcommon/NoteScript.h"
#include "tools/vst3host/RenderSession.h"
#include "tools/vst3host/Vst3Instance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;
using namespace vst3;

constexpr ParamID kGain = 0x8000;
constexpr ParamID kTone = 0x8001;
constexpr int32 kRate = 44100;

class HostState : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = new TempFolder;
        s_example = new std::string(WriteExampleBundle(*s_folder));
        s_presets = new std::string(WritePresetBundle(*s_folder));
    }
    static void TearDownTestSuite()
    {
        delete s_presets;
        delete s_example;
        delete s_folder;
    }

    // The audio of a short phrase: two notes, one of them released.
    static std::vector<TimedEvent> Phrase()
    {
        return ParseNoteScript("0 note-on 57 100\n0.02 note-on 64 90\n0.08 note-off 57 0\n", kRate);
    }

    WavAudio Render(RenderSession& session, const std::vector<TimedEvent>& timeline,
                    const WavAudio* input = nullptr)
    {
        const std::string path = *s_folder / ("render" + std::to_string(m_renders++) + ".wav");
        {
            WavWriter writer(path, 2, kRate, WavSampleFormat::Float32);
            session.Render(timeline, input, writer);
            writer.Close();
        }
        return ReadWav(path);
    }
    WavAudio Render(Vst3Instance& instance, const std::vector<TimedEvent>& timeline,
                    double seconds = 0.12, const WavAudio* input = nullptr)
    {
        RenderSession session(instance, Settings(seconds));
        return Render(session, timeline, input);
    }
    static RenderSettings Settings(double seconds)
    {
        RenderSettings settings;
        settings.sampleRate = kRate;
        settings.blockSize = 256;
        settings.frames = int64(seconds * kRate);
        return settings;
    }

    static double Peak(const WavAudio& audio)
    {
        double peak = 0;
        for (const std::vector<float>& channel : audio.channels)
            for (float sample : channel)
                peak = std::max(peak, std::isfinite(sample) ? std::fabs(double(sample))
                                                            : std::numeric_limits<double>::infinity());
        return peak;
    }

    static TempFolder* s_folder;
    static std::string* s_example;
    static std::string* s_presets;
    int m_renders = 0;
};

TempFolder* HostState::s_folder = nullptr;
std::string* HostState::s_example = nullptr;
std::string* HostState::s_presets = nullptr;

TEST_F(HostState, ASavedStateSoundsTheSameInAFreshAndInARunningInstance)
{
    Vst3Module module(*s_example);
    Vst3Instance saver(module, module.AudioModuleClass());
    ASSERT_TRUE(saver.SetParameter(kGain, 0.8));
    ASSERT_TRUE(saver.SetParameter(kTone, 0.6));
    const WavAudio expected = Render(saver, Phrase());
    ASSERT_GT(Peak(expected), 0.05);
    const std::optional<std::vector<uint8_t>> state = saver.GetState();
    ASSERT_TRUE(state);

    Vst3Instance fresh(module, module.AudioModuleClass());
    ASSERT_TRUE(fresh.SetState(*state));
    EXPECT_FLOAT_EQ(float(fresh.ParameterValue(kGain)), 0.8f);
    EXPECT_FLOAT_EQ(float(fresh.ParameterValue(kTone)), 0.6f);
    EXPECT_EQ(Render(fresh, Phrase()).channels, expected.channels);
    // Its own state given back sounds the same again.
    ASSERT_TRUE(fresh.SetState(*fresh.GetState()));
    EXPECT_EQ(Render(fresh, Phrase()).channels, expected.channels);

    // Between blocks of a running instance.
    Vst3Instance running(module, module.AudioModuleClass());
    RenderSession session(running, Settings(0.12));
    Render(session, {});
    ASSERT_TRUE(running.SetState(*state));
    EXPECT_EQ(Render(session, Phrase()).channels, expected.channels);
}

// The pass-through of the preset product is silenced by a program change that never ends.
TEST_F(HostState, APassThroughKeepsSoundingAfterTheStateAndProgramChanges)
{
    Vst3Module module(*s_presets);
    Vst3Instance saver(module, module.AudioModuleClass());
    ASSERT_TRUE(saver.SelectProgram(1));
    const std::optional<std::vector<uint8_t>> state = saver.GetState();
    ASSERT_TRUE(state);
    const WavAudio input = TestInput(kRate, size_t(0.05 * kRate));

    Vst3Instance loaded(module, module.AudioModuleClass());
    ASSERT_TRUE(loaded.SetState(*state));
    EXPECT_EQ(Render(loaded, {}, 0.05, &input).channels, input.channels);
    for (const int32 program : {2, 0}) {
        SCOPED_TRACE(program);
        ASSERT_TRUE(loaded.SelectProgram(program));
        EXPECT_EQ(Render(loaded, {}, 0.05, &input).channels, input.channels);
    }
}

// A state or program the host gives is never sent back to it as an edit, also where the
// schematic sets the value back from its own output (the example's knobs do it from their
// drags).
TEST_F(HostState, AStateOrProgramTheHostSetsIsNeverSentBackAsAnEdit)
{
    TempFolder folder;
    Vst3Module module(WritePresetBundle(folder, PresetTicker::fedBack));
    Vst3Module example(*s_example);
    Vst3Instance source(module, module.AudioModuleClass());
    ASSERT_TRUE(source.SetParameter(0x8000, 0.75));
    const std::vector<uint8_t> first = *source.GetState();
    ASSERT_TRUE(source.SelectProgram(2));
    ASSERT_TRUE(source.SetParameter(0x8000, 0.25));
    const std::vector<uint8_t> atThird = *source.GetState();
    Vst3Instance exampleSource(example, example.AudioModuleClass());
    ASSERT_TRUE(exampleSource.SetParameter(kTone, 0.125));
    const std::vector<uint8_t> exampleState = *exampleSource.GetState();

    Vst3Instance instance(module, module.AudioModuleClass());
    Vst3Instance exampleInstance(example, example.AudioModuleClass());
    const struct {
        const char* what;
        Vst3Instance& instance;
        std::function<bool()> call;
    } cases[] = {
        {"state", instance, [&] { return instance.SetState(first); }},
        {"state at the third program", instance, [&] { return instance.SetState(atThird); }},
        {"second program", instance, [&] { return instance.SelectProgram(1); }},
        {"first program", instance, [&] { return instance.SelectProgram(0); }},
        {"example state", exampleInstance, [&] { return exampleInstance.SetState(exampleState); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = c.instance.Handler().Calls().size();
        EXPECT_TRUE(c.call());
        // Whatever the next controller call hands over counts too.
        c.instance.Controller()->getParamNormalized(0x8000);
        const std::vector<HandlerCall> calls = c.instance.Handler().Calls();
        for (size_t i = before; i < calls.size(); ++i)
            EXPECT_EQ(calls[i].kind, HandlerCall::Kind::RestartComponent) << int(calls[i].kind);
    }
    EXPECT_DOUBLE_EQ(exampleInstance.ParameterValue(kTone), 0.125);
}

// What the example's state holds, byte by byte: the length, the version header, the
// all-programs tag, format 2, one program, its current program and name, and two
// float records of one program each.
struct StateLayout {
    static constexpr size_t length = 0, tag = 11, programs = 19, current = 23, name = 27,
                            records = 37, gainKind = 41, gainCount = 45, gain = 49, tone = 61,
                            size = 65;
};

std::vector<uint8_t> WithInt(std::vector<uint8_t> bytes, size_t at, int32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
}

std::vector<uint8_t> WithFloat(std::vector<uint8_t> bytes, size_t at, float value)
{
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
}

float StateValue(const std::vector<uint8_t>& bytes, size_t at)
{
    float value = 0;
    if (bytes.size() >= at + 4)
        std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

TEST_F(HostState, ADamagedStateIsRefusedAndChangesNothing)
{
    Vst3Module module(*s_example);
    // The twin goes through the same history without the damaged states: what the
    // instance sounds like afterwards is what the twin sounds like.
    Vst3Instance instance(module, module.AudioModuleClass());
    Vst3Instance twin(module, module.AudioModuleClass());
    for (Vst3Instance* each : {&instance, &twin}) {
        ASSERT_TRUE(each->SetParameter(kGain, 0.7));
        ASSERT_TRUE(each->SetParameter(kTone, 0.1));
    }
    const std::vector<uint8_t> good = *instance.GetState();
    ASSERT_EQ(good.size(), StateLayout::size);
    ASSERT_EQ(std::memcmp(good.data() + StateLayout::tag, "WqCa", 4), 0);
    RenderSession session(instance, Settings(0.12));
    RenderSession twinSession(twin, Settings(0.12));
    EXPECT_EQ(Render(session, Phrase()).channels, Render(twinSession, Phrase()).channels);
    const size_t handlerCalls = instance.Handler().Calls().size();

    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    for (size_t length = 0; length < good.size(); ++length) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(length));
        // The length field tells the truth about what is cut, so the chunk itself is short.
        if (length >= 4)
            cut = WithInt(cut, StateLayout::length, int32_t(length - 4));
        cases.push_back({"truncated to " + std::to_string(length), cut});
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<uint8_t> huge = good;
    huge.resize(good.size() + (1 << 20), 0xAB);
    huge = WithInt(huge, StateLayout::length, int32_t(huge.size() - 4));
    huge = WithInt(huge, StateLayout::records, 0x7FFFFFFF);
    cases.push_back({"negative current program", WithInt(good, StateLayout::current, -1)});
    cases.push_back({"current program past the programs", WithInt(good, StateLayout::current, 1)});
    cases.push_back({"no programs", WithInt(good, StateLayout::programs, 0)});
    cases.push_back({"more programs than the plug-in has", WithInt(good, StateLayout::programs, 2)});
    cases.push_back({"a name longer than the chunk", [&] {
                         std::vector<uint8_t> bytes = good;
                         bytes[StateLayout::name] = 200;
                         return bytes;
                     }()});
    cases.push_back({"a record count that cannot fit", WithInt(good, StateLayout::records, 1 << 30)});
    cases.push_back({"a negative record count", WithInt(good, StateLayout::records, -3)});
    cases.push_back({"a record of another kind", WithInt(good, StateLayout::gainKind, 2)});
    cases.push_back({"a value count that cannot fit", WithInt(good, StateLayout::gainCount, 1 << 28)});
    cases.push_back({"a length past the stream", WithInt(good, StateLayout::length, 1000)});
    cases.push_back({"a negative length", WithInt(good, StateLayout::length, -1)});
    cases.push_back({"a huge state with lying counts", huge});
    for (const float value : {nan, inf, -inf}) {
        cases.push_back({"gain " + std::to_string(value), WithFloat(good, StateLayout::gain, value)});
        cases.push_back({"tone " + std::to_string(value), WithFloat(good, StateLayout::tone, value)});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(instance.SetState(c.bytes));
        EXPECT_DOUBLE_EQ(instance.ParameterValue(kGain), 0.7);
        EXPECT_DOUBLE_EQ(instance.ParameterValue(kTone), 0.1);
        EXPECT_EQ(instance.GetState(), good);
        EXPECT_EQ(instance.Handler().Calls().size(), handlerCalls) << "the host heard of a change";
    }
    // Refused between blocks over and over, the instance sounds as its twin does.
    EXPECT_EQ(Render(session, Phrase()).channels, Render(twinSession, Phrase()).channels);
}

// What the host sends is held to what a normalized value and a sample rate can be, and
// the audio stays finite whatever it sent.
TEST_F(HostState, HostValuesOutOfRangeAreHeldOrRefused)
{
    Vst3Module module(*s_example);
    Vst3Instance instance(module, module.AudioModuleClass());
    struct ValueCase {
        double sent;
        bool accepted;
        double held;
    } const values[] = {
        {std::numeric_limits<double>::quiet_NaN(), false, 0.5},
        {-1.0, true, 0.0},
        {2.0, true, 1.0},
        {1e300, true, 1.0},
        {-std::numeric_limits<double>::infinity(), true, 0.0},
        {0.25, true, 0.25},
    };
    for (const ValueCase& c : values) {
        SCOPED_TRACE(c.sent);
        ASSERT_TRUE(instance.SetParameter(kGain, 0.5));
        EXPECT_EQ(instance.SetParameter(kGain, c.sent), c.accepted);
        EXPECT_DOUBLE_EQ(instance.ParameterValue(kGain), c.held);
        EXPECT_LT(Peak(Render(instance, Phrase(), 0.05)), 2.0);
    }

    for (const double rate : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(rate);
        ProcessSetup setup{};
        setup.processMode = kRealtime;
        setup.symbolicSampleSize = kSample32;
        setup.maxSamplesPerBlock = 256;
        setup.sampleRate = rate;
        EXPECT_EQ(instance.Processor()->setupProcessing(setup), kResultFalse);
    }
    // A block of at most no samples is refused as well.
    for (const int32 block : {0, -1, std::numeric_limits<int32>::min()}) {
        SCOPED_TRACE(block);
        ProcessSetup setup{};
        setup.processMode = kRealtime;
        setup.symbolicSampleSize = kSample32;
        setup.maxSamplesPerBlock = block;
        setup.sampleRate = kRate;
        EXPECT_EQ(instance.Processor()->setupProcessing(setup), kResultFalse);
    }
    const WavAudio after = Render(instance, Phrase());
    EXPECT_GT(Peak(after), 0.01);
    EXPECT_LT(Peak(after), 2.0);

    // A state may hold any finite value: the schematic takes it as it would a value it
    // set itself, and the host is shown the normalized value it stands for. The example's
    // Tone knob sets the value back from its drag, which keeps to the knob's 0 to 1.
    const std::vector<uint8_t> good = *instance.GetState();
    struct StoredCase {
        float stored;
        double shown;
        float kept;
    } const stored[] = {{2.0f, 1.0, 1.0f}, {-5.0f, 0.0, 0.0f}, {3e38f, 1.0, 1.0f}, {0.75f, 0.75, 0.75f}};
    for (const StoredCase& c : stored) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(instance.SetState(WithFloat(good, StateLayout::tone, c.stored)));
        EXPECT_DOUBLE_EQ(instance.ParameterValue(kTone), c.shown);
        EXPECT_EQ(StateValue(*instance.GetState(), StateLayout::tone), c.kept);
        const double peak = Peak(Render(instance, Phrase(), 0.05));
        EXPECT_TRUE(std::isfinite(peak));
    }
}

#endif

} // namespace
