/*
 * Shared steps by which output components rebuild their audio code and publish its listing on
 * output 0. ReLink compiles and initialises under the engine lock, then sends a trigger, and
 * Listing supplies the text.
 */
#include "devices/DeviceOutputEndPoint.h"

#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/EngineServices.h"
#include "engine/sound/IAudioOutputProcessing.h"
#include "engine/synth/EngineLock.h"

namespace device_output {

void SendListingTrigger(CInst& component, CallId id)
{
    if (component.GetOutputCount() > 0)
        component.GetOutput(0)->L2R_TriggerId(id);
}

void ReLink(CInst& component, IAudioOutputProcessing& output, bool selected, CallId id, CallId* last)
{
    IEngineServices* engine = component.Engine();
    // CheckNewCallId stands last: a call refused for another reason never reaches it, so its id is
    // not recorded as handled.
    if (!engine || !selected || engine->IsCompileSuspended() || !CInst::CheckNewCallId(id, last))
        return;
    {
        EngineLockScope lock;
        output.Compile(id);
        output.RunInitCode();
    }
    // Code that did not fit is reported only now, with the engine lock released.
    output.ReportCodeOverflow();
    SendListingTrigger(component, engine->GetCallId());
}

void AnnounceMonoInputs(CInst& component, CallId id, CallId* last)
{
    if (!CInst::CheckNewCallId(id, last))
        return;
    // Each input is told under an id requested for it; the id passed in serves only the repeat
    // check.
    for (int16_t i = 0; i < component.GetInputCount(); ++i)
        component.GetInputConnector(i)->R2L_SetInOutType(component.NextTriggerId(), ctMono);
}

CString Listing(CInst& component, IAudioOutputProcessing& output, bool selected, CallId id)
{
    if (IEngineServices* engine = component.Engine()) {
        const CString report = engine->GetCrashReport();
        if (!report.IsEmpty())
            return report;
    }
    if (!selected)
        return "No audio code compiled";
    return output.GetCodeListing(id, kListingLines);
}

} // namespace device_output
