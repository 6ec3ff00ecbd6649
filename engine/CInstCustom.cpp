/*
 * Builds a module around its own ModuleContents and joins components inside it with links.
 */
#include "engine/CInstCustom.h"

#include "engine/CConnectorIn.h"
#include "engine/CConnectorOut.h"
#include "engine/CLink.h"
#include "engine/ModuleContents.h"

namespace {

// Type ids of module-based component types that load as plain modules.
int ModuleTypeId(int typeId)
{
    return (typeId == 542 || typeId == 543) ? 1 : typeId;
}

} // namespace

CInstCustom::CInstCustom(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(ModuleTypeId(typeId), synth, parent, x, y),
      m_pSynth(synth),
      m_pContents(new ModuleContents(this))
{
}

CInstCustom::~CInstCustom()
{
    delete m_pContents;
}

CLink* CInstCustom::AddLink(CInst* source, int output, CInst* target, int input)
{
    if (!source || !target)
        return nullptr;
    CConnectorOut* start = source->GetOutputConnector(int16_t(output));
    CConnectorIn* end = target->GetInputConnector(int16_t(input));
    if (!start || !end)
        return nullptr;
    // Created only after both connectors are found, so a bad index leaves nothing to undo. The
    // link is registered with both connectors before the contents list it.
    CLink* link = new CLink(this);
    link->SetStart(start);
    link->SetEnd(end);
    m_pContents->AddLink(link);
    return link;
}
