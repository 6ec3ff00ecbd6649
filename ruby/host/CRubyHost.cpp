#include "ruby/host/CRubyHost.h"

#include "engine/events/CTimedEventGuiActions.h"

#include "base/CBitmapPool.h"
#include "base/COptions.h"
#include "base/RunMode.h"
#include "engine/events/CTimedEventSeams.h"
#include "engine/events/ThreadActivity.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/services/EngineServices.h"
#include "ruby/host/RubyEngineOperations.h"
#include "ruby/classes/RubyInitialisers.h"
#include "ruby/host/RubyJobs.h"
#include "ruby/host/RubyProtect.h"
#include "ruby/host/RubySignals.h"
#include "ruby/host/RubyValueTable.h"
#include "platform/win/UiThread.h"

#include <ruby.h>

#include <chrono>
#include <dlfcn.h>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using std::chrono::milliseconds;

constexpr size_t kInterpreterStack = 8u << 20;
constexpr int kInterpreterNice = 5;
constexpr milliseconds kStartWait{20000};
constexpr milliseconds kIdleWait{10};
constexpr int kCompletionGraceMs = 2000;
constexpr int kDefaultTimeoutMs = 8000;
// Posts in flight at once: one, and those abandoned to a busy interpreter.
constexpr size_t kPostedPool = 8;
constexpr size_t kOutputsReserved = 16;
constexpr size_t kHandedBackReserved = 256;
// How deep the jobs' frames left values below the loop's own that a collection must not
// take for references.
constexpr size_t kStackScrub = 256u << 10;

// The interpreter thread runs our code and Ruby's until the process ends: neither the
// library holding this code (a plug-in a host may unload) nor libruby may leave memory.
void PinLoadedCode()
{
    for (const void* address : {reinterpret_cast<const void*>(&PinLoadedCode),
                                reinterpret_cast<const void*>(&ruby_setup)}) {
        Dl_info info{};
        if (dladdr(address, &info) && info.dli_fname)
            dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

[[gnu::noinline]] void ScrubStackBelow()
{
    char area[kStackScrub];
    explicit_bzero(area, sizeof area);
}

bool OnAudioPath()
{
    return CurrentThreadActivity() != ThreadActivity::other;
}

} // namespace

RubyWaitPolicy MakeRubyWaitPolicy(int timeoutSetting, int32_t runMode)
{
    if (timeoutSetting > 0)
        return {timeoutSetting, timeoutSetting + kCompletionGraceMs};
    const int magnitude = std::abs(timeoutSetting);
    const bool exported = runMode == kRunModeExecutable || runMode == kRunModeVst2 || runMode == kRunModeVst3;
    if (exported || magnitude == 0) {
        const int ms = std::max(magnitude, kDefaultTimeoutMs);
        return {ms, ms + kCompletionGraceMs};
    }
    return {magnitude, magnitude};
}

struct CRubyHost::Posted {
    Job job;
    CInst* target = nullptr;
    int userCodeMs = 0;
    bool done = false;
    bool abandoned = false; // its poster stopped waiting
    std::vector<CTimedEventBase*> engineOutputs;
    std::vector<CTimedEventBase*> windowOutputs;
};

CRubyHost::CRubyHost() = default;

CRubyHost& GetRubyHost()
{
    static CRubyHost* host = new CRubyHost; // never destroyed: the interpreter outlives all
    return *host;
}

CRubyHost::State CRubyHost::GetState() const
{
    std::lock_guard lock(m_mutex);
    return m_state;
}

bool CRubyHost::IsInterpreterThread() const
{
    std::lock_guard lock(m_mutex);
    return m_state != State::notStarted && m_state != State::otherCopyRuns && pthread_equal(m_thread, pthread_self());
}

void CRubyHost::Start()
{
    std::unique_lock lock(m_mutex);
    if (m_state != State::notStarted)
        return;
    // Another product in this process started the shared libruby: one interpreter per
    // process, and it is not ours to enter.
    if (rb_cObject != 0) {
        m_state = State::otherCopyRuns;
        return;
    }
    m_state = State::starting;
    m_queue.reserve(kPostedPool);
    m_handedBack.reserve(kHandedBackReserved);
    m_handedBackRunning.reserve(kHandedBackReserved);
    for (size_t i = 0; i < kPostedPool; ++i) {
        auto posted = std::make_shared<Posted>();
        posted->engineOutputs.reserve(kOutputsReserved);
        posted->windowOutputs.reserve(kOutputsReserved);
        m_postedPool.push_back(std::move(posted));
    }
    PinLoadedCode();
    InstallRubyEngineOperations();
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kInterpreterStack);
    const int created = pthread_create(&m_thread, &attributes, &CRubyHost::ThreadMain, this);
    pthread_attr_destroy(&attributes);
    if (created != 0) {
        m_state = State::failed;
        return;
    }
    pthread_detach(m_thread);
    m_changed.wait_for(lock, kStartWait, [&] { return m_state != State::starting; });
}

