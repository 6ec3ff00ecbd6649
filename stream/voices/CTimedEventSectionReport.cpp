#include "stream/voices/CTimedEventSectionReport.h"

#include "engine/protocol/services/EngineServices.h"
#include "stream/voices/CInstStreamPolyToMonoBase.h"

// Stamped with the engine's event time: the window path runs it at its next tick.
CTimedEventSectionReport::CTimedEventSectionReport(CInstStreamPolyToMonoBase* endPoint)
    : CTimedEventBase(endPoint, endPoint && endPoint->Engine() ? endPoint->Engine()->GetEventTime() : 0.0)
{
}

void CTimedEventSectionReport::Execute()
{
    if (auto* endPoint = dynamic_cast<CInstStreamPolyToMonoBase*>(GetTarget()))
        endPoint->ReportSectionOverflow();
}
