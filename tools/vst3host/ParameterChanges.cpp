/*
 * Holds one block's automation points in a way that lets a render loop reuse its memory. m_used
 * counts the queues that belong to the current block, while m_queues may hold more, left from
 * earlier blocks. Indexes are checked against m_used, so the leftovers stay out of reach until
 * addParameterData claims them again.
 */
#include "tools/vst3host/ParameterChanges.h"

#include <new>

using namespace vst3;

tresult ParamValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
    if (index < 0 || size_t(index) >= m_points.size())
        return kInvalidArgument;
    sampleOffset = m_points[size_t(index)].first;
    value = m_points[size_t(index)].second;
    return kResultOk;
}

tresult ParamValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
    try {
        // Points keep the order of the calls; nothing sorts them by offset.
        m_points.emplace_back(sampleOffset, value);
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
    index = int32(m_points.size() - 1);
    return kResultOk;
}

void ParamValueQueue::Reset(ParamID id)
{
    m_id = id;
    m_points.clear();
}

IParamValueQueue* ParameterChanges::getParameterData(int32 index)
{
    if (index < 0 || size_t(index) >= m_used)
        return nullptr;
    return m_queues[size_t(index)].get();
}

IParamValueQueue* ParameterChanges::addParameterData(const ParamID& id, int32& index)
{
    for (size_t i = 0; i < m_used; ++i) {
        if (m_queues[i]->getParameterId() == id) {
            index = int32(i);
            return m_queues[i].get();
        }
    }
    try {
        // A leftover queue still has an earlier block's id and points, so Reset must run before it
        // is handed out. m_used rises only after this succeeds, so a failed allocation leaves the
        // block as it was.
        if (m_used == m_queues.size())
            m_queues.push_back(ComPtr<ParamValueQueue>::Adopt(new ParamValueQueue(id)));
        else
            m_queues[m_used]->Reset(id);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    index = int32(m_used);
    return m_queues[m_used++].get();
}
