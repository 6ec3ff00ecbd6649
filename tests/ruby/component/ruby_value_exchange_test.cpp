// Values into and out of a Ruby component through an engine built in code: a source
// component, the Ruby component, a C++ sink that pulls what it is triggered for.
#include "base/COptions.h"
#include "catalogue/types/ConnectorType.h"
#include "engine/events/CTimedEventRubyValue.h"
#include "engine/events/CTimedEventScheduler.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CMidiMessage.h"
#include "engine/synth/CSynth.h"
#include "ruby/component/CInstRubyEdit.h"
#include "ruby/host/CRubyHost.h"
#include "ruby/component/CLineFormatStore.h"
#include "ruby/component/CLMGuiEditRuby.h"
#include "tests/ruby/component/PanelWindowFakes.h"
#include "ruby/host/RubyJobs.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/protocol/services/CTimedEventMIDI.h"
#include "engine/events/CTimedEventGuiActions.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/StringFormat.h"
#include "platform/win/KeyState.h"
#include "platform/win/PlaySound.h"
#include <condition_variable>
#include <mutex>
#include "engine/events/ThreadActivity.h"
#include <atomic>
#include <chrono>
#include <map>
#include "ruby/classes/RubyGoalData.h"
#include "shell/FileHeaderList.h"
#include "tests/ruby/host/RubyTestJobs.h"
#include "tests/support/ScratchFolder.h"
#include <filesystem>
#include <fstream>
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kSourceType = 9001;
constexpr int kSinkType = 9002;

// Pulls its input when triggered and notes the value and the thread.
class CPullingSink : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId, int16_t) override
    {
        pulled.push_back(PullFloat(this, 0));
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<float> pulled;
    std::vector<std::thread::id> threads;
};

class RubyValueExchangeTest : public ::testing::Test {
protected:
    RubyValueExchangeTest()
    {
        m_bench.Catalogue().Define(kSourceType, {}, {ctFloat});
        m_bench.Catalogue().Register<CValueInst>(kSourceType);
        m_bench.Catalogue().Define(kSinkType, {ctFloat}, {});
        m_bench.Catalogue().Register<CPullingSink>(kSinkType);
    }
    // A Ruby component of these connectors running the code.
    CInstRubyEdit* MakeRuby(std::vector<TestConnectorEntry> inputs, std::vector<TestConnectorEntry> outputs,
                            const char* code)
    {
        m_bench.Catalogue().Define(CInstRubyEdit::kTypeId, std::move(inputs), std::move(outputs));
        m_bench.Catalogue().Register<CInstRubyEdit>(CInstRubyEdit::kTypeId);
        auto* ruby = m_bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId);
        ruby->SetCode(CString(code));
        ruby->RunCode(false, true);
        EXPECT_EQ(std::string(ruby->GetStatusText()), "") << code;
        return ruby;
    }
    // A sink of the type pulling output 0 of the component.
    CInst* SinkOf(CInst* from, int type)
    {
        const int typeId = 9100 + type;
        m_bench.Catalogue().Define(typeId, {type}, {});
        CInst* sink = m_bench.Make(typeId);
        Link(from, 0, sink, 0);
        return sink;
    }

    ScopedEngineSettings m_settings;
    EngineBench m_bench;
};

std::vector<std::string> Texts(const std::vector<CString>* texts)
{
    std::vector<std::string> result;
    if (texts)
        for (const CString& text : *texts)
            result.emplace_back(text.GetString());
    return result;
}

} // namespace

// The event method's output reaches the sink right after the job, on the thread that
// triggered the Ruby component, and the sink pulls twice the value.
TEST_F(RubyValueExchangeTest, AnOutputOfTheEventMethodGoesDownstreamOnTheTriggeringThread)
{
    auto* source = m_bench.Make<CValueInst>(kSourceType);
    source->floatValue = 1.25f;
    CInstRubyEdit* ruby = MakeRuby({{ctFloat, "x"}}, {{ctFloat, "y"}}, "def event(c, v, t); output(0, v * 2); end");
    auto* sink = m_bench.Make<CPullingSink>(kSinkType);
    Link(source, 0, ruby, 0);
    Link(ruby, 0, sink, 0);

    std::thread::id triggering;
    std::thread([&] {
        triggering = std::this_thread::get_id();
        Trigger(source);
    }).join();
    ASSERT_EQ(sink->pulled.size(), 1u);
    EXPECT_EQ(sink->pulled[0], 2.5f);
    EXPECT_EQ(sink->threads[0], triggering);
}

// Without an event method every trigger runs the code again with the new input value,
// and its result text follows.
TEST_F(RubyValueExchangeTest, WithoutAnEventMethodATriggerReRunsTheCode)
{
    auto* source = m_bench.Make<CValueInst>(kSourceType);
    CInstRubyEdit* ruby = MakeRuby({{ctFloat, "x"}}, {{ctFloat, "y"}}, "@in * 3");
    Link(source, 0, ruby, 0);
    for (float value : {1.5f, 2.0f}) {
        source->floatValue = value;
        Trigger(source);
        EXPECT_EQ(std::string(ruby->GetResultText()), std::to_string(value * 3).substr(0, 3)) << value;
    }
}

// A trigger on a Value input does nothing; a Value event on it calls event.
TEST_F(RubyValueExchangeTest, AValueInputTakesEventsNotTriggers)
{
    auto* source = m_bench.Make<CValueInst>(kSourceType);
    CInstRubyEdit* ruby =
        MakeRuby({{ctValue, "v"}}, {{ctInt, "n"}}, "def event(c, v, t); @n = (@n || 0) + 1; output(0, @n); end");
    CInst* sink = SinkOf(ruby, ctInt);
    Link(source, 0, ruby, 0);
    Trigger(source);
    EXPECT_EQ(PullInt(sink), 0);

    auto* event = new CTimedEventValue(ruby, m_bench.Synth().GetEventTime());
    event->SetInputIndex(0);
    m_bench.Synth().GetScheduler()->Post(event);
    m_bench.Synth().GetScheduler()->RunAudioBlock(nullptr, 0, 1, false);
    EXPECT_EQ(PullInt(sink), 1);
}

// MIDI into a Midi input reaches event as a Midi object.
TEST_F(RubyValueExchangeTest, MidiIntoAMidiInputReachesEventAsAMidi)
{
    CInstRubyEdit* ruby = MakeRuby({{ctMidi, "m"}}, {{ctString, "s"}},
                                   "def event(c, v, t); output(0, \"#{v.class}:#{v.status}:#{v.data1}\"); end");
    CInst* sink = SinkOf(ruby, ctString);
    CMidiMessage message;
    message.InitShort(0x90, 60, 100);
    ruby->L2R_Midi(ruby->NextTriggerId(), &message, 0);
    EXPECT_EQ(std::string(PullString(sink)), "Midi:144:60");
}

