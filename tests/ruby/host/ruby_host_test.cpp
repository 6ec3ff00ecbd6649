// The interpreter host: its start, its thread, its signals and the bounds on every wait.
// Each case runs in a process of its own (see CMakeLists.txt).
#include "RubyTestJobs.h"

#include "base/COptions.h"
#include "base/RunMode.h"
#include "engine/events/ThreadActivity.h"
#include "engine/protocol/services/EngineSeams.h"
#include "tests/support/ScopedRunMode.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <future>
#include <mutex>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Records the targets the host switches off.
class SwitchOffLog {
public:
    SwitchOffLog()
    {
        // The lambda keeps this, so the log must stay in place while it is registered. Subjects
        // are kept as bare addresses, which the tests compare with those of their probes.
        SetEngineSeamObserver([this](const char* seam, const void* subject) {
            if (std::strcmp(seam, "CInstRubyEdit::SetRubyOff") != 0)
                return;
            // Some tests post from threads of their own, so a switch-off may be noted on another
            // thread than the one that reads Targets.
            std::lock_guard lock(m_mutex);
            m_targets.push_back(subject);
        });
    }
    // Clears the observer before the members go; a later switch-off would otherwise lock a
    // destroyed mutex.
    ~SwitchOffLog() { SetEngineSeamObserver({}); }
    std::vector<const void*> Targets()
    {
        std::lock_guard lock(m_mutex);
        return m_targets;
    }

private:
    std::mutex m_mutex;
    std::vector<const void*> m_targets;
};

// For tests that need a running interpreter. Those about the start itself take GetRubyHost()
// instead, because they must still see the state before Start.
CRubyHost& StartedHost()
{
    CRubyHost& host = GetRubyHost();
    host.Start();
    return host;
}

long ElapsedMs(Clock::time_point since)
{
    return long(std::chrono::duration_cast<milliseconds>(Clock::now() - since).count());
}

} // namespace

TEST(RubyHost, StartsOnceWithTheBuiltInPreludesAndRunsJobsOnItsOwnThread)
{
    CRubyHost& host = StartedHost();
    ASSERT_EQ(host.GetState(), CRubyHost::State::running);
    host.Start(); // a second start does nothing
    // defined? gives "method" for a callable method and nil for a missing one, which join turns
    // into an empty field: without GC.start the text would begin with a comma.
    auto job = EvalJob("[defined?(GC.start), defined?(Time.now), defined?([1].pack('C')), "
                       "Encoding.default_external.name, $0].join(',')");
    ASSERT_TRUE(host.PostJob(job));
    EXPECT_TRUE(job->ok) << job->error;
    EXPECT_EQ(job->result, "method,method,method,Windows-1252,embedded");
    EXPECT_NE(job->thread, std::this_thread::get_id());
    EXPECT_FALSE(host.IsInterpreterThread());
}

// Every failure of user code reaches the job as an error; the host runs the next job.
TEST(RubyHost, FailuresOfUserCodeComeBackAsErrorsAndTheNextJobRuns)
{
    struct Case {
        const char* code;
        const char* errorClass;
    };
    // The exit! forms normally end the process at once, so SystemExit here means the host survives
    // them. The recursions overflow on the job's own stack, on that of a Ruby thread, whose error
    // value raises again in the caller, and inside the native code of inspect and Marshal. EPIPE
    // can only come back if SIGPIPE does not kill the process first.
    const Case cases[] = {
        {"raise 'boom'", "RuntimeError"},
        {"def (", "SyntaxError"},
        {"exit", "SystemExit"},
        {"abort", "SystemExit"},
        {"exit!", "SystemExit"},
        {"Process.exit!(1)", "SystemExit"},
        {"def deep(n) = deep(n + 1)\ndeep(0)", "SystemStackError"},
        {"def deeper(n) = deeper(n + 1)\nThread.new { deeper(0) }.value", "SystemStackError"},
        {"a = []\n100000.times { a = [a] }\na.inspect", "SystemStackError"},
        {"a = []\n100000.times { a = [a] }\nMarshal.dump(a)", "SystemStackError"},
        {"r, w = IO.pipe\nr.close\nw.write('x')", "Errno::EPIPE"},
    };
    CRubyHost& host = StartedHost();
    for (const Case& c : cases) {
        auto failing = EvalJob(c.code);
        // PostJob answers whether the job ran to its end, not whether its code succeeded: a raised
        // error still gives true, and ok and errorClass carry the outcome.
        ASSERT_TRUE(host.PostJob(failing)) << c.code;
        EXPECT_FALSE(failing->ok) << c.code;
        EXPECT_EQ(failing->errorClass, c.errorClass) << c.code << ": " << failing->error;
        auto next = EvalJob("6 * 7");
        ASSERT_TRUE(host.PostJob(next)) << c.code;
        EXPECT_EQ(next->result, "42") << "after " << c.code;
    }
}

