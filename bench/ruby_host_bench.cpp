// The cost of handing work to the interpreter thread: an empty job's round trip and a
// method through the time-out path, against a condition-variable hand-off between two
// C++ threads measured in the same run.
#include "ruby/host/CRubyHost.h"
#include "ruby/host/RubyProtect.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Does nothing when run, so its time is that of the posting and the answer alone.
class CEmptyJob : public CTimedEventBase {
public:
    CEmptyJob() : CTimedEventBase(nullptr, 0.0) {}
    void RunOnRubyThread() override {}
};

class CMethodJob : public CTimedEventBase {
public:
    explicit CMethodJob(int boundMs) : CTimedEventBase(nullptr, 0.0), m_boundMs(boundMs) {}
    void RunOnRubyThread() override
    {
        // A small integer is an immediate value in Ruby, so nothing is allocated, and Integer(1)
        // just returns it: the time is nearly all call overhead.
        VALUE argument = INT2FIX(1);
        RubyCallWithTimeout(rb_mKernel, rb_intern("Integer"), 1, &argument, m_boundMs);
    }

private:
    int m_boundMs;
};

CRubyHost& Host()
{
    CRubyHost& host = GetRubyHost();
    // Runs each time a benchmark function is entered, so Start has to accept a host that is
    // already running.
    host.Start();
    return host;
}

// The caller's single job object is posted again in each iteration, which keeps its allocation out
// of the time.
void PostEachIteration(benchmark::State& state, const std::shared_ptr<CTimedEventBase>& job)
{
    CRubyHost& host = Host();
    for (auto _ : state)
        benchmark::DoNotOptimize(host.PostJob(job));
}

void BM_EmptyJobRoundTrip(benchmark::State& state)
{
    PostEachIteration(state, std::make_shared<CEmptyJob>());
}
BENCHMARK(BM_EmptyJobRoundTrip);

void BM_MethodThroughTimeOut(benchmark::State& state)
{
    // Far longer than Integer(1) takes, so the bound is not expected to expire.
    PostEachIteration(state, std::make_shared<CMethodJob>(8000));
}
BENCHMARK(BM_MethodThroughTimeOut);

void BM_MethodWithoutTimeOut(benchmark::State& state)
{
    PostEachIteration(state, std::make_shared<CMethodJob>(0));
}
BENCHMARK(BM_MethodWithoutTimeOut);

// The reference: one request and one answer between two threads.
void BM_ConditionVariableHandOff(benchmark::State& state)
{
    std::mutex mutex;
    std::condition_variable changed;
    // All three flags are read and written only under the mutex.
    bool request = false, answer = false, stop = false;
    std::thread worker([&] {
        std::unique_lock lock(mutex);
        for (;;) {
            // The predicate covers spurious wake-ups and a request made before the worker first
            // waits.
            changed.wait(lock, [&] { return request || stop; });
            if (stop)
                return;
            request = false;
            answer = true;
            changed.notify_all();
        }
    });
    for (auto _ : state) {
        std::unique_lock lock(mutex);
        request = true;
        changed.notify_all();
        // Waiting releases the mutex, which is what lets the worker take the request.
        changed.wait(lock, [&] { return answer; });
        // Left set, it would let the next iteration pass without any hand-off.
        answer = false;
    }
    {
        // Setting the flag under the lock keeps the worker from missing it between its test and
        // its sleep.
        std::lock_guard lock(mutex);
        stop = true;
    }
    changed.notify_all();
    // The worker uses these locals by reference, and destroying a thread that was not joined ends
    // the process.
    worker.join();
}
BENCHMARK(BM_ConditionVariableHandOff);

} // namespace