// Each typed getter converts what the code put on the output.
TEST_F(RubyValueExchangeTest, TheGettersConvertTheOutputByTheirType)
{
    struct Case {
        const char* value;
        float asFloat;
        int asInt;
        bool asBoolean;
        const char* asString;
    };
    const Case cases[] = {
        {"3", 3.0f, 3, true, "3"},        {"'2.5'", 2.5f, 2, false, "2.5"}, {"nil", 0.0f, 0, false, ""},
        {"true", 1.0f, 1, true, "true"}, {"3.9", 3.9f, 3, true, "3.9"},    {"Float::NAN", NAN, 0, true, "NaN"},
        {"0.0", 0.0f, 0, false, "0.0"},  {"'12abc'", 12.0f, 12, false, "12abc"},
    };
    for (const Case& c : cases) {
        const std::string code = std::string("output(0, ") + c.value + ")";
        // Each made just before its pull: a later definition replaces the type record.
        const float pulled = PullFloat(SinkOf(MakeRuby({}, {{ctFloat, ""}}, code.c_str()), ctFloat));
        if (std::isnan(c.asFloat))
            EXPECT_TRUE(std::isnan(pulled)) << c.value;
        else
            EXPECT_FLOAT_EQ(pulled, c.asFloat) << c.value;
        EXPECT_EQ(PullInt(SinkOf(MakeRuby({}, {{ctInt, ""}}, code.c_str()), ctInt)), c.asInt) << c.value;
        EXPECT_EQ(PullBoolean(SinkOf(MakeRuby({}, {{ctBoolean, ""}}, code.c_str()), ctBoolean)), c.asBoolean)
            << c.value;
        CInstRubyEdit* asString = MakeRuby({}, {{ctString, ""}}, code.c_str());
        EXPECT_EQ(std::string(PullString(SinkOf(asString, ctString))), c.asString) << c.value;
    }
}

TEST_F(RubyValueExchangeTest, TheListGettersConvertEachElement)
{
    const char* mixed = "output(0, [1, '2', true, nil])";
    EXPECT_EQ(*PullFloatArray(SinkOf(MakeRuby({}, {{ctFloatArray, ""}}, mixed), ctFloatArray)),
              (std::vector<float>{1, 2, 1, 0}));
    EXPECT_EQ(Texts(PullStringArray(SinkOf(MakeRuby({}, {{ctStringArray, ""}}, mixed), ctStringArray))),
              (std::vector<std::string>{"1", "2", "True", ""}));
    EXPECT_EQ(*PullIntArray(SinkOf(MakeRuby({}, {{ctIntArray, ""}}, "output(0, [3.9, '7x', true, nil, -2])"),
                                   ctIntArray)),
              (std::vector<int>{3, 7, 1, 0, -2}));
    EXPECT_TRUE(PullFloatArray(SinkOf(MakeRuby({}, {{ctFloatArray, ""}}, "output(0, 5)"), ctFloatArray))->empty());

    const char* third = "output(0, [1.0 / 3])";
    EXPECT_EQ(Texts(PullStringArray(SinkOf(MakeRuby({}, {{ctStringArray, ""}}, third), ctStringArray))),
              (std::vector<std::string>{"0.333333"}));
    GetOptions().displayExactFloats = true;
    EXPECT_EQ(Texts(PullStringArray(SinkOf(MakeRuby({}, {{ctStringArray, ""}}, third), ctStringArray))),
              (std::vector<std::string>{"0.33333334"}));
}

