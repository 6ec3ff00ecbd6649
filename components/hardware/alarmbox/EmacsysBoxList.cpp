#include "components/hardware/alarmbox/EmacsysBoxList.h"

#include <algorithm>

EmacsysBoxList& EmacsysBoxList::Get()
{
    static EmacsysBoxList list;
    return list;
}

int EmacsysBoxList::Register(const std::shared_ptr<CEmacsysDevice>& box)
{
    std::lock_guard lock(m_mutex);
    for (const Entry& entry : m_boxes)
        if (entry.box == box)
            return entry.number;
    int number = 1;
    while (std::any_of(m_boxes.begin(), m_boxes.end(), [&](const Entry& entry) { return entry.number == number; }))
        ++number;
    m_boxes.push_back({number, box});
    return number;
}

void EmacsysBoxList::Leave(const CEmacsysDevice* box)
{
    std::vector<Entry> leaving; // released outside the mutex
    std::lock_guard lock(m_mutex);
    for (auto it = m_boxes.begin(); it != m_boxes.end();) {
        if (it->box.get() == box) {
            leaving.push_back(std::move(*it));
            it = m_boxes.erase(it);
        } else {
            ++it;
        }
    }
}

std::shared_ptr<CEmacsysDevice> EmacsysBoxList::Find(int number) const
{
    std::lock_guard lock(m_mutex);
    for (const Entry& entry : m_boxes)
        if (entry.number == number)
            return entry.box;
    return nullptr;
}

size_t EmacsysBoxList::Count() const
{
    std::lock_guard lock(m_mutex);
    return m_boxes.size();
}