TEST(RubyHost, ChildProcessesOfRubyAreWaitedFor)
{
    CRubyHost& host = StartedHost();
    // system gives true only once the child's exit status is collected; nil, for a command that
    // could not run, would read as an empty text.
    auto job = EvalJob("system('true')");
    const auto start = Clock::now();
    ASSERT_TRUE(host.PostJob(job));
    EXPECT_EQ(job->result, "true") << job->error;
    EXPECT_LT(ElapsedMs(start), 5000);
}

namespace {
// Serves as a marker: its address tells whether an action is still the one the test installed.
void TestHandler(int) {}
} // namespace

TEST(RubyHost, SignalActionsOfTheProcessComeBackButRubysOwn)
{
    const int kept[] = {SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSYS};
    const int rubys[] = {SIGVTALRM, SIGCHLD, SIGSEGV, SIGBUS};
    struct sigaction ours {};
    ours.sa_handler = TestHandler;
    // Both sets are installed before the start. Done afterwards, this would overwrite Ruby's own
    // handlers and the second check below would fail.
    for (int sig : kept)
        sigaction(sig, &ours, nullptr);
    for (int sig : rubys)
        sigaction(sig, &ours, nullptr);
    StartedHost();
    for (int sig : kept) {
        struct sigaction now {};
        // With a null new action sigaction just reads the current one.
        sigaction(sig, nullptr, &now);
        EXPECT_EQ(now.sa_handler, &TestHandler) << "signal " << sig;
    }
    for (int sig : rubys) {
        struct sigaction now {};
        sigaction(sig, nullptr, &now);
        EXPECT_NE(now.sa_handler, &TestHandler) << "signal " << sig;
    }
}

// The time-out cuts an endless loop in the code, whichever run mode.
TEST(RubyHost, AnEndlessLoopIsCutAtTheTimeOutInEveryRunMode)
{
    CRubyHost& host = StartedHost();
    for (int32_t mode : {kRunModeEditor, kRunModeVst3}) {
        ScopedRunMode runMode(mode);
        for (const char* code : {"loop {}", "def spin = loop {}\nspin", "begin\n loop {}\nrescue\n 1\nend"}) {
            auto job = EvalJob(code);
            const auto start = Clock::now();
            // A setting of 200 gives the code 200 ms and the poster 2200 ms in either mode, so the
            // cut comes while the poster still waits and the post returns true.
            ASSERT_TRUE(host.PostJob(job, 200)) << code;
            const long elapsed = ElapsedMs(start);
            // The third code has a bare rescue, which takes StandardError and its subclasses; the
            // time-out must get past it instead of ending as the value 1.
            EXPECT_EQ(job->errorClass, "RubyTimeoutError") << code;
            EXPECT_GE(elapsed, 150) << code;
            // Well below the poster's 2200 ms, so a pass means the loop was cut, not that the wait
            // ran out.
            EXPECT_LT(elapsed, 1500) << code;
        }
    }
}

TEST(RubyWaitPolicy, FromTheSettingAndTheRunMode)
{
    struct Case {
        int setting;
        int32_t mode;
        int userCodeMs, posterWaitMs;
    };
    // A positive setting bounds the code, and the poster waits 2000 ms more: 200 gives 200 and
    // 2200. Zero counts as 8000. A negative one in the editor gives both the same bound, -500
    // giving 500 and 500; in the plug-in modes its size is raised to at least 8000, so -500 gives
    // 8000 and 10000, but -9000 gives 9000 and 11000.
    const Case cases[] = {
        {8000, kRunModeEditor, 8000, 10000}, {200, kRunModeVst3, 200, 2200},
        {-500, kRunModeEditor, 500, 500},    {-500, kRunModeVst3, 8000, 10000},
        {-9000, kRunModeVst2, 9000, 11000},  {0, kRunModeExecutable, 8000, 10000},
        {0, kRunModeEditor, 8000, 10000},
    };
    for (const Case& c : cases) {
        const RubyWaitPolicy policy = MakeRubyWaitPolicy(c.setting, c.mode);
        EXPECT_EQ(policy.userCodeMs, c.userCodeMs) << c.setting << " in " << c.mode;
        EXPECT_EQ(policy.posterWaitMs, c.posterWaitMs) << c.setting << " in " << c.mode;
    }
}

