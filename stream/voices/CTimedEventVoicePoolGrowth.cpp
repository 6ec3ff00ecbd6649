#include "stream/voices/CTimedEventVoicePoolGrowth.h"

#include "stream/voices/CInstVoicesToPoly.h"

// Stamped 0: the window path runs it at its next tick.
CTimedEventVoicePoolGrowth::CTimedEventVoicePoolGrowth(CInstVoicesToPoly* voices)
    : CTimedEventBase(voices, 0.0)
{
}

void CTimedEventVoicePoolGrowth::Execute()
{
    if (auto* voices = dynamic_cast<CInstVoicesToPoly*>(GetTarget()))
        voices->GrowPool();
}
