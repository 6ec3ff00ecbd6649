#pragma once
// The one Ruby interpreter of the process and the thread it lives on. Nothing but that
// thread enters Ruby: other threads hand it jobs (CTimedEventBase objects whose
// RunOnRubyThread does the work) and wait for them.
//
// A job is shared between its poster and the host: results stay in the job until the
// poster reads them after PostJob returns, and a job whose poster gave up waiting is
// released by the interpreter thread once it has run, writing into nobody's memory.
//
// Waits are bounded everywhere. A poster waits for the host's lock and for an idle
// interpreter at most 10 ms on an audio block or the scheduler's timer path (and there
// the job is refused without switching anything off while the interpreter is starting);
// elsewhere the start-up is waited for (at most the start's 20 s). Every call into user
// code is cut at the job's time-out (RubyWaitPolicy); the poster's wait for completion
// ends two seconds after it, and then the target is switched off and the job left to
// the interpreter thread.
//
// This header does not include Ruby's (they redefine C library names): code outside
// ruby/ includes it.
//
// The host is never destroyed and the interpreter never finalised: the thread runs until
// the process ends.
#include "engine/protocol/services/CTimedEventBase.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <vector>

class CBitmapPool;
class RubyValueTable;

// How long a job may run in user code, and how long its poster waits for it.
struct RubyWaitPolicy {
    int userCodeMs;  // the cut of every call into user code
    int posterWaitMs; // the completion wait
};
// From the time-out setting (the component's, else COptions::rubyTimeout) and the run
// mode: a positive value is the time-out; in the exported and plug-in run modes a value
// of 0 or less becomes max(|value|, 8000); elsewhere a negative value is the time-out
// and the poster's wait alike, and 0 is taken as 8000 (waiting not at all would drop
// every job).
RubyWaitPolicy MakeRubyWaitPolicy(int timeoutSetting, int32_t runMode);

class CRubyHost {
public:
    enum class State : uint8_t { notStarted, starting, running, failed, otherCopyRuns };
    // How a post ended: ran to the end; refused (no interpreter takes jobs; nothing is
    // switched off); dropped before it was queued (the lock or an idle interpreter not
    // had in time); abandoned while queued or running (the interpreter still holds it).
    enum class PostOutcome : uint8_t { completed, refused, dropped, abandoned };
    using Job = std::shared_ptr<CTimedEventBase>;

    CRubyHost();
    CRubyHost(const CRubyHost&) = delete;
    CRubyHost& operator=(const CRubyHost&) = delete;

    // Starts the interpreter thread once and waits for its start-up, at most 20 s.
    void Start();
    // Tests: the interpreter thread runs the gate before it starts Ruby, so a test can
    // hold the host in its starting state for as long as it needs. Set before Start.
    void SetStartGateForTest(std::function<void()> gate) { m_startGate = std::move(gate); }
    // Tests: a poster whose job is still running when its wait for completion begins runs
    // the gate instead of waiting on the clock (without the host's mutex), then gives up
    // unless the job finished meanwhile: the test decides when a post is given up on.
    // Null restores the timed wait. Set only while no post is in flight.
    void SetCompletionGateForTest(std::function<void()> gate);
    // Tests: waits until the interpreter is idle with nothing queued, at most `bound`.
    bool WaitForIdleForTest(std::chrono::milliseconds bound);
    // Tests: how many posters wait for the interpreter's start-up now.
    int StartWaitersForTest() const;
    State GetState() const;

    // Runs the job on the interpreter thread and waits for it; true when it ran to the
    // end. `timeoutSetting` is the component's time-out, else COptions::rubyTimeout.
    bool PostJob(const Job& job, int timeoutSetting);
    bool PostJob(const Job& job);
    PostOutcome Post(const Job& job, int timeoutSetting);
    // Releases an event that has run or is flushed: at once when it is not bound to the
    // interpreter thread or `force` is set; otherwise the interpreter thread deletes it.
    void DisposeJob(CTimedEventBase* event, bool force);

    // Deletes a component that was detached from its engine once no job can reach it: at
    // once when the interpreter takes no jobs or is idle with nothing queued and no
    // poster has one in flight; otherwise the deletion is posted to our UI thread and
    // tried again there.
    void DeleteWhenIdle(CInst* component);
    // Interpreter thread (any Ruby thread inside a job): the Ruby side of a detached
    // component let go of it. Its deletion is posted to our UI thread after the job.
    void OnComponentReleased(CInst* component);