TEST(RubyHost, JobsRunInTheOrderTheyWereAcceptedNotMade)
{
    CRubyHost& host = StartedHost();
    // b is made first but posted last, so that the order of making and the order of acceptance
    // differ.
    auto b = EvalJob("'b'");
    auto a = EvalJob("'a'");
    ASSERT_TRUE(host.PostJob(a));
    ASSERT_TRUE(host.PostJob(b));
    // Both jobs are constructed with time 0.0, so a difference here comes from the host, which
    // stamps the time when it accepts a job. The sequence still follows construction, hence the
    // opposite comparison below.
    EXPECT_LT(a->GetTime(), b->GetTime());
    EXPECT_GT(a->GetSequence(), b->GetSequence());
}

TEST(RubyHost, TwoPostersAtOnceBothRun)
{
    CRubyHost& host = StartedHost();
    std::atomic<int> completed{0};
    auto poster = [&] {
        for (int i = 0; i < 50; ++i) {
            // The sleep keeps the interpreter occupied long enough for the two posters to collide;
            // the one that finds it busy must wait its turn, not lose its job.
            auto job = EvalJob("sleep 0.001\n1");
            if (host.PostJob(job) && job->result == "1")
                ++completed;
        }
    };
    std::thread first(poster), second(poster);
    first.join();
    second.join();
    EXPECT_EQ(completed, 100);
}

// A poster of a negative setting in the editor waits |setting| ms, switches the target
// off and leaves the job to the interpreter, which releases it once it has run; a post
// while it still runs finds the interpreter busy.
TEST(RubyHost, AnOverdueJobSwitchesOffAndABusyInterpreterDropsTheNext)
{
    CRubyHost& host = StartedHost();
    // The editor mode matters: in a plug-in mode -500 would mean a wait of 10000 ms, and the slow
    // job would finish in time.
    ScopedRunMode editor(kRunModeEditor);
    SwitchOffLog log;
    CProbeInst first(1, nullptr, nullptr, 0, 0), second(1, nullptr, nullptr, 0, 0);
    // The body sleeps 700 ms in C++, longer than the poster's 500. The probe first must outlive
    // it, as the job still holds that pointer after the post has returned.
    auto slow = std::make_shared<CTestBodyJob>(
        [](CTestBodyJob&) { std::this_thread::sleep_for(milliseconds(700)); }, &first);
    auto start = Clock::now();
    EXPECT_FALSE(host.PostJob(slow, -500));
    EXPECT_GE(ElapsedMs(start), 450);
    // Below the 700 ms of the body, which shows that the poster left while the job was still
    // running.
    EXPECT_LT(ElapsedMs(start), 690);

    auto dropped = EvalJob("1", &second);
    // About 200 ms of the slow job remain. If this post waited out its own 500 ms, the interpreter
    // would come free and run it, so it has to be refused earlier.
    EXPECT_FALSE(host.PostJob(dropped, -500));
    EXPECT_TRUE(dropped->thread == std::thread::id{}); // never ran
    EXPECT_EQ(log.Targets(), (std::vector<const void*>{&first, &second}));

    // 500 ms of the first wait and these 400 make 900, past the end of the 700 ms body.
    std::this_thread::sleep_for(milliseconds(400));
    EXPECT_EQ(slow.use_count(), 1); // the interpreter let go of it
    auto later = EvalJob("2");
    EXPECT_TRUE(host.PostJob(later));
    EXPECT_EQ(later->result, "2");
}

TEST(RubyHost, RefusesJobsBeforeItStartsAndWhenSwitchedOffInTheSettings)
{
    CRubyHost& host = GetRubyHost();
    SwitchOffLog log;
    CProbeInst target(1, nullptr, nullptr, 0, 0);
    EXPECT_FALSE(host.PostJob(EvalJob("1", &target)));
    host.Start();
    // The option takes effect at the next post, with no restart of the host in between.
    GetOptions().rubyInterpreterOn = false;
    EXPECT_FALSE(host.PostJob(EvalJob("1", &target)));
    GetOptions().rubyInterpreterOn = true;
    EXPECT_TRUE(host.PostJob(EvalJob("1", &target)));
    // The jobs carry a target so that a switch-off would show up here: these two refusals must
    // leave the component on.
    EXPECT_TRUE(log.Targets().empty());
}