// Texts read as numbers and numbers written as texts ignore the host's locale.
TEST_F(RubyValueExchangeTest, NumbersAndTextsIgnoreTheLocale)
{
    ASSERT_NE(setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    const float pulled = PullFloat(SinkOf(MakeRuby({}, {{ctFloat, ""}}, "output(0, '2.5')"), ctFloat));
    const auto texts =
        Texts(PullStringArray(SinkOf(MakeRuby({}, {{ctStringArray, ""}}, "output(0, [0.5])"), ctStringArray)));
    setlocale(LC_ALL, "C");
    EXPECT_EQ(pulled, 2.5f);
    EXPECT_EQ(texts, (std::vector<std::string>{"0.5"}));
}

// A getter on another output type than its own answers none.
TEST_F(RubyValueExchangeTest, ListGettersAnswerNoneForAnotherOutputType)
{
    CInstRubyEdit* ruby = MakeRuby({}, {{ctFloat, ""}}, "output(0, [1])");
    EXPECT_EQ(ruby->R2L_GetFloatArray(ruby->NextTriggerId(), 0), nullptr);
    EXPECT_EQ(ruby->R2L_GetArea(ruby->NextTriggerId(), 0), nullptr);
    EXPECT_EQ(ruby->R2L_GetFloat(ruby->NextTriggerId(), 3), 0.0f); // beyond the outputs
}

namespace {
// Runs audio blocks for about `seconds` of the scheduler's clock.
void RunSeconds(EngineBench& bench, double seconds)
{
    bench.Synth().GetScheduler()->RunAudioBlock(nullptr, 0, int(bench.Synth().GetSampleRate() * seconds), false);
}
} // namespace

// A value for later stays out of a Float output until its time; the trigger that carries
// it then leaves from the window queue. On a Value output a value for now is there at once.
TEST_F(RubyValueExchangeTest, ATimedOutputWaitsForItsTime)
{
    CInstRubyEdit* later = MakeRuby({}, {{ctFloat, "y"}}, "output(0, 1.0); output(0, 2.0, time + 0.5)");
    auto* sink = m_bench.Make<CPullingSink>(kSinkType);
    Link(later, 0, sink, 0);
    EXPECT_EQ(later->R2L_GetFloat(later->NextTriggerId(), 0), 1.0f);
    RunSeconds(m_bench, 0.4);
    m_bench.Synth().GetScheduler()->RunWindowTick();
    EXPECT_EQ(later->R2L_GetFloat(later->NextTriggerId(), 0), 1.0f);
    EXPECT_EQ(sink->pulled, (std::vector<float>{1.0f})); // the value for now, by the window
    RunSeconds(m_bench, 0.2);
    m_bench.Synth().GetScheduler()->RunWindowTick();
    EXPECT_EQ(sink->pulled, (std::vector<float>{1.0f, 2.0f}));

    CInstRubyEdit* value = MakeRuby({}, {{ctValue, "v"}}, "output(0, 5, time)");
    EXPECT_EQ(value->R2L_GetInt(value->NextTriggerId(), 0), 5);
}

// scheduleMethod calls the method at its time on the scheduler's clock; its output then
// takes the window route. A name alone schedules nothing.
TEST_F(RubyValueExchangeTest, AScheduledMethodRunsAtItsTime)
{
    CInstRubyEdit* ruby = MakeRuby({}, {{ctInt, "n"}},
                                   "def tick; @n = (@n || 0) + 1; output(0, @n); end; def tock; output(0, 100); end\n"
                                   "scheduleMethod('tick', time + 1); scheduleMethod('tock'); nil");
    auto* sink = m_bench.Make<CPullingSink>(kSinkType);
    Link(ruby, 0, sink, 0);
    RunSeconds(m_bench, 0.9);
    EXPECT_EQ(ruby->R2L_GetInt(ruby->NextTriggerId(), 0), 0);
    RunSeconds(m_bench, 0.2);
    EXPECT_EQ(ruby->R2L_GetInt(ruby->NextTriggerId(), 0), 1);
    EXPECT_TRUE(sink->pulled.empty()); // not before the window's tick
    m_bench.Synth().GetScheduler()->RunWindowTick();
    EXPECT_EQ(sink->pulled.size(), 1u);
    RunSeconds(m_bench, 2);
    EXPECT_EQ(ruby->R2L_GetInt(ruby->NextTriggerId(), 0), 1);
}

// input() sends a value into the component's own input: event gets it at its time.
TEST_F(RubyValueExchangeTest, InputFeedsTheComponentsOwnInput)
{
    CInstRubyEdit* ruby = MakeRuby({{ctInt, "a"}, {ctInt, "b"}}, {{ctInt, "n"}},
                                   "def event(c, v, t); output(0, v + c.index * 100); end; input('b', 41); nil");
    EXPECT_EQ(ruby->R2L_GetInt(ruby->NextTriggerId(), 0), 0);
    RunSeconds(m_bench, 0.01);
    EXPECT_EQ(ruby->R2L_GetInt(ruby->NextTriggerId(), 0), 141);
}

// The RubyEdit natives with wrong arguments raise or do nothing, as their forms say.
TEST_F(RubyValueExchangeTest, NativesRefuseWhatTheyCannotUse)
{
    struct Case {
        const char* code;
        const char* status; // the error shown, "" for none
    };
    const Case cases[] = {
        {"output('nowhere', 1); nil", ""},
        {"output(0, 1, nil)", "time must be a number"},
        {"output(0, 1, 'soon')", "time must be a number"},
        {"output(:sym, 1)", "wrong argument type Symbol (expected String)"},
        {"scheduleMethod('', time); nil", ""},
        {"setTimeout('x')", ""},
        {"time.class == Float || raise('time')", ""},
    };
    for (const Case& c : cases) {
        CInstRubyEdit* ruby = MakeRuby({}, {{ctInt, "n"}}, "nil");
        ruby->SetCode(CString(c.code));
        ruby->RunCode(false, true);
        const std::string status(ruby->GetStatusText().GetString());
        if (*c.status) {
            EXPECT_NE(status.find(c.status), std::string::npos) << c.code << ": " << status;
        } else {
            EXPECT_EQ(status, "") << c.code;
        }
    }
}

TEST_F(RubyValueExchangeTest, TheTimeoutInForce)
{
    GetOptions().rubyTimeout = 3000;
    CInstRubyEdit* ruby = MakeRuby({}, {{ctString, ""}}, "nil");
    struct Case {
        const char* code;
        const char* result;
    };
    for (const Case& c : std::initializer_list<Case>{{"timeout", "3000"},
                                                     {"setTimeout(500)", "500"},
                                                     {"timeout", "500"},
                                                     {"setTimeout(-5)", "3000"},
                                                     {"setTimeout('x')", "3000"}}) {
        ruby->SetCode(CString(c.code));
        ruby->RunCode(false, false);
        EXPECT_EQ(std::string(ruby->GetResultText()), c.result) << c.code;
    }
}

// MIDI that an audio block delivers to a Ruby component's event method allocates nothing
// on the audio thread (the kept job takes the message in place).
TEST_F(RubyValueExchangeTest, MidiOnTheAudioPathAllocatesNothing)
{
    CInstRubyEdit* ruby = MakeRuby({{ctMidi, "m"}}, {{ctString, "s"}}, "def event(c, v, t); $last = v.data1; end");
    CTimedEventScheduler& scheduler = *m_bench.Synth().GetScheduler();
    const auto post = [&](int note) {
        auto* event = new CTimedEventMIDI(ruby);
        event->GetMessage().InitShort(0x90, BYTE(note), 100);
        event->SetTime(scheduler.GetNow());
        event->SetInputIndex(0);
        scheduler.Post(event);
    };
    post(60);
    scheduler.RunAudioBlock(nullptr, 0, 64, false); // the first delivery makes what is kept
    post(61);
    post(62);
    EXPECT_EQ(AllocationsOnThisThread([&] { scheduler.RunAudioBlock(nullptr, 0, 64, false); }), 0);
    auto job = EvalJob("$last");
    ASSERT_TRUE(GetRubyHost().PostJob(job));
    EXPECT_EQ(job->result, "62");
    EXPECT_EQ(std::string(ruby->GetStatusText()), "");
}

// isKeyPressed asks the key state that the window layer (here a test's provider) gives.
TEST_F(RubyValueExchangeTest, IsKeyPressedReadsTheKeyState)
{
    const KeyStateProvider previous = SetKeyStateProvider([](int vk, KeyStateQuery) -> SHORT {
        return vk == 'A' || vk == VK_UP || vk == VK_LBUTTON ? SHORT(0x8000) : SHORT(0);
    });
    CInstRubyEdit* ruby = MakeRuby({}, {{ctString, ""}},
                                   "[isKeyPressed('a'), isKeyPressed('ARROW UP'), isKeyPressed('1'), isKeyPressed(65),"
                                   " isKeyPressed('b'), isKeyPressed(','), isKeyPressed('ctrl')].inspect");
    EXPECT_EQ(std::string(ruby->GetResultText()), "[true, true, true, true, false, false, false]");
    SetKeyStateProvider(previous);
}

// messageBox queues its request for the window with the style of its options, and
// showCursor its own, which names no component.
TEST_F(RubyValueExchangeTest, MessageBoxQueuesItsRequest)
{
    CInstRubyEdit* ruby = MakeRuby({}, {{ctString, ""}},
                                   "[messageBox(1, 'Sure?', 'Q', 'yesnocancel,question,defbutton2'), messageBox(),"
                                   " showCursor(false)].inspect");
    EXPECT_EQ(std::string(ruby->GetResultText()), "[true, nil, nil]");
    std::vector<std::string> queued;
    CTimedEventScheduler& scheduler = *m_bench.Synth().GetScheduler();
    while (CTimedEventBase* event = scheduler.PopDueWindowEvent(1e9)) {
        if (auto* box = dynamic_cast<CTimedEventMessageBox*>(event)) {
            EXPECT_EQ(box->m_component.Get(), ruby);
            queued.push_back(std::string(box->m_text.GetString()) + " " + box->m_caption.GetString() + " " +
                             std::to_string(box->m_style));
        }
        if (auto* cursor = dynamic_cast<CTimedEventShowCursor*>(event))
            queued.push_back("cursor " + std::to_string(cursor->m_show));
        delete event;
    }
    EXPECT_EQ(queued, (std::vector<std::string>{"Sure? Q " + std::to_string(0x123), "cursor 0"}));
}

// parse fills the editor's store through a LineFormat that lives as long as the call.
TEST_F(RubyValueExchangeTest, ParseFillsTheLineFormatForTheLengthOfTheCall)
{
    CInstRubyEdit* ruby = MakeRuby({}, {{ctString, ""}},
                                   "def parse(t, f); $kept = f; f.newLine; f.addSection(2, 4, [255, 0, 0]);"
                                   " f.addSection(6, 5, [1, 2, 3]); f.addSection(7, 8, [1, 2]); f.endLine(t.size);"
                                   " f.newLine; f.endLine(0); end; nil");
    CLineFormatStore store;
    store.NewLine();
    ASSERT_TRUE(ruby->PostRubyJob(std::make_shared<CTimedEventRunRubyParseText>(ruby, CString("0123456789"), &store)));
    using S = CLineFormatStore::Section;
    ASSERT_EQ(store.GetLines().size(), 2u);
    EXPECT_EQ(store.GetLines()[0], (CLineFormatStore::Line{S{0, 1, 0}, S{2, 4, 255}, S{5, 9, 0}}));
    EXPECT_TRUE(store.GetLines()[1].empty());

    struct Case {
        const char* code;
        const char* result;
    };
    for (const Case& c : {Case{"begin; $kept.newLine; 'no'; rescue TypeError; 'TypeError'; end", "TypeError"},
                          Case{"begin; LineFormat.new.clear; 'no'; rescue TypeError; 'TypeError'; end", "TypeError"}}) {
        auto job = EvalJob(c.code);
        ASSERT_TRUE(GetRubyHost().PostJob(job));
        EXPECT_EQ(job->result, c.result) << c.code;
    }
}

// parent is the module that holds the component; one kept after its module went answers
// an empty caption.
TEST_F(RubyValueExchangeTest, ParentIsTheModuleAndOutlivesItSafely)
{
    CInstCustom* module = m_bench.MakeModule();
    module->SetName(CString("Synth Box"));
    m_bench.Catalogue().Define(CInstRubyEdit::kTypeId, {}, {{ctString, ""}});
    auto* ruby = m_bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId, module);
    ruby->SetCode(CString("$parent = parent; parent.caption"));
    ruby->RunCode(false, true);
    EXPECT_EQ(std::string(ruby->GetResultText()), "Synth Box");
    m_bench.Top()->GetContents().RemoveComponent(module);
    module->ClearConnectorsAndCleanup(); // the module is gone, the Ruby component goes later
    auto job = EvalJob("$parent.caption.inspect");
    ASSERT_TRUE(GetRubyHost().PostJob(job));
    EXPECT_EQ(job->result, "\"\"");
}

