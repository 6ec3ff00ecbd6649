#pragma once
// What the current thread is doing for an engine: inside a host audio block, or on the
// scheduler's timer path. Components that must not sleep, wait, allocate for the window
// or paint there ask CurrentThreadActivity; the block and timer paths mark themselves
// with a scope, which puts back what was marked before, so paths nest.
#include <cstdint>

enum class ThreadActivity : uint8_t {
    other,
    audioBlock,     // the host's process call: rendering, timed events due in the block
    schedulerTimer, // the scheduler's timer path while no audio runs
};

ThreadActivity CurrentThreadActivity();

class ThreadActivityScope {
public:
    explicit ThreadActivityScope(ThreadActivity activity);
    ~ThreadActivityScope();
    ThreadActivityScope(const ThreadActivityScope&) = delete;
    ThreadActivityScope& operator=(const ThreadActivityScope&) = delete;

private:
    ThreadActivity m_before;
};
