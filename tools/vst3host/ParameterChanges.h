#pragma once
// One block's parameter changes: a queue of (sample offset, normalized value) points per
// parameter. Queues are kept from block to block and only emptied.
#include "platform/vst3/ComObject.h"
#include "platform/vst3/ComPtr.h"
#include "platform/vst3/IParameterChanges.h"

#include <utility>
#include <vector>

class ParamValueQueue : public vst3::ComObject<vst3::IParamValueQueue> {
public:
    explicit ParamValueQueue(vst3::ParamID id) : m_id(id) {}

    vst3::ParamID getParameterId() override { return m_id; }
    vst3::int32 getPointCount() override { return vst3::int32(m_points.size()); }
    vst3::tresult getPoint(vst3::int32 index, vst3::int32& sampleOffset,
                           vst3::ParamValue& value) override;
    vst3::tresult addPoint(vst3::int32 sampleOffset, vst3::ParamValue value,
                           vst3::int32& index) override;

    void Reset(vst3::ParamID id);

private:
    vst3::ParamID m_id;
    std::vector<std::pair<vst3::int32, vst3::ParamValue>> m_points;
};

class ParameterChanges : public vst3::ComObject<vst3::IParameterChanges> {
public:
    vst3::int32 getParameterCount() override { return vst3::int32(m_used); }
    vst3::IParamValueQueue* getParameterData(vst3::int32 index) override;
    // The queue of id, added when the block has none yet.
    vst3::IParamValueQueue* addParameterData(const vst3::ParamID& id, vst3::int32& index) override;

    void Clear() { m_used = 0; }

private:
    std::vector<vst3::ComPtr<ParamValueQueue>> m_queues;
    size_t m_used = 0;
};