namespace {
// The panel side of a view chain: a view area, and the repaints asked of it.
class CViewSource : public CInst {
public:
    using CInst::CInst;
    Gdiplus::RectF* R2L_GetViewArea(CallId, int16_t) override { return &area; }
    void R2L_Redraw(CallId, int16_t) override { ++redraws; }
    void R2L_RedrawArea(CallId, Gdiplus::RectF* asked, int16_t) override { redrawn = *asked; }
    void R2L_SetMouseCapture(CallId, CLink*, int16_t) override { ++captures; }
    void R2L_ReleaseMouseCapture(CallId, int16_t) override { ++releases; }
    Gdiplus::RectF area{1, 2, 30, 40};
    Gdiplus::RectF redrawn;
    int redraws = 0;
    int captures = 0;
    int releases = 0;
};
constexpr int kViewSourceType = 9003;

// Takes every window event due, in order, handing each to the check before running it.
template <class Check>
void RunWindowEvents(CTimedEventScheduler& scheduler, Check check)
{
    while (CTimedEventBase* event = scheduler.PopDueWindowEvent(1e9)) {
        check(event);
        event->Execute();
        delete event;
    }
}
} // namespace

// The View methods act on the View input a connector names; anything else does nothing.
TEST_F(RubyValueExchangeTest, ViewMethodsActOnTheNamedViewInput)
{
    m_bench.Catalogue().Define(kViewSourceType, {}, {ctView});
    m_bench.Catalogue().Register<CViewSource>(kViewSourceType);
    auto* panel = m_bench.Make<CViewSource>(kViewSourceType);
    m_bench.Catalogue().Define(CInstRubyEdit::kTypeId, {{ctView, "view"}, {ctFloat, "x"}}, {{ctString, ""}});
    auto* ruby = m_bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId);
    Link(panel, 0, ruby, 0);
    struct Case {
        const char* code;
        const char* result;
    };
    for (const Case& c : {Case{"[getViewPos, getViewSize('view'), getViewPos('x'), getViewSize('none')].inspect",
                               "[[1.0, 2.0], [30.0, 40.0], nil, nil]"},
                          Case{"redraw; redraw('view', [1, 2, 3, 4]); redraw('none'); nil", ""}}) {
        ruby->SetCode(CString(c.code));
        ruby->RunCode(false, true);
        EXPECT_EQ(std::string(ruby->GetResultText()), c.result) << c.code;
    }
    EXPECT_EQ(panel->redraws, 1);
    EXPECT_EQ(panel->redrawn.Width, 3.0f);

    CTimedEventScheduler& scheduler = *m_bench.Synth().GetScheduler();
    while (CTimedEventBase* stale = scheduler.PopDueWindowEvent(1e9))
        delete stale;
    ruby->SetCode(CString("setViewSize(0, [1, 2, 30, 40]); setViewSize([30]); setViewSize('x', [5, 6]); nil"));
    ruby->RunCode(false, true);
    std::vector<std::pair<float, float>> sizes;
    while (CTimedEventBase* event = scheduler.PopDueWindowEvent(1e9)) {
        if (auto* size = dynamic_cast<CTimedEventSetViewSize*>(event))
            sizes.emplace_back(size->m_width, size->m_height);
        delete event;
    }
    EXPECT_EQ(sizes, (std::vector<std::pair<float, float>>{{30.0f, 40.0f}}));
}

