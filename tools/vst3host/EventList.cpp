/*
 * Events are kept in arrival order and handed out as copies by index.
 */
#include "tools/vst3host/EventList.h"

#include <new>

using namespace vst3;

int32 EventList::getEventCount()
{
    return int32(m_events.size());
}

tresult EventList::getEvent(int32 index, Event& e)
{
    if (index < 0 || size_t(index) >= m_events.size())
        return kInvalidArgument;
    e = m_events[size_t(index)];
    return kResultOk;
}

tresult EventList::addEvent(Event& e)
{
    // A failed allocation becomes a result code, so that no exception crosses into the plug-in.
    try {
        m_events.push_back(e);
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
    return kResultOk;
}
