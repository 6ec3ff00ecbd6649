/*
 * Runs the wireless follow-up of component edits: it finds the inputs that wireless outputs feed
 * and triggers them, or has wireless components look up their partners again. It keeps no state
 * between calls.
 */
#include "editor/actions/WirelessSteps.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/CLink.h"

void ReannounceFedWirelessInputs(const CInstHandle& module, const std::vector<CInstHandle>& handles)
{
    if (!module.IsModule())
        return;
    std::vector<CInst*> fed;
    CInstHandle::CollectFedWirelessInputs(module, handles, fed);
    TriggerWirelessInputs(module, fed);
}

void TriggerWirelessInputs(const CInstHandle& module, const std::vector<CInst*>& inputs)
{
    if (inputs.empty() || module.IsEmpty())
        return;
    // Drawn once, before the loop, so that the triggers of all the inputs count as one call.
    const CallId id = module.Get()->NextTriggerId();
    for (CInst* input : inputs)
        if (input->GetOutputCount() > 0)
            input->GetOutputConnector(0)->L2R_TriggerId(id);
}

void RelinkComponentWireless(const CInstHandle& component)
{
    component.RelinkModuleWireless();
    component.RelinkWireless();
}

void RelinkBoundaryWireless(const std::vector<CInstHandle>& handles)
{
    for (const CLink* link : CInstHandle::CollectBoundaryLinks(handles, false)) {
        CInstHandle start, end;
        CInstHandle::GetLinkEnds(link, start, end);
        // A link between two wireless components relinks both ends.
        for (const CInstHandle& h : {start, end})
            if (h.IsWireless())
                h.RelinkWireless();
    }
}