// clearEvents takes back what this job and earlier ones queued for the component.
TEST_F(RubyValueExchangeTest, ClearEventsTakesBackWhatWasQueued)
{
    CInstRubyEdit* ruby = MakeRuby({}, {{ctInt, "n"}},
                                   "def tick; output(0, 9); end; scheduleMethod('tick', time + 1); nil");
    ruby->SetCode(CString("def tick; output(0, 9); end; scheduleMethod('tick', time + 0.5); clearEvents; nil"));
    ruby->RunCode(false, true);
    EXPECT_EQ(std::string(ruby->GetStatusText()), "");
    RunSeconds(m_bench, 2);
    EXPECT_EQ(ruby->R2L_GetInt(ruby->NextTriggerId(), 0), 0);
}

// Instance variables name the inputs and outputs by label, but for the reserved ones; a
// component without inputs has none of them.
TEST_F(RubyValueExchangeTest, InstanceVariablesOfTheConnectors)
{
    auto* source = m_bench.Make<CValueInst>(kSourceType);
    source->floatValue = 0.5f;
    CInstRubyEdit* ruby = MakeRuby({{ctFloat, "gain"}, {ctFloat, "in"}}, {{ctFloat, "y"}},
                                   "def event(c, v, t); output(0, [@gain, @in, @ins.size].inspect); end");
    Link(source, 0, ruby, 0);
    Trigger(source);
    EXPECT_EQ(ruby->R2L_GetString(ruby->NextTriggerId(), 0), CString("[0.5, 0.5, 2]"));

    CInstRubyEdit* withoutInputs = MakeRuby({}, {{ctString, "y"}}, "[defined?(@outs), $intern_outs.class].inspect");
    EXPECT_EQ(std::string(withoutInputs->GetResultText()), "[nil, Array]");
}

// Inputs, outputs and Midi and Frame objects among them survive a save and a load.
TEST_F(RubyValueExchangeTest, SavedStateHoldsTheArraysAndApiObjects)
{
    CInstRubyEdit* ruby = MakeRuby({{ctString, "s"}}, {{ctString, "out"}},
                                   "def init; end; $intern_ins[0] = [Midi.new(0x90, 60), Frame.new([0.5])]; nil");
    const std::vector<BYTE> saved = ArchiveBytes([&](CArchive& ar) { ruby->SaveBin(ar); });
    CInstRubyEdit* loaded = MakeRuby({{ctString, "s"}}, {{ctString, "out"}}, "nil");
    ReadArchive(saved, [&](CArchive& ar) { loaded->LoadBin(ar, 157); });
    loaded->SetCode(CString("[@ins[0][0].data1, @ins[0][1][0]].inspect"));
    loaded->RunCode(false, false);
    EXPECT_EQ(std::string(loaded->GetStatusText()), "");
    EXPECT_EQ(std::string(loaded->GetResultText()), "[60, 0.5]");
}

// A getter that cannot have the interpreter in time on an audio path answers as for a
// missing value and counts the miss; it never stalls its thread past the wait.
TEST_F(RubyValueExchangeTest, AGetterOnTheAudioPathMissesABusyInterpreter)
{
    CInstRubyEdit* ruby = MakeRuby({}, {{ctFloat, "y"}}, "output(0, 2.5)");
    std::atomic<bool> started{false};
    std::thread busy([&] {
        GetRubyHost().PostJob(std::make_shared<CTestBodyJob>([&](CTestBodyJob&) {
            started = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }));
    });
    while (!started)
        std::this_thread::yield();
    float value = -1;
    {
        const ThreadActivityScope audio(ThreadActivity::audioBlock);
        value = ruby->R2L_GetFloat(ruby->NextTriggerId(), 0);
    }
    busy.join();
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(ruby->GetReadMisses(), 1u);
    EXPECT_EQ(ruby->R2L_GetFloat(ruby->NextTriggerId(), 0), 2.5f);
}

TEST_F(RubyValueExchangeTest, WatchesShowTheTextOfTheirValues)
{
    CInstRubyEdit* ruby = MakeRuby({}, {{ctString, ""}},
                                   "watch(5); watch('n', nil); watch('f', false); o = Object.new;"
                                   " def o.to_s; raise 'x'; end; watch('bad', o); nil");
    const std::map<CString, CString> expected{{"Quick Watch", "5"}, {"n", "nil"}, {"f", "false"}};
    EXPECT_EQ(ruby->GetWatches(), expected);
}


// The in-panel edit reports its changes while active and the end of editing once.
TEST_F(RubyValueExchangeTest, AnInPanelEditFinishesOnce)
{
    CInstRubyEdit* ruby = MakeRuby({}, {{ctString, ""}},
                                   "$seen = []; def editChanged(id, t); $seen << [:changed, id, t]; end;"
                                   " def editFinished(id, t); $seen << [:finished, id, t]; end; nil");
    ruby->SetEditRequestId(4);
    int ends = 0;
    CLMGuiEditRuby edit(ruby, std::make_unique<CTestEditWindow>(&ends));
    ASSERT_TRUE(edit.Create());
    edit.OnTextChanged();
    edit.OnEndEdit(false, false);
    edit.OnEndEdit(false, false);
    edit.SetActive(false);
    edit.OnTextChanged();
    auto job = EvalJob("$seen.inspect");
    ASSERT_TRUE(GetRubyHost().PostJob(job));
    EXPECT_EQ(job->result, "[[:changed, 4, \"typed\"], [:finished, 4, \"typed\"]]");
    EXPECT_EQ(ends, 2);
}

// captureMouse and releaseMouse touch the engine and the view chain only when their
// window event runs after the job, and change the engine's holder also for an input that
// names nothing.
TEST_F(RubyValueExchangeTest, MouseCaptureWaitsForTheWindowQueue)
{
    m_bench.Catalogue().Define(kViewSourceType, {}, {ctView});
    m_bench.Catalogue().Register<CViewSource>(kViewSourceType);
    auto* panel = m_bench.Make<CViewSource>(kViewSourceType);
    m_bench.Catalogue().Define(CInstRubyEdit::kTypeId, {{ctView, "view"}}, {{ctString, ""}});
    auto* ruby = m_bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId);
    Link(panel, 0, ruby, 0);
    CTimedEventScheduler& scheduler = *m_bench.Synth().GetScheduler();
    RunWindowEvents(scheduler, [](CTimedEventBase*) {});
    struct Case {
        const char* code;
        CInst* holder;
        int captures;
        int releases;
    };
    for (const Case& c : {Case{"captureMouse; nil", ruby, 1, 0}, Case{"releaseMouse('view'); nil", nullptr, 1, 1},
                          Case{"captureMouse('none'); nil", ruby, 1, 1}, Case{"releaseMouse(false); nil", nullptr, 1, 2}}) {
        CInst* before = m_bench.Synth().GetMouseCaptureHolder();
        ruby->SetCode(CString(c.code));
        ruby->RunCode(false, true);
        EXPECT_EQ(std::string(ruby->GetStatusText()), "") << c.code;
        EXPECT_EQ(m_bench.Synth().GetMouseCaptureHolder(), before) << c.code << ": not before the window's turn";
        RunWindowEvents(scheduler, [](CTimedEventBase*) {});
        EXPECT_EQ(m_bench.Synth().GetMouseCaptureHolder(), c.holder) << c.code;
        EXPECT_EQ(panel->captures, c.captures) << c.code;
        EXPECT_EQ(panel->releases, c.releases) << c.code;
    }
}

