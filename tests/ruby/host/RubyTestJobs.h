#pragma once
// Jobs for the host's tests: one evaluates a text under the job's time-out, one runs a
// C++ body, and both keep what they saw for the poster to read after the post.
#include "engine/protocol/services/CTimedEventBase.h"
#include "ruby/host/CRubyHost.h"
#include "ruby/host/RubyProtect.h"
#include "tests/shell/plugin/AllocationCount.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>

class CTestEvalJob : public CTimedEventBase {
public:
    explicit CTestEvalJob(std::string text, CInst* target = nullptr)
        : CTimedEventBase(target, 0.0), m_text(std::move(text))
    {
    }
    int GetKind() override { return kindRubyJob; }
    void RunOnRubyThread() override
    {
        RubyCallOutcome outcome = RubyEvalBounded(m_text, GetRubyHost().GetCurrentUserCodeMs());
        ok = outcome.ok;
        error = outcome.error;
        if (!NIL_P(outcome.exception))
            errorClass = rb_obj_classname(outcome.exception);
        if (outcome.ok) {
            RubyCallOutcome text = RubyProtect([&] { return rb_obj_as_string(outcome.value); });
            if (text.ok)
                result.assign(RSTRING_PTR(text.value), size_t(RSTRING_LEN(text.value)));
        }
        thread = std::this_thread::get_id();
    }

    bool ok = false;
    std::string result, error, errorClass;
    std::thread::id thread;

private:
    std::string m_text;
};

class CTestBodyJob : public CTimedEventBase {
public:
    explicit CTestBodyJob(std::function<void(CTestBodyJob&)> body, CInst* target = nullptr)
        : CTimedEventBase(target, 0.0), m_body(std::move(body))
    {
    }
    int GetKind() override { return kindRubyJob; }
    void RunOnRubyThread() override { m_body(*this); }

    double timeWhenRun = -1;

private:
    std::function<void(CTestBodyJob&)> m_body;
};

// Holds the interpreter with a job of its own from construction until Release (or
// destruction): posts meanwhile find it busy.
class HeldInterpreter {
public:
    HeldInterpreter()
        : m_holder([this] {
              GetRubyHost().PostJob(std::make_shared<CTestBodyJob>([this](CTestBodyJob&) {
                  m_started = true;
                  while (!m_release)
                      std::this_thread::yield();
              }));
          })
    {
        while (!m_started)
            std::this_thread::yield();
    }
    ~HeldInterpreter() { Release(); }
    HeldInterpreter(const HeldInterpreter&) = delete;
    HeldInterpreter& operator=(const HeldInterpreter&) = delete;
    void Release()
    {
        m_release = true;
        if (m_holder.joinable())
            m_holder.join();
    }

private:
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_release{false};
    std::thread m_holder;
};

inline std::shared_ptr<CTestEvalJob> EvalJob(std::string text, CInst* target = nullptr)
{
    return std::make_shared<CTestEvalJob>(std::move(text), target);
}

// The allocations of this thread while body runs; 0 in the sanitizer builds, which keep
// their own allocator.
template <class Body>
int AllocationsOnThisThread(Body body)
{
#ifndef CORVANE_SANITIZED
    allocation_count::t_allocations = 0;
    allocation_count::t_counting = true;
#endif
    body();
#ifndef CORVANE_SANITIZED
    allocation_count::t_counting = false;
    return allocation_count::t_allocations;
#else
    return 0;
#endif
}

struct EvalCase {
    const char* code;
    const char* expected; // the value's to_s, or the class of what it raised
};

// Evaluates each code in a job of its own and expects its result.
inline void ExpectEvaluated(std::initializer_list<EvalCase> cases)
{
    for (const EvalCase& c : cases) {
        auto job = EvalJob(c.code);
        ASSERT_TRUE(GetRubyHost().PostJob(job)) << c.code;
        EXPECT_EQ(job->ok ? job->result : job->errorClass, c.expected) << c.code << " " << job->error;
    }
}
