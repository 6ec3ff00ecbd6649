#include "engine/events/CSyncInst.h"

#include "engine/events/SyncEvent.h"
#include "engine/events/SyncEventQueue.h"

SyncOwnerProxy* SyncOwnerProxy::AddRef()
{
    m_references.fetch_add(1, std::memory_order_relaxed);
    return this;
}

void SyncOwnerProxy::Release()
{
    if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

CSyncInst::CSyncInst(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y), m_proxy(new SyncOwnerProxy(this))
{
    // The queue and its drain start with the first component that can receive values,
    // on the thread that builds components.
    SyncEventQueue::Get();
}

CSyncInst::~CSyncInst()
{
    m_proxy->ClearOwner();
    m_proxy->Release();
}

void CSyncInst::PostSyncEvent(SyncEvent* event)
{
    if (!event)
        return;
    event->SetProxy(m_proxy->AddRef());
    SyncEventQueue::Get().Post(event);
}