// createEdit and createDropList queue their requests with what the code gave, the edit
// on an opaque white field unless told otherwise; what does not convert is refused.
TEST_F(RubyValueExchangeTest, EditAndDropListRequestsAreQueuedWithTheirFields)
{
    m_bench.Catalogue().Define(CInstRubyEdit::kTypeId, {{ctView, "view"}, {ctView, "side"}}, {{ctString, ""}});
    auto* ruby = m_bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId);
    CTimedEventScheduler& scheduler = *m_bench.Synth().GetScheduler();
    RunWindowEvents(scheduler, [](CTimedEventBase*) {});
    ruby->SetCode(CString("[createEdit('side', 7, [1, 2, 30, 40], 'hi', Font.new('Arial', 2, 0), Color.new(1, 2, 3, 4),"
                          " Color.new(5, 6, 7, 8), true),"
                          " createEdit(nil, 1, [1, 2, 3, 4], 'pw', nil, nil, nil, false, true),"
                          " createEdit('none', 1, [1, 2, 3, 4]), createEdit(0, 1, [1, 2]), createEdit(0, 1),"
                          " createDropList(0, 3, [5.7, 6], \"a,b,<<,c,>>\", 1, 'sorted', [1, '2']),"
                          " createDropList(false, 4, [0, 0], 'a', -1, '', 2),"
                          " createDropList(0, 5, [0, 0], 'a', -1, '', -1),"
                          " createDropList(0, 3, 5, 'a'), createDropList(0, 3, [5, 6]), createDropList(9, 3, [5, 6], 'a')]"
                          ".inspect"));
    ruby->RunCode(false, true);
    EXPECT_EQ(std::string(ruby->GetResultText()),
              "[true, true, false, false, false, true, true, true, false, false, false]");
    struct Edit {
        int input, id;
        float x, width;
        std::string text;
        unsigned textColour, back;
        bool font;
        int multiline, password;
        bool operator==(const Edit&) const = default;
    };
    struct List {
        int input, id, x, y;
        std::string items, style;
        int value;
        std::vector<int32_t> marks;
        bool operator==(const List&) const = default;
    };
    std::vector<Edit> edits;
    std::vector<List> lists;
    RunWindowEvents(scheduler, [&](CTimedEventBase* event) {
        if (auto* e = dynamic_cast<CTimedEventCreateEdit*>(event)) {
            EXPECT_EQ(e->m_component.Get(), ruby);
            edits.push_back({e->m_input, e->m_id, e->m_area.X, e->m_area.Width, e->m_text.GetString(), e->m_textColour,
                             e->m_backColour, e->m_font != nullptr, e->m_multiline, e->m_password});
        }
        if (auto* l = dynamic_cast<CTimedEventCreateDropList*>(event))
            lists.push_back({l->m_input, l->m_id, l->m_position.X, l->m_position.Y, l->m_items.GetString(),
                             l->m_style.GetString(), l->m_value, l->m_marks});
    });
    EXPECT_EQ(edits, (std::vector<Edit>{{1, 7, 1, 30, "hi", 0x01020304u, 0x05060708u, true, 1, 0},
                                        {0, 1, 1, 3, "pw", 0xFF000000u, 0xFFFFFFFFu, false, 0, 1}}));
    EXPECT_EQ(lists, (std::vector<List>{{0, 3, 5, 6, "a,b,<<,c,>>", "sorted", 1, {1, 2}},
                                        {0, 4, 0, 0, "a", "", -1, {2}},
                                        {0, 5, 0, 0, "a", "", -1, {}}}));
}

// schematicLocation splits the engine's schematic file into its folder and name.
TEST_F(RubyValueExchangeTest, SchematicLocationIsTheEnginesFile)
{
    struct Case {
        const char* path;
        const char* result;
    };
    for (const Case& c : {Case{"/songs/My Song.fsm", "{:folder=>\"/songs\", :filename=>\"My Song.fsm\"}"},
                          Case{"", "{:folder=>\"\", :filename=>\"\"}"}}) {
        m_bench.Synth().SetSchematicPath(CString(c.path));
        CInstRubyEdit* ruby = MakeRuby({}, {{ctString, ""}}, "schematicLocation.inspect");
        EXPECT_EQ(std::string(ruby->GetResultText()), c.result) << c.path;
    }
}

namespace {
// A module file whose head lists two goals, one of them timed.
void WriteLessonFile(const std::string& path)
{
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
    CArchive ar(&file, CArchive::store, 4096);
    ar << WORD(5136) << INT(2) << CString("Open") << INT(0) << CString("Play") << INT(1) << INT(30);
    ar.Close();
}
} // namespace

// extractGoalData mirrors the folder tree; a link back to a parent folder is walked once,
// and only folders without subfolders list their module files.
TEST_F(RubyValueExchangeTest, GoalDataMirrorsTheFolderTreeOnce)
{
    SetFileGoalsReader(&ReadFileHeaderList);
    ScratchFolder scratch;
    const std::filesystem::path root = scratch.Path() / "lessons";
    std::filesystem::create_directories(root / "a/b");
    std::filesystem::create_directories(root / "a/c");
    std::filesystem::create_directory_symlink(root / "a", root / "a/b/up");
    WriteLessonFile((root / "a/b/first.cvm").string());
    WriteLessonFile((root / "top.cvm").string());
    std::ofstream(root / "a/b/notes.txt") << "not a module";
    std::ofstream(root / "a/b/broken.cvm") << "x";
    // Sorted at every level: directory order is the file system's.
    const std::string code = "def sorted(h) = h.is_a?(Hash) ? h.sort.map { |k, v| [k, sorted(v)] } : h;"
                             " [sorted(extractGoalData('" + root.string() + "')), extractGoalData(5)].inspect";
    CInstRubyEdit* ruby = MakeRuby({}, {{ctString, ""}}, code.c_str());
    EXPECT_EQ(std::string(ruby->GetResultText()),
              "[[[\"lessons\", [[\"a\", [[\"b\", [[\"broken.cvm\", []], [\"first.cvm\", [[\"Open\", -1], [\"Play\", 30]]]]],"
              " [\"c\", []]]]]]], {}]");
    SetFileGoalsReader(nullptr);
}

