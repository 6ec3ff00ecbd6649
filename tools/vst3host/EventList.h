#pragma once
// One block's events, either direction: the host fills the input list before process
// and reads the output list after it.
#include "platform/vst3/ComObject.h"
#include "platform/vst3/IEventList.h"

#include <vector>

class EventList : public vst3::ComObject<vst3::IEventList> {
public:
    vst3::int32 getEventCount() override;
    vst3::tresult getEvent(vst3::int32 index, vst3::Event& e) override;
    vst3::tresult addEvent(vst3::Event& e) override;

    void Clear() { m_events.clear(); }
    const std::vector<vst3::Event>& Events() const { return m_events; }

private:
    std::vector<vst3::Event> m_events;
};