void* CRubyHost::ThreadMain(void* argument)
{
    setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), kInterpreterNice);
    // The stack start must lie in a frame that outlives every use of Ruby on this thread.
    RUBY_INIT_STACK;
    auto& host = *static_cast<CRubyHost*>(argument);
    host.StartInterpreter();
    host.RunLoop(); // never returns: the thread lives as long as the process
    return nullptr;
}

void CRubyHost::StartInterpreter()
{
    if (m_startGate)
        m_startGate();
    RubySignalGuard signals;
    int argc = 0;
    char** argv = nullptr;
    ruby_sysinit(&argc, &argv);
    bool ok = ruby_setup() == 0;
    if (ok) {
        // ruby_setup alone leaves the built-in preludes' methods undefined; the options
        // set the load path too. RUBYOPT and gems must not run files in the host.
        static char name[] = "embedded", disable[] = "--disable=gems,rubyopt", dashE[] = "-e", empty[] = "";
        char* options[] = {name, disable, dashE, empty};
        int status = 0;
        ok = ruby_executable_node(ruby_options(4, options), &status) != 0;
        ruby_script("embedded");
    }
    signals.RestoreAfterStart();
    RubySignalGuard::BlockPipeSignalOnThisThread();
    if (ok) {
        // "Windows-1252" is a loadable encoding: it exists only once the load path does.
        ok = RubyProtect([] {
                 return rb_eval_string("Encoding.default_external = Encoding::Windows_1252\n"
                                       "Encoding.default_internal = Encoding::Windows_1252\n");
             }).ok;
    }
    if (ok)
        ok = RubyProtect([this] {
                 m_values = new RubyValueTable; // never destroyed: its rows are GC roots
                 m_values->Create();
                 m_globalValues = new RubyValueTable;
                 m_globalValues->Create();
                 return Qnil;
             }).ok;
    for (auto* row = RubyInitialisersBegin(); ok && row != RubyInitialisersEnd(); ++row)
        ok = RubyProtect([row] {
                 row->run();
                 return Qnil;
             }).ok;
    std::lock_guard lock(m_mutex);
    m_state = ok ? State::running : State::failed;
    // Idle from the moment it runs: a poster woken by the start must not find the thread
    // busy merely because it has not reached its loop yet.
    m_idle = ok;
    m_changed.notify_all();
}