namespace {
// Notes what it is asked to play; a sound played to the end lasts until it is stopped.
class CRecordingPlayer : public ISoundPlayer {
public:
    CRecordingPlayer() : m_previous(SetSoundPlayer(this)) {}
    ~CRecordingPlayer() override { SetSoundPlayer(m_previous); }
    BOOL Play(const char* name, DWORD flags) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const std::string file = name ? name : "";
        calls.emplace_back(file, flags);
        m_playing = !file.empty();
        m_changed.notify_all();
        if (m_playing && !(flags & SND_ASYNC))
            m_changed.wait(lock, [&] { return !m_playing; });
        return TRUE;
    }
    std::vector<std::pair<std::string, DWORD>> Calls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return calls;
    }

private:
    ISoundPlayer* m_previous;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_playing = false;
    std::vector<std::pair<std::string, DWORD>> calls;
};
} // namespace

// playSound's forms and flags; a name that is no file is taken in the schematic's folder.
TEST_F(RubyValueExchangeTest, PlaySoundFormsAndFlags)
{
    ScratchFolder scratch;
    const std::string here = scratch / "here.wav";
    std::ofstream(here) << "RIFF";
    m_bench.Synth().SetSchematicPath(CString((scratch / "song.fsm").c_str()));
    CRecordingPlayer player;
    const std::string inFolder = scratch.Path().string() + "/ding.wav";
    struct Case {
        std::string code;
        std::pair<std::string, DWORD> call;
    };
    const Case cases[] = {
        {"playSound('" + here + "')", {here, 0x20003}},
        {"playSound('ding.wav', 'loop')", {inFolder, 0x2000B}},
        {"playSound('ding.wav', 'Other')", {inFolder, 0x20003}},
        {"playSound", {"", 0}},
        {"playSound('')", {"", 0}},
        {"playSound(5)", {"", 0}},
    };
    for (const Case& c : cases) {
        const size_t before = player.Calls().size();
        CInstRubyEdit* ruby = MakeRuby({}, {{ctString, ""}}, (c.code + ".inspect").c_str());
        EXPECT_EQ(std::string(ruby->GetResultText()), "true") << c.code;
        const auto calls = player.Calls();
        ASSERT_EQ(calls.size(), before + 1) << c.code;
        EXPECT_EQ(calls.back(), c.call) << c.code;
    }
    m_bench.Synth().SetSchematicPath(CString());
    const size_t before = player.Calls().size();
    MakeRuby({}, {{ctString, ""}}, "playSound('ding.wav')");
    EXPECT_EQ(player.Calls().size(), before) << "no schematic file, no sound";
}

// A sound played to the end waits outside the interpreter's lock, and the time-out
// stops it.
TEST_F(RubyValueExchangeTest, ASynchronousSoundIsCutByTheTimeOut)
{
    ScratchFolder scratch;
    const std::string file = scratch / "long.wav";
    std::ofstream(file) << "RIFF";
    CRecordingPlayer player;
    GetOptions().rubyTimeout = 200;
    m_bench.Catalogue().Define(CInstRubyEdit::kTypeId, {}, {{ctString, ""}});
    auto* ruby = m_bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId);
    ruby->SetCode(CString(("playSound('" + file + "', 'SYNC'); 'done'").c_str()));
    const auto start = std::chrono::steady_clock::now();
    ruby->RunCode(false, true);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::milliseconds(1500));
    EXPECT_NE(std::string(ruby->GetResultText()), "done");
    EXPECT_EQ(player.Calls(), (std::vector<std::pair<std::string, DWORD>>{{file, 0x20002}, {"", 0}}));
}

namespace {
// A Colour output of a fixed value, or of none.
class CColourSource : public CInst {
public:
    using CInst::CInst;
    Gdiplus::ARGB* R2L_GetColor(CallId, int16_t) override { return has ? &colour : nullptr; }
    Gdiplus::ARGB colour = 0x80102030u;
    bool has = true;
};
constexpr int kColourSourceType = 9004;
} // namespace

// A Colour input reaches Ruby as a Color of its own (nil without a colour); a Colour
// output answers a copy of the Color it holds, and nothing for anything else.
TEST_F(RubyValueExchangeTest, ColoursInAndOut)
{
    m_bench.Catalogue().Define(kColourSourceType, {}, {ctColour});
    m_bench.Catalogue().Register<CColourSource>(kColourSourceType);
    auto* source = m_bench.Make<CColourSource>(kColourSourceType);
    m_bench.Catalogue().Define(CInstRubyEdit::kTypeId, {{ctColour, "c"}}, {{ctColour, "out"}, {ctString, "s"}});
    auto* ruby = m_bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId);
    Link(source, 0, ruby, 0);
    ruby->SetCode(CString("class Plain; end; def event(c, v, t); $seen = v.nil? ? 'nil' : v.getARGB.inspect;"
                          " output(0, $next); end; nil"));
    ruby->RunCode(false, true);
    struct Case {
        bool sourceHas;
        const char* next; // what the output is set to
        const char* seen;
        bool answers;
        Gdiplus::ARGB answer;
    };
    const Case cases[] = {
        {true, "Color.new(1, 2, 3, 4)", "[128, 16, 32, 48]", true, 0x01020304u},
        {false, "5", "nil", false, 0},
        {true, "Plain.new", "[128, 16, 32, 48]", false, 0},
    };
    for (const Case& c : cases) {
        source->has = c.sourceHas;
        auto set = EvalJob(std::string("$next = ") + c.next);
        ASSERT_TRUE(GetRubyHost().PostJob(set));
        Trigger(source);
        auto seen = EvalJob("$seen");
        ASSERT_TRUE(GetRubyHost().PostJob(seen));
        EXPECT_EQ(seen->result, c.seen) << c.next;
        const Gdiplus::ARGB* answer = ruby->R2L_GetColor(ruby->NextTriggerId(), 0);
        ASSERT_EQ(answer != nullptr, c.answers) << c.next;
        if (answer) {
            EXPECT_EQ(*answer, c.answer) << c.next;
        }
    }
    EXPECT_EQ(ruby->R2L_GetColor(ruby->NextTriggerId(), 1), nullptr) << "a String output";
}