    // Interpreter thread, inside a job: a garbage collection after the job, on a stack
    // cleared of what earlier jobs left there (the collector scans the thread's stack, and
    // a stale value would keep an object alive).
    void CollectAfterJob() { m_collectAfterJob = true; }

    // Interpreter thread, inside a job: events for the target's engine after the job.
    void AddEngineOutput(CTimedEventBase* event);
    void AddWindowOutput(CTimedEventBase* event);
    // Interpreter thread, inside a job: deletes what the job put into both lists so far.
    void DropJobOutputs();
    // Interpreter thread, inside a job.
    CInst* GetCurrentTarget() const { return m_currentTarget; }
    // Interpreter thread, inside a job: the bitmap pool of the target's engine, or the
    // process's pool without one. The posting thread owns it and waits for the job.
    CBitmapPool& CurrentBitmapPool() const;
    // Interpreter thread, inside a job: whether a saved bitmap may refer into that pool
    // (always without an engine).
    bool CurrentAllowsBitmapPoolReferences() const;
    int GetCurrentUserCodeMs() const { return m_currentUserCodeMs; }
    bool IsInterpreterThread() const;
    // Interpreter thread: the Ruby values that C++ objects hold between jobs.
    RubyValueTable& Values() { return *m_values; }

    // Ruby values that callers outside Ruby hold by handle between jobs (a table of their
    // own: no handle of theirs names a component's values). Create answers the handle of
    // a new value of the kind (CTimedEventCreateGlobalValue), kNoGlobalValue when the job
    // did not run; Free lets go of it. Any thread but the interpreter's.
    static constexpr int32_t kNoGlobalValue = -1;
    int32_t CreateGlobalValue(int16_t kind);
    void FreeGlobalValue(int32_t handle);
    // Interpreter thread: the values those handles name.
    RubyValueTable& GlobalValues() { return *m_globalValues; }

private:
    struct Posted; // one job between its poster and the interpreter thread

    static void* ThreadMain(void* host);
    void StartInterpreter();
    void RunLoop();
    void RunPosted(Posted& posted);
    bool WaitForStart(std::unique_lock<std::mutex>& lock, bool onAudioPath);
    // Under m_mutex: whether the job finished within the poster's wait.
    bool WaitForCompletion(std::unique_lock<std::mutex>& lock, const Posted& posted, int posterWaitMs);
    // Under the host's lock and m_mutex: a pooled record no abandoned post holds, else a
    // new one.
    std::shared_ptr<Posted> TakePostedLocked(const Job& job, int userCodeMs);
    void Deliver(Posted& posted);
    void ReleaseHandedBack();
    void PostReleasedComponents();
    void CollectGarbage();

    // The host's lock: one job in flight, from its stamping to the delivery of its
    // events. Recursive, and taken with a bound; kept under m_mutex (a timed recursive
    // mutex of the library would do, but the thread checker cannot follow its timed lock).
    bool TakePostLock(std::chrono::steady_clock::time_point deadline);
    void ReleasePostLock();

    mutable std::mutex m_mutex; // what follows, between posters and the thread
    std::condition_variable m_changed;
    std::function<void()> m_startGate; // tests only; run before Ruby starts
    std::function<void()> m_completionGate; // tests only; stands for the completion wait
    int m_startWaiters = 0;
    std::thread::id m_postOwner;
    int m_postDepth = 0;
    State m_state = State::notStarted;
    bool m_idle = false;
    double m_jobCounter = 0.0;
    // A vector, not a deque: taking and giving back one record allocates nothing.
    std::vector<std::shared_ptr<Posted>> m_queue;
    // Records of posts, made at the start and reused, so that a post allocates nothing.
    std::vector<std::shared_ptr<Posted>> m_postedPool;
    pthread_t m_thread{};

    // Interpreter thread only, while a job runs.
    CInst* m_currentTarget = nullptr;
    int m_currentUserCodeMs = 0;
    Posted* m_running = nullptr;
    bool m_collectAfterJob = false;
    // Events of completed jobs that no engine took: deleted by the interpreter thread.
    std::vector<CTimedEventBase*> m_handedBack;
    std::vector<CTimedEventBase*> m_handedBackRunning; // interpreter thread: being deleted
    // Detached components whose Ruby side let go of them during the running job.
    std::vector<CInst*> m_released;
    RubyValueTable* m_values = nullptr; // made at the start; lives with the interpreter
    RubyValueTable* m_globalValues = nullptr;
};

// The process-wide host, made on the first call.
CRubyHost& GetRubyHost();
