#pragma once
// Raises the engine's repaint-suspend count for its lifetime: requests recorded meanwhile
// are dropped at the next flush, so work that changes many components repaints once, at
// its end. Without an engine it does nothing.
#include "engine/synth/CSynth.h"

class RepaintSuspension {
public:
    explicit RepaintSuspension(CSynth* synth) : m_synth(synth)
    {
        if (m_synth)
            ++m_synth->m_suspendCount;
    }
    ~RepaintSuspension()
    {
        if (m_synth && m_synth->m_suspendCount > 0)
            --m_synth->m_suspendCount;
    }
    RepaintSuspension(const RepaintSuspension&) = delete;
    RepaintSuspension& operator=(const RepaintSuspension&) = delete;

private:
    CSynth* m_synth;
};