namespace {
// A pen, a font, a string format and a bitmap of its own on four outputs.
class CDrawingSource : public CInst {
public:
    using CInst::CInst;
    Gdiplus::Pen* R2L_GetPen(CallId, float scale, int16_t) override
    {
        pen = std::make_unique<Gdiplus::Pen>(Gdiplus::Color(0xFF112233u), 2.0f * scale);
        return pen.get();
    }
    Gdiplus::Font* R2L_GetFont(CallId, float scale, int16_t) override
    {
        font = std::make_unique<Gdiplus::Font>(CString("Arial"), 3.0f * scale, 1, Gdiplus::UnitPixel);
        return font.get();
    }
    Gdiplus::StringFormat* R2L_GetStringFormat(CallId, int16_t) override { return &format; }
    Gdiplus::Bitmap* R2L_GetBitmap(CallId, int16_t) override { return &bitmap; }

    std::unique_ptr<Gdiplus::Pen> pen;
    std::unique_ptr<Gdiplus::Font> font;
    Gdiplus::StringFormat format{0, Gdiplus::LanguageNeutral};
    Gdiplus::Bitmap bitmap{3, 2, Gdiplus::PixelFormat32bppARGB};
};
constexpr int kDrawingSourceType = 9005;
} // namespace

// Pen, Font, StringFormat and Bitmap inputs reach Ruby as objects of their own; the
// outputs answer copies kept in the output's slot, which stay usable after the Ruby
// objects are collected, and nothing for another type or another class.
TEST_F(RubyValueExchangeTest, DrawingObjectsInAndOut)
{
    Gdiplus::StartGdiplusForProcess();
    const std::vector<TestConnectorEntry> connectors = {
        {ctPen, "p"}, {ctFont, "f"}, {ctStringFormat, "s"}, {ctBitmap, "b"}};
    m_bench.Catalogue().Define(kDrawingSourceType, {}, {ctPen, ctFont, ctStringFormat, ctBitmap});
    m_bench.Catalogue().Register<CDrawingSource>(kDrawingSourceType);
    auto* source = m_bench.Make<CDrawingSource>(kDrawingSourceType);
    source->format.SetAlignment(Gdiplus::StringAlignmentFar);
    CInstRubyEdit* ruby = MakeRuby(
        connectors, connectors,
        "def seen(v); case v when nil then 'nil' when Font then v._dump(0).split(':')[1, 2].join(':')"
        " when Bitmap then \"#{v.widthPixels}x#{v.heightPixels}\" else v._dump(0) end; end;"
        " def event(c, v, t); ($seen ||= [])[c.index] = \"#{v.class}:#{seen(v)}\"; $next[3] = v if c.index == 3;"
        " $next.each_with_index { |x, i| output(i, x) }; end; nil");
    for (int i = 0; i < 4; ++i)
        Link(source, i, ruby, i);
    auto set = EvalJob("$next = [Pen.new(Color.new(1, 2, 3, 4), 0.5), Font.new('Arial', 1.5, 'italic'),"
                       " StringFormat._load('4096:1:2'), nil]");
    ASSERT_TRUE(GetRubyHost().PostJob(set));
    for (int i = 0; i < 4; ++i)
        Trigger(source, i);
    auto seen = EvalJob("$seen.join(' ')");
    ASSERT_TRUE(GetRubyHost().PostJob(seen));
    EXPECT_EQ(seen->result, "Pen:255:17:34:51:2.000000 Font:3.000000:1 StringFormat:0:2:0 Bitmap:3x2");

    Gdiplus::Pen* pen = ruby->R2L_GetPen(ruby->NextTriggerId(), 8.0f, 0);
    Gdiplus::Font* font = ruby->R2L_GetFont(ruby->NextTriggerId(), 2.0f, 1);
    Gdiplus::StringFormat* format = ruby->R2L_GetStringFormat(ruby->NextTriggerId(), 2);
    Gdiplus::Bitmap* bitmap = ruby->R2L_GetBitmap(ruby->NextTriggerId(), 3);
    ASSERT_TRUE(pen && font && format && bitmap);
    // Ruby lets go of every object it output and collects them.
    auto drop = EvalJob("$next = [nil] * 4; nil");
    ASSERT_TRUE(GetRubyHost().PostJob(drop));
    Trigger(source, 0);
    auto collect = EvalJob("GC.start; nil");
    ASSERT_TRUE(GetRubyHost().PostJob(collect));
    Gdiplus::Color colour;
    pen->GetColor(&colour);
    EXPECT_EQ(pen->GetWidth(), 4.0f);
    EXPECT_EQ(colour.GetValue(), 0x01020304u);
    EXPECT_EQ(font->GetSize(), 3.0f);
    EXPECT_EQ(font->GetStyle(), 2);
    EXPECT_EQ(int(format->GetAlignment()), 1);
    EXPECT_EQ(int(format->GetFormatFlags()), 4096);
    EXPECT_EQ(bitmap->GetWidth(), 3u);
    EXPECT_EQ(ruby->R2L_GetPen(ruby->NextTriggerId(), 1.0f, 0), nullptr) << "the output now holds nil";
    EXPECT_EQ(ruby->R2L_GetPen(ruby->NextTriggerId(), 1.0f, 1), nullptr) << "a Font output";
    auto plain = EvalJob("$next = [Object.new] * 4; nil");
    ASSERT_TRUE(GetRubyHost().PostJob(plain));
    Trigger(source, 0);
    EXPECT_EQ(ruby->R2L_GetFont(ruby->NextTriggerId(), 1.0f, 1), nullptr) << "no Font";
    EXPECT_EQ(ruby->R2L_GetBitmap(ruby->NextTriggerId(), 3), nullptr) << "no Bitmap";
}

// A Bitmap saved inside a job of a component names its place in the pool of the
// component's engine, and holds its pixels once the engine allows no references.
TEST_F(RubyValueExchangeTest, ASavedBitmapRefersIntoItsEnginesPoolWhileAllowed)
{
    Gdiplus::StartGdiplusForProcess();
    auto* picture = new Gdiplus::Bitmap(2, 1, Gdiplus::PixelFormat32bppARGB);
    picture->SetPixel(1, 0, Gdiplus::Color(255, 1, 2, 3));
    m_bench.Synth().GetBitmapPool().Add(new CLMBitmap(picture));
    auto* source = m_bench.Make<CValueInst>(kSourceType);
    CInstRubyEdit* ruby = MakeRuby({{ctFloat, "x"}}, {{ctString, "saved"}},
                                   "def event(c, v, t); b = Bitmap._load('000');"
                                   " output(0, b ? b._dump(0)[0, 8] : 'none'); end; nil");
    Link(source, 0, ruby, 0);
    struct Case {
        bool allowed;
        const char* saved;
    };
    for (const Case& c : {Case{true, "000"}, Case{false, "89504e47"}}) {
        m_bench.Synth().SetBitmapPoolReferences(c.allowed);
        Trigger(source);
        EXPECT_EQ(std::string(ruby->R2L_GetString(ruby->NextTriggerId(), 0)), c.saved) << c.allowed;
    }
}
