#include "components/gui/controls/DeferredComponentRedraw.h"

#include "engine/events/DeferredRedraw.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/synth/CEngineRegistry.h"

DeferredComponentRedraw::~DeferredComponentRedraw()
{
    Cancel();
}

void DeferredComponentRedraw::Request()
{
    IEngineServices* engine = m_component->Engine();
    if (!engine)
        return;
    CEngineRegistry* registry = engine->GetLibraryRegistry();
    if (!IsRedrawDeferred() || !registry) {
        engine->InvalidateComponent(m_component);
        return;
    }
    if (!m_queued.exchange(true))
        registry->QueueUiRequest(this);
}

bool DeferredComponentRedraw::Run()
{
    m_queued = false;
    IEngineServices* engine = m_component->Engine();
    if (engine && m_component->IsInViewedModule())
        engine->InvalidateComponent(m_component);
    return true;
}

void DeferredComponentRedraw::Cancel()
{
    IEngineServices* engine = m_component->Engine();
    CEngineRegistry* registry = engine ? engine->GetLibraryRegistry() : nullptr;
    if (registry && m_queued.exchange(false))
        registry->CancelUiRequest(this);
}
