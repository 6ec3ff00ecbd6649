/*
 * Stamps an event with the engine's time, or 0 without a line or engine, and when executed has the
 * delay line apply its waiting length.
 */
#include "stream/primitives/CTimedEventDelayResize.h"

#include "engine/protocol/services/EngineServices.h"
#include "stream/primitives/CInstStreamDelay.h"

CTimedEventDelayResize::CTimedEventDelayResize(CInstStreamDelayLine* line)
    : CTimedEventBase(line, line && line->Engine() ? line->Engine()->GetEventTime() : 0.0)
{
}

void CTimedEventDelayResize::Execute()
{
    // dynamic_cast gives null for a null target too, so the event then does nothing.
    if (auto* line = dynamic_cast<CInstStreamDelayLine*>(GetTarget()))
        line->CarryOutWaitingLength();
}
