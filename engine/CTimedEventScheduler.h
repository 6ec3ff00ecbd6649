#pragma once
// The engine's scheduler of timed events, as far as building and tearing down an engine
// reach it: it is made with its engine, stopped first when the engine goes, and deleted
// last. Its queues, timer and run paths join with the scheduler's own code, which fills
// this class in place; until then each step only tells the seam observer
// (engine/EngineSeams.h).
#include "engine/ProtocolTypes.h"

class CTimedEventScheduler {
public:
    explicit CTimedEventScheduler(CSynth* synth);
    CTimedEventScheduler(const CTimedEventScheduler&) = delete;
    CTimedEventScheduler& operator=(const CTimedEventScheduler&) = delete;
    // Waits for its timer and discards both queues.
    ~CTimedEventScheduler();

    // No timed event runs after this returns.
    void Stop();
    bool IsStopped() const { return m_stopped; }

private:
    CSynth* m_synth;
    bool m_stopped = false;
};
