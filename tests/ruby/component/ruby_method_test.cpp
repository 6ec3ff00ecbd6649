// Calls of a Ruby component's methods: as many arguments as a method takes, its result,
// its errors; scheduled methods and timed values arriving through the engine; the host's
// global values. Each case runs in a process of its own with its own interpreter.
#include "base/COptions.h"
#include "catalogue/types/ConnectorType.h"
#include "engine/events/CTimedEventRubyValue.h"
#include "engine/events/CTimedEventScheduler.h"
#include "engine/events/CTimedEventValueRoom.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/synth/CSynth.h"
#include "engine/protocol/services/EngineSeams.h"
#include "ruby/component/CInstRubyEdit.h"
#include "ruby/host/CRubyHost.h"
#include "ruby/host/RubyJobs.h"
#include "tests/ruby/host/RubyTestJobs.h"
#include "tests/support/EngineBench.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <utility>

namespace {

class RubyMethodTest : public ::testing::Test {
protected:
    RubyMethodTest()
    {
        m_bench.Catalogue().Define(CInstRubyEdit::kTypeId, {ctString}, {ctString});
        m_component = m_bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId);
    }
    // Defines the code and runs it; no error expected.
    void Define(const char* code)
    {
        m_component->SetCode(CString(code));
        ASSERT_TRUE(m_component->RunCode(false, true));
        ASSERT_EQ(std::string(m_component->GetStatusText()), "") << code;
    }
    // The inspected value of a Ruby expression, evaluated inside the component's object.
    std::string Inspect(const char* expression)
    {
        m_component->PostRubyJob(std::make_shared<CTimedEventSetupGlobalAndInputVars>(m_component));
        auto job = EvalJob(std::string("$intern_this.instance_eval { (") + expression + ").inspect }");
        EXPECT_TRUE(GetRubyHost().PostJob(job));
        EXPECT_EQ(job->error, "");
        return job->result;
    }
    // Runs body on the interpreter thread inside a job.
    void OnInterpreter(std::function<void()> body)
    {
        ASSERT_TRUE(GetRubyHost().PostJob(std::make_shared<CTestBodyJob>([&](CTestBodyJob&) { body(); })));
    }

    ScopedEngineSettings m_settings;
    EngineBench m_bench;
    CInstRubyEdit* m_component = nullptr;
};

} // namespace