void CRubyHost::RunLoop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // The wait holds Ruby's lock: no user thread runs between jobs.
        m_changed.wait(lock, [&] { return !m_queue.empty() || !m_handedBack.empty(); });
        m_idle = false;
        lock.unlock();
        ReleaseHandedBack();
        lock.lock();
        while (!m_queue.empty()) {
            std::shared_ptr<Posted> posted = std::move(m_queue.front());
            m_queue.erase(m_queue.begin());
            lock.unlock();
            RunPosted(*posted);
            if (m_collectAfterJob)
                CollectGarbage();
            PostReleasedComponents();
            lock.lock();
            posted->done = true;
            if (posted->abandoned) {
                // Nobody delivers these: they are released here, where they were made.
                lock.unlock();
                for (auto* event : posted->engineOutputs)
                    delete event;
                for (auto* event : posted->windowOutputs)
                    delete event;
                posted->engineOutputs.clear();
                posted->windowOutputs.clear();
                lock.lock();
                posted->job.reset(); // the job too, when its poster let go of it
                posted.reset();
            }
            m_changed.notify_all();
        }
        m_idle = true;
        m_changed.notify_all();
    }
}

void CRubyHost::ReleaseHandedBack()
{
    // The two lists trade places and keep their room: handing an event back from an
    // audio block allocates nothing.
    {
        std::lock_guard lock(m_mutex);
        m_handedBackRunning.swap(m_handedBack);
    }
    for (auto* event : m_handedBackRunning)
        delete event;
    m_handedBackRunning.clear();
}

void CRubyHost::RunPosted(Posted& posted)
{
    m_currentTarget = posted.target;
    m_currentUserCodeMs = posted.userCodeMs;
    m_running = &posted;
    // A job is meant to protect its own calls; this catches what one lets through.
    RubyProtect([&] {
        posted.job->RunOnRubyThread();
        return Qnil;
    });
    m_running = nullptr;
    m_currentTarget = nullptr;
    m_currentUserCodeMs = 0;
}

bool CRubyHost::WaitForStart(std::unique_lock<std::mutex>& lock, bool onAudioPath)
{
    if (m_state == State::starting && !onAudioPath) {
        ++m_startWaiters;
        m_changed.wait_for(lock, kStartWait, [&] { return m_state != State::starting; });
        --m_startWaiters;
    }
    return m_state == State::running;
}

void CRubyHost::SetCompletionGateForTest(std::function<void()> gate)
{
    std::lock_guard lock(m_mutex);
    m_completionGate = std::move(gate);
}

bool CRubyHost::WaitForIdleForTest(std::chrono::milliseconds bound)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, bound, [&] { return m_idle && m_queue.empty(); });
}

int CRubyHost::StartWaitersForTest() const
{
    std::lock_guard lock(m_mutex);
    return m_startWaiters;
}

bool CRubyHost::WaitForCompletion(std::unique_lock<std::mutex>& lock, const Posted& posted, int posterWaitMs)
{
    if (!m_completionGate)
        return m_changed.wait_for(lock, milliseconds(posterWaitMs), [&] { return posted.done; });
    if (!posted.done) {
        lock.unlock();
        m_completionGate();
        lock.lock();
    }
    return posted.done;
}

bool CRubyHost::PostJob(const Job& job)
{
    return PostJob(job, GetOptions().rubyTimeout);
}

bool CRubyHost::PostJob(const Job& job, int timeoutSetting)
{
    return Post(job, timeoutSetting) == PostOutcome::completed;
}

