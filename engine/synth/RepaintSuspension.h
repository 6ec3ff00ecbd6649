#pragma once
// Raises the engine's repaint-suspend count for its lifetime: requests recorded meanwhile
// are dropped at the next flush, so work that changes many components repaints once, at
// its end. Without an engine it does nothing.
#include "engine/protocol/services/EngineServices.h"

class RepaintSuspension {
public:
    explicit RepaintSuspension(IEngineServices* engine) : m_engine(engine)
    {
        if (m_engine)
            m_engine->SuspendRepaints();
    }
    ~RepaintSuspension()
    {
        if (m_engine)
            m_engine->ResumeRepaints();
    }
    RepaintSuspension(const RepaintSuspension&) = delete;
    RepaintSuspension& operator=(const RepaintSuspension&) = delete;

private:
    IEngineServices* m_engine;
};
