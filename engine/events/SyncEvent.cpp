/*
 * Releases the proxy reference, which an event never posted lacks, and copies spatial records.
 */
#include "engine/events/SyncEvent.h"

#include "engine/events/CSyncInst.h"

SyncEvent::~SyncEvent()
{
    if (m_proxy)
        m_proxy->Release();
}

SyncEventSpatial::SyncEventSpatial(const SyncSpatialRecord* record, int32_t code) : SyncEvent(code)
{
    if (record)
        m_record = *record;
}