CRubyHost::PostOutcome CRubyHost::Post(const Job& job, int timeoutSetting)
{
    if (!job || !GetOptions().rubyInterpreterOn || IsInterpreterThread())
        return PostOutcome::refused;
    const bool onAudioPath = OnAudioPath();
    {
        std::unique_lock lock(m_mutex);
        if (!WaitForStart(lock, onAudioPath))
            return PostOutcome::refused; // nothing is switched off
    }
    const RubyWaitPolicy policy = MakeRubyWaitPolicy(timeoutSetting, GetRunMode());
    CInst* const target = job->GetTarget();

    // On an audio block or the timer path the wait for the host's lock counts against the
    // 10 ms; elsewhere a poster may wait for the one job in flight.
    const auto start = std::chrono::steady_clock::now();
    const milliseconds lockWait = onAudioPath ? kIdleWait : milliseconds(policy.posterWaitMs) + kIdleWait;
    if (!TakePostLock(start + lockWait)) {
        RubyEditSetRubyOff(target, true, true);
        return PostOutcome::dropped;
    }
    struct Release {
        CRubyHost& host;
        ~Release() { host.ReleasePostLock(); }
    } release{*this};
    const auto idleDeadline = (onAudioPath ? start : std::chrono::steady_clock::now()) + kIdleWait;
    std::unique_lock lock(m_mutex);
    job->SetTime(m_jobCounter);
    m_jobCounter += 1.0;
    if (!m_changed.wait_until(lock, idleDeadline, [&] { return m_idle; })) {
        lock.unlock();
        RubyEditSetRubyOff(target, true, true);
        return PostOutcome::dropped;
    }
    std::shared_ptr<Posted> posted = TakePostedLocked(job, policy.userCodeMs);
    m_queue.push_back(posted);
    m_idle = false;
    m_changed.notify_all();
    if (!WaitForCompletion(lock, *posted, policy.posterWaitMs)) {
        posted->abandoned = true;
        lock.unlock();
        RubyEditSetRubyOff(posted->target, true, true);
        return PostOutcome::abandoned;
    }
    lock.unlock();
    Deliver(*posted);
    posted->job.reset(); // the poster holds its job; the record goes back to the pool
    posted.reset();
    return PostOutcome::completed;
}

std::shared_ptr<CRubyHost::Posted> CRubyHost::TakePostedLocked(const Job& job, int userCodeMs)
{
    // The interpreter thread lets go of an abandoned record under m_mutex, and a poster of
    // its completed one before it lets go of the host's lock.
    std::shared_ptr<Posted> posted;
    for (const auto& pooled : m_postedPool) {
        if (pooled.use_count() == 1) {
            posted = pooled;
            break;
        }
    }
    if (!posted)
        posted = std::make_shared<Posted>(); // every pooled one is still with the interpreter
    posted->job = job;
    posted->target = job->GetTarget();
    posted->userCodeMs = userCodeMs;
    posted->done = false;
    posted->abandoned = false;
    return posted;
}

int32_t CRubyHost::CreateGlobalValue(int16_t kind)
{
    auto job = std::make_shared<CTimedEventCreateGlobalValue>(kind);
    return PostJob(job) ? job->handle : kNoGlobalValue;
}

void CRubyHost::FreeGlobalValue(int32_t handle)
{
    if (handle != kNoGlobalValue)
        PostJob(std::make_shared<CTimedEventFreeGlobalValue>(handle));
}

void CRubyHost::CollectGarbage()
{
    m_collectAfterJob = false;
    ScrubStackBelow();
    RubyProtect([] {
        rb_gc_start();
        return Qnil;
    });
}

void CRubyHost::OnComponentReleased(CInst* component)
{
    std::lock_guard lock(m_mutex);
    m_released.push_back(component);
}

void CRubyHost::PostReleasedComponents()
{
    std::vector<CInst*> released;
    {
        std::lock_guard lock(m_mutex);
        released.swap(m_released);
    }
    // Never deleted here: a component's destructor belongs to our UI thread, and the job
    // that let go of it may still be read by its poster.
    for (CInst* component : released)
        PostToUiThread([this, component] { DeleteWhenIdle(component); });
}

void CRubyHost::DeleteWhenIdle(CInst* component)
{
    // A job reaches a component only while it is queued or running: under the host's lock
    // no poster has one in flight, and an idle interpreter with an empty queue runs none
    // that a poster gave up on.
    const auto deadline = std::chrono::steady_clock::now() + kIdleWait;
    bool unreachable = false;
    if (TakePostLock(deadline)) {
        {
            std::unique_lock lock(m_mutex);
            unreachable = m_state != State::running ||
                          m_changed.wait_until(lock, deadline, [&] { return m_idle && m_queue.empty(); });
        }
        if (unreachable)
            delete component;
        ReleasePostLock();
    }
    if (!unreachable)
        PostToUiThread([this, component] { DeleteWhenIdle(component); });
}