// A method offered more arguments than it takes gets one fewer, the first dropped; the
// event method keeps the connector reference and, unless it takes one, the value.
TEST_F(RubyMethodTest, AMethodGetsAsManyArgumentsAsItTakes)
{
    Define("def none = ($got = [])\n"
           "def one(a) = ($got = [a])\n"
           "def two(a, b) = ($got = [a, b])\n"
           "def three(a, b, c) = ($got = [a, b, c])\n"
           "def any(*a) = ($got = a)\n"
           "0");
    struct Case {
        const char* method;
        const char* got;
    };
    const Case cases[] = {
        {"none", "[]"}, {"two", "[2, 3.5]"}, {"three", "[1, 2, 3.5]"}, {"any", "[2, 3.5]"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(m_component->CallRubyMethod(CString(c.method), {CRubyArg::Int(1), CRubyArg::Int(2), CRubyArg::Float(3.5f)}));
        EXPECT_EQ(Inspect("$got"), c.got) << c.method;
    }
    // Two offered to a method of one: the last.
    ASSERT_TRUE(m_component->CallRubyMethod(CString("one"), {CRubyArg::String(CString("a")), CRubyArg::Boolean(true)}));
    EXPECT_EQ(Inspect("$got"), "[true]");

    const Case events[] = {
        {"def event = ($got = [])", "[]"},
        {"def event(r) = ($got = [r])", "[0]"},
        {"def event(r, v) = ($got = [r, v])", "[0, \"v\"]"},
        {"def event(*a) = ($got = a)", "[0, \"v\"]"},
        {"def event(r, v, t) = ($got = [r, v, t])", "[0, \"v\", 1.5]"},
    };
    for (const Case& c : events) {
        Define(c.method);
        auto job = std::make_shared<CTimedEventRunRubyEventMethod>(m_component, CRubyArg::Int(0),
                                                                   CRubyArg::String(CString("v")), CRubyArg::Float(1.5f));
        ASSERT_TRUE(m_component->PostRubyJob(job));
        EXPECT_EQ(Inspect("$got"), c.got) << c.method;
        EXPECT_EQ(Inspect("[@ins, $intern_in]"), "[[\"v\"], \"v\"]") << "the input took the value";
    }
}

TEST_F(RubyMethodTest, AResultComesBackAsARecordOfItsType)
{
    Define("def f = 2.5\n def s = 'text'\n def i = 2**40 + 7\n def b = false\n def n = nil\n def a = [1]\n"
           " def h = 2**70 - 9\n def m = -2**31\n 0");
    CRubyArg result;
    ASSERT_TRUE(m_component->CallRubyMethod(CString("f"), {}, &result));
    EXPECT_EQ(result.GetType(), ctFloat);
    EXPECT_EQ(result.GetFloat(), 2.5f);
    m_component->CallRubyMethod(CString("s"), {}, &result);
    EXPECT_EQ(result.GetType(), ctString);
    EXPECT_EQ(std::string(result.GetText()), "text");
    m_component->CallRubyMethod(CString("i"), {}, &result);
    EXPECT_EQ(result.GetType(), ctInt);
    EXPECT_EQ(result.GetInt(), 7); // the low 32 bits
    // Integers past the immediate range of either interpreter read the same way.
    for (const auto& [method, low] : {std::pair{"h", -9}, std::pair{"m", INT32_MIN}}) {
        result = CRubyArg();
        m_component->CallRubyMethod(CString(method), {}, &result);
        EXPECT_EQ(result.GetType(), ctInt) << method;
        EXPECT_EQ(result.GetInt(), low) << method;
    }
    m_component->CallRubyMethod(CString("b"), {}, &result);
    EXPECT_EQ(result.GetType(), ctBoolean);
    EXPECT_FALSE(result.GetBoolean());
    for (const char* none : {"n", "a", "missing"}) {
        result = CRubyArg::Int(1);
        m_component->CallRubyMethod(CString(none), {}, &result);
        EXPECT_EQ(result.GetType(), CRubyArg::kNone) << none;
    }
    EXPECT_EQ(std::string(m_component->GetStatusText()), ""); // a missing method is no error
}

TEST_F(RubyMethodTest, TheFirstFailingMethodBecomesTheStatusText)
{
    Define("def bad = raise('boom')\n def worse = raise('worse')\n 0");
    EXPECT_TRUE(m_component->CallRubyMethod(CString("bad")));
    EXPECT_EQ(std::string(m_component->GetStatusText()), "Line 1: boom (in method 'bad')");
    m_component->CallRubyMethod(CString("worse"));
    EXPECT_EQ(std::string(m_component->GetStatusText()), "Line 1: boom (in method 'bad')"); // the first stays
    m_component->SetStatusText(CString(), -1);
    m_component->CallRubyMethod(CString("worse"));
    EXPECT_EQ(std::string(m_component->GetStatusText()), "Line 2: worse (in method 'worse')");
    EXPECT_TRUE(m_component->HasError());
}

// A method cut by its time-out would take as long again at the next call: the component
// is switched off, runs nothing more, and runs again once switched back on.
TEST_F(RubyMethodTest, AMethodThatOutlivesItsTimeOutSwitchesTheComponentOff)
{
    GetOptions().rubyTimeout = 200;
    Define("def stuck = loop {}\n def quick = ($quick = ($quick || 0) + 1)\n 0");
    m_component->CallRubyMethod(CString("stuck"));
    EXPECT_TRUE(m_component->IsRubyOff());
    EXPECT_EQ(std::string(m_component->GetStatusText()), CInstRubyEdit::kSwitchOffMessage);
    EXPECT_TRUE(m_component->HasError());
    EXPECT_FALSE(m_component->CallRubyMethod(CString("quick")));

    m_component->SetRubyOff(false, false);
    EXPECT_TRUE(m_component->CallRubyMethod(CString("quick")));
    EXPECT_EQ(Inspect("$quick"), "1");
    EXPECT_EQ(std::string(m_component->GetStatusText()), "");

    // A method that only fails is reported and leaves it on.
    Define("def bad = raise('boom')\n 0");
    m_component->CallRubyMethod(CString("bad"));
    EXPECT_FALSE(m_component->IsRubyOff());
}

TEST_F(RubyMethodTest, ReadyIsCalledWhenAttachedAndWhenSwitchedBackOn)
{
    Define("def ready = ($ready = ($ready || 0) + 1)\n 0");
    m_component->OnAttach();
    EXPECT_EQ(Inspect("$ready"), "1");
    m_component->SetRubyOff(true, false);
    m_component->SetRubyOff(false, false);
    EXPECT_EQ(Inspect("$ready"), "2");
    m_component->Register(); // put back into its module
    EXPECT_EQ(Inspect("$ready"), "3");
}

// A method that Ruby code scheduled is called when its time comes, with as many elements
// of its argument Array as it takes; its pending value goes after.
TEST_F(RubyMethodTest, AScheduledMethodRunsWhenDueAndLetsGoOfItsArguments)
{
    Define("def two(a, b) = ($got = [a, b])\n 0");
    CTimedEventScheduler& scheduler = *m_bench.Synth().GetScheduler();
    const auto schedule = [&](const char* method, int32_t key) {
        auto* event = new CTimedEventScheduledMethod(m_component, scheduler.GetNow(), CString(method));
        OnInterpreter([&] {
            VALUE arguments = rb_ary_new_from_args(3, INT2FIX(1), INT2FIX(2), INT2FIX(3));
            m_component->HoldPendingValue(key, arguments);
            event->m_arguments = RubyValue(arguments);
        });
        event->m_pendingKey = key;
        event->SetForRubyThread(true);
        scheduler.Post(event);
    };
    schedule("two", 5);
    schedule("missing", 6);
    scheduler.RunAudioBlock(nullptr, 0, 64, false);
    EXPECT_EQ(Inspect("$got"), "[1, 2]");
    EXPECT_EQ(Inspect("$intern_fouts.keys"), "[]");
    EXPECT_EQ(std::string(m_component->GetStatusText()), "");
}

// A value the engine posts for an output: through a Value output at once, through any
// other at the next window tick; either way the output holds it as Ruby's Float.
TEST_F(RubyMethodTest, ATimedValueReachesTheOutputThroughItsConnector)
{
    Define("0");
    CTimedEventScheduler& scheduler = *m_bench.Synth().GetScheduler();
    const auto room = CTimedEventValueRoom::Make(m_component);
    PostTimedValueEvent(&m_bench.Synth(), m_component, *room, 0, 2.5f);
    scheduler.RunAudioBlock(nullptr, 0, 64, false);
    EXPECT_EQ(Inspect("@outs"), "[]"); // a String output: the window queue carries it
    scheduler.RunWindowTick();
    EXPECT_EQ(Inspect("@outs"), "[2.5]");

    m_component->SetOutputType(0, ctValue);
    PostTimedValueEvent(&m_bench.Synth(), m_component, *room, 0, -4.0f);
    scheduler.RunAudioBlock(nullptr, 0, 64, false);
    EXPECT_EQ(Inspect("@outs"), "[-4.0]");

    // Without connector the value is for the target's input; its pending value goes after.
    OnInterpreter([&] { m_component->HoldPendingValue(9, rb_str_new_cstr("held")); });
    auto* value = new CTimedEventValue(m_component, scheduler.GetNow());
    value->m_pendingKey = 9;
    scheduler.Post(value);
    scheduler.RunAudioBlock(nullptr, 0, 64, false);
    EXPECT_EQ(Inspect("$intern_fouts.keys"), "[]");
}

// The audio thread posts a number; the interpreter makes the Float when it takes it, so
// every float arrives with its bits, in a build whose Ruby keeps Floats as objects too.
TEST_F(RubyMethodTest, EveryFloatPostedFromTheAudioThreadArrivesAsAFloatWithItsBits)
{
    Define("0");
    m_component->SetOutputType(0, ctValue);
    CTimedEventScheduler& scheduler = *m_bench.Synth().GetScheduler();
    const auto room = CTimedEventValueRoom::Make(m_component);
    const float cases[] = {0.0f,
                           -0.0f,
                           1.5f,
                           -3.25f,
                           FLT_MAX,
                           -FLT_MAX,
                           FLT_MIN,
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    for (float value : cases) {
        std::thread audio([&] { PostTimedValueEvent(&m_bench.Synth(), m_component, *room, 0, value); });
        audio.join();
        scheduler.RunAudioBlock(nullptr, 0, 64, false);
        const uint32_t bits = std::bit_cast<uint32_t>(value);
        EXPECT_EQ(Inspect("[@outs[0].class, [@outs[0]].pack('e').unpack1('L')]"),
                  "[Float, " + std::to_string(bits) + "]")
            << value;
    }
    EXPECT_EQ(room->CountMissedPosts(), 0);
}

TEST_F(RubyMethodTest, AValuesTextComesFromItsToSAndIsEmptyWhenThatFails)
{
    Define("$bad = Object.new\n def $bad.to_s = raise('no text')\n 0");
    VALUE bad = Qnil;
    OnInterpreter([&] { bad = rb_gv_get("$bad"); });
    struct Case {
        RubyValue value;
        const char* text;
    };
    VALUE number = Qnil;
    OnInterpreter([&] { number = rb_gv_set("$number", DBL2NUM(1.5)); });
    const Case cases[] = {{RubyValue(number), "1.5"}, {RubyNilValue(), ""}, {RubyValue(bad), ""}};
    for (const Case& c : cases) {
        auto job = std::make_shared<CTimedEventRunRubyToS>(m_component, c.value);
        ASSERT_TRUE(m_component->PostRubyJob(job));
        EXPECT_EQ(std::string(job->text), c.text);
    }
}

TEST_F(RubyMethodTest, GlobalValuesLiveInTheHostsTableUntilFreed)
{
    CRubyHost& host = GetRubyHost();
    const int32_t number = host.CreateGlobalValue(0);
    const int32_t array = host.CreateGlobalValue(1);
    const int32_t unknown = host.CreateGlobalValue(9);
    ASSERT_NE(number, CRubyHost::kNoGlobalValue);
    ASSERT_NE(array, CRubyHost::kNoGlobalValue);
    OnInterpreter([&] {
        rb_gc_start(); // they are roots
        EXPECT_EQ(RFLOAT_VALUE(host.GlobalValues().Get(number, 0)), 0.0);
        EXPECT_TRUE(RB_TYPE_P(host.GlobalValues().Get(array, 0), T_ARRAY));
        EXPECT_TRUE(NIL_P(host.GlobalValues().Get(unknown, 0)));
    });
    host.FreeGlobalValue(array);
    OnInterpreter([&] { EXPECT_FALSE(host.GlobalValues().IsRow(array)); });
    GetOptions().rubyInterpreterOn = false;
    EXPECT_EQ(host.CreateGlobalValue(0), CRubyHost::kNoGlobalValue);
}

namespace {
// A Ruby-owned event that notes the thread that deletes it.
class CNotedEvent : public CTimedEventBase {
public:
    CNotedEvent(CInst* target, std::thread::id* deleter) : CTimedEventBase(target, 1e9), m_deleter(deleter)
    {
        SetForRubyThread(true);
    }
    ~CNotedEvent() override { *m_deleter = std::this_thread::get_id(); }

private:
    std::thread::id* m_deleter;
};
} // namespace

// Taken out of its module, the component's queued events go, and those bound to the
// interpreter thread are deleted there.
TEST_F(RubyMethodTest, LeavingTheEngineCancelsItsEventsOnTheInterpreterThread)
{
    Define("0");
    std::thread::id deleter;
    m_bench.Synth().GetScheduler()->Post(new CNotedEvent(m_component, &deleter));
    m_component->Unregister();
    auto probe = EvalJob("0"); // the interpreter deletes what it was handed before the job
    ASSERT_TRUE(GetRubyHost().PostJob(probe));
    EXPECT_EQ(deleter, probe->thread);
}

// The engine's Ruby events post their jobs from an audio block without allocating: the
// component keeps one job of each kind and the host its post records.
TEST_F(RubyMethodTest, PostsFromAnAudioBlockAllocateNothing)
{
    Define("def two(a, b) = ($got = [a, b])\n 0");
    m_component->SetOutputType(0, ctValue);
    CTimedEventScheduler& scheduler = *m_bench.Synth().GetScheduler();
    RubyValue arguments = 0;
    OnInterpreter([&] {
        VALUE array = rb_ary_new_from_args(2, INT2FIX(1), INT2FIX(2));
        m_component->HoldPendingValue(5, array);
        arguments = RubyValue(array);
    });
    const auto postEvents = [&](int32_t key) {
        auto* value = new CTimedEventValue(m_component, scheduler.GetNow());
        value->SetConnector(m_component->GetOutputConnector(0));
        value->SetFloat(float(key));
        scheduler.Post(value);
        auto* method = new CTimedEventScheduledMethod(m_component, scheduler.GetNow(), CString("two"));
        method->m_arguments = arguments;
        method->m_pendingKey = key;
        method->SetForRubyThread(true);
        scheduler.Post(method);
        auto* input = new CTimedEventValue(m_component, scheduler.GetNow());
        input->m_pendingKey = key;
        scheduler.Post(input);
    };
    postEvents(5);
    scheduler.RunAudioBlock(nullptr, 0, 64, false); // the first posts make what is kept
    EXPECT_EQ(Inspect("[@outs, $got]"), "[[5.0], [1, 2]]");
    postEvents(6);
    EXPECT_EQ(AllocationsOnThisThread([&] { scheduler.RunAudioBlock(nullptr, 0, 64, false); }), 0);
    EXPECT_EQ(Inspect("@outs"), "[6.0]");
    EXPECT_EQ(std::string(m_component->GetStatusText()), "");
}