// While the interpreter starts, a post from our UI thread waits for it; one from an audio
// block is refused without switching its component off. The start is held at its gate
// until both posts are made, so the order never depends on the machine's speed.
TEST(RubyHost, APostDuringStartUpWaitsOrIsRefusedOnTheAudioPath)
{
    CRubyHost& host = GetRubyHost();
    SwitchOffLog log;
    CProbeInst target(1, nullptr, nullptr, 0, 0);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Set before Start, which runs into it. The shared future is captured by value because the
    // gate is a copyable callable, which a plain future would not allow.
    host.SetStartGateForTest([released] { released.wait(); });
    std::thread starter([&] { host.Start(); });
    // Posting earlier could meet the notStarted state, whose refusal would hide the behaviour
    // during starting.
    while (host.GetState() == CRubyHost::State::notStarted)
        std::this_thread::yield();
    EXPECT_EQ(host.GetState(), CRubyHost::State::starting);

    // Begins as true so that the check below proves that the post really answered false.
    bool audioResult = true;
    std::thread audio([&] {
        const ThreadActivityScope block(ThreadActivity::audioBlock);
        audioResult = host.PostJob(EvalJob("1", &target));
    });
    // The gate is still shut here, so this join returns only if the audio post does not wait for
    // the start; if it did, the test would hang.
    audio.join();
    EXPECT_FALSE(audioResult);

    auto ui = EvalJob("'ready'", &target);
    std::atomic<bool> uiDone{false};
    bool uiResult = false;
    std::thread uiPost([&] {
        uiResult = host.PostJob(ui);
        uiDone = true;
    });
    // The bound turns a post that never starts waiting into a failed check instead of an endless
    // spin.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (host.StartWaitersForTest() == 0 && std::chrono::steady_clock::now() < bound)
        std::this_thread::yield();
    EXPECT_EQ(host.StartWaitersForTest(), 1);
    EXPECT_FALSE(uiDone.load()); // still waiting for the start
    // Must come before the joins: both threads are held up by the gate.
    release.set_value();
    uiPost.join();
    starter.join();
    EXPECT_TRUE(uiResult);
    EXPECT_EQ(ui->result, "ready");
    EXPECT_TRUE(log.Targets().empty());
}

namespace {
class CDeletionProbe : public CTimedEventBase {
public:
    explicit CDeletionProbe(std::thread::id* deletedOn) : CTimedEventBase(nullptr, 0.0), m_deletedOn(deletedOn) {}
    // Runs on whichever thread deletes the event, and so records it. The id it points to must
    // outlive the event.
    ~CDeletionProbe() override { *m_deletedOn = std::this_thread::get_id(); }

private:
    std::thread::id* m_deletedOn;
};
} // namespace

TEST(RubyHost, EventsBoundToTheInterpreterAreDeletedThereUnlessForced)
{
    CRubyHost& host = StartedHost();
    std::thread::id interpreter;
    auto where = std::make_shared<CTestBodyJob>([&](CTestBodyJob&) { interpreter = std::this_thread::get_id(); });
    ASSERT_TRUE(host.PostJob(where));

    std::thread::id bound, forced, plain;
    // Plain new, because DisposeJob takes over the event and sees to its deletion.
    auto* boundEvent = new CDeletionProbe(&bound);
    boundEvent->SetForRubyThread(true);
    host.DisposeJob(boundEvent, false);
    // Marked for the interpreter and not forced, so it is handed over and may still be alive when
    // this returns. Force overrides the mark, and an unmarked event needs no hand-over: both are
    // deleted on the calling thread.
    auto* forcedEvent = new CDeletionProbe(&forced);
    forcedEvent->SetForRubyThread(true);
    host.DisposeJob(forcedEvent, true);
    host.DisposeJob(new CDeletionProbe(&plain), false);
    ASSERT_TRUE(host.PostJob(EvalJob("1"))); // the pass after the hand-back
    EXPECT_EQ(bound, interpreter);
    EXPECT_EQ(forced, std::this_thread::get_id());
    EXPECT_EQ(plain, std::this_thread::get_id());
}
