/*
 * Tells the seam observer of its creation, stop and destruction, passing the engine pointer it
 * holds but does not own.
 */
#include "engine/CTimedEventScheduler.h"

#include "engine/EngineSeams.h"

CTimedEventScheduler::CTimedEventScheduler(CSynth* synth) : m_synth(synth)
{
    NotifyEngineSeam("CTimedEventScheduler::CTimedEventScheduler", m_synth);
}

CTimedEventScheduler::~CTimedEventScheduler()
{
    NotifyEngineSeam("CTimedEventScheduler::~CTimedEventScheduler", m_synth);
}

void CTimedEventScheduler::Stop()
{
    // Set before the observer is told, so IsStopped already answers true during that call.
    m_stopped = true;
    NotifyEngineSeam("CTimedEventScheduler::Stop", m_synth);
}
