#pragma once
// A bounded queue of requests for a host's UI thread (edits, restarts) that also keeps,
// over every such queue of the process, the number of requests waiting in them: a test
// host asks it to know whether its run loop has anything left to take. Lock-free and
// allocation-free as BoundedQueue, so the audio thread may push.
#include "base/BoundedQueue.h"

#include <cstddef>
#include <cstdint>

// The requests waiting in every HostRequestQueue of the process.
size_t WaitingHostRequests();

namespace host_requests {
void Count(std::ptrdiff_t change);
}

template <class T>
class HostRequestQueue {
public:
    explicit HostRequestQueue(size_t capacity) : m_queue(capacity) {}
    // What the host never took leaves the count with the queue.
    ~HostRequestQueue()
    {
        T item;
        while (Pop(item)) {
        }
    }
    HostRequestQueue(const HostRequestQueue&) = delete;
    HostRequestQueue& operator=(const HostRequestQueue&) = delete;

    // Counted before it is queued, so a look at the count never misses a queued request.
    bool Push(const T& item)
    {
        host_requests::Count(1);
        if (m_queue.Push(item))
            return true;
        host_requests::Count(-1);
        return false;
    }
    bool Pop(T& item)
    {
        if (!m_queue.Pop(item))
            return false;
        host_requests::Count(-1);
        return true;
    }

private:
    BoundedQueue<T> m_queue;
};