bool CRubyHost::TakePostLock(std::chrono::steady_clock::time_point deadline)
{
    const std::thread::id me = std::this_thread::get_id();
    std::unique_lock lock(m_mutex);
    if (!m_changed.wait_until(lock, deadline, [&] { return m_postDepth == 0 || m_postOwner == me; }))
        return false;
    m_postOwner = me;
    ++m_postDepth;
    return true;
}

void CRubyHost::ReleasePostLock()
{
    std::lock_guard lock(m_mutex);
    if (--m_postDepth == 0) {
        m_postOwner = std::thread::id();
        m_changed.notify_all();
    }
}

void CRubyHost::Deliver(Posted& posted)
{
    // Each event goes to the engine of its own component: Ruby may have made it for
    // another instance than the job's target.
    std::vector<CTimedEventBase*> unclaimed;
    // A request for a component goes to its engine; one that names nothing (showCursor) to
    // the engine of the job's component.
    auto engineOf = [&posted](CTimedEventBase* event) -> IEngineServices* {
        CInst* owner = event->GetConnectorOwner() ? event->GetConnectorOwner() : event->GetTarget();
        if (!owner) {
            auto* request = dynamic_cast<CTimedEventComponentRequest*>(event);
            owner = request ? request->m_component.Get() : posted.job ? posted.job->GetTarget() : nullptr;
        }
        return owner ? owner->Engine() : nullptr;
    };
    for (auto* event : posted.engineOutputs) {
        if (auto* engine = engineOf(event))
            engine->PostTimedEvent(event);
        else
            unclaimed.push_back(event);
    }
    for (auto* event : posted.windowOutputs) {
        if (auto* engine = engineOf(event))
            engine->PostWindowEvent(event);
        else
            unclaimed.push_back(event);
    }
    posted.engineOutputs.clear();
    posted.windowOutputs.clear();
    if (!unclaimed.empty()) {
        std::lock_guard lock(m_mutex);
        m_handedBack.insert(m_handedBack.end(), unclaimed.begin(), unclaimed.end());
        m_changed.notify_all();
    }
}

void CRubyHost::DisposeJob(CTimedEventBase* event, bool force)
{
    if (!event)
        return;
    if (force || !event->IsForRubyThread() || IsInterpreterThread()) {
        delete event;
        return;
    }
    std::lock_guard lock(m_mutex);
    if (m_state != State::running) {
        // No interpreter to hand it to: the values it holds were never Ruby's.
        delete event;
        return;
    }
    m_handedBack.push_back(event);
    m_changed.notify_all();
}

void CRubyHost::AddEngineOutput(CTimedEventBase* event)
{
    if (m_running)
        m_running->engineOutputs.push_back(event);
    else
        delete event;
}

void CRubyHost::DropJobOutputs()
{
    if (!m_running)
        return;
    for (auto* list : {&m_running->engineOutputs, &m_running->windowOutputs}) {
        for (CTimedEventBase* event : *list)
            delete event;
        list->clear();
    }
}

void CRubyHost::AddWindowOutput(CTimedEventBase* event)
{
    if (m_running)
        m_running->windowOutputs.push_back(event);
    else
        delete event;
}

CBitmapPool& CRubyHost::CurrentBitmapPool() const
{
    IEngineServices* engine = m_currentTarget ? m_currentTarget->Engine() : nullptr;
    return engine ? engine->GetBitmapPool() : GetProcessBitmapPool();
}

bool CRubyHost::CurrentAllowsBitmapPoolReferences() const
{
    IEngineServices* engine = m_currentTarget ? m_currentTarget->Engine() : nullptr;
    return !engine || engine->AllowsBitmapPoolReferences();
}
