#pragma once
// One worker thread that runs fires handed to it, in order, off the sender's thread. It is
// started on the first fire; at most kMaxPendingFires wait, later ones are dropped and
// counted. Stop drops what waits, lets a fire under way finish and joins the thread; after
// it nothing runs. A stop from the worker itself (a chain that removes the owner) cannot
// join: the thread is let go and ends after the fire it is in, touching nothing but the
// state it shares with this object.
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

class TriggerWorker {
public:
    static constexpr int kMaxPendingFires = 1024;

    explicit TriggerWorker(std::function<void()> fire);
    ~TriggerWorker();
    TriggerWorker(const TriggerWorker&) = delete;
    TriggerWorker& operator=(const TriggerWorker&) = delete;

    // Queues one fire and returns at once; false when it was dropped (stopped, full, or
    // no thread could be made).
    bool Post();
    void Stop();
    // A stopped worker takes fires again (the owner was put back).
    void Restart();

    int64_t GetDroppedFires() const;
    // How many threads this worker has started over its life.
    int GetThreadsStarted() const;

private:
    struct Shared;
    static void Run(std::shared_ptr<Shared> shared);

    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};
