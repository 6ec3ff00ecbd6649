#pragma once
// Sample-accurate parameter changes of one block: one queue of points per parameter.
#include "platform/vst3/FUnknown.h"

namespace vst3 {

class IParamValueQueue : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = MakeUid(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);

    virtual ParamID getParameterId() = 0;
    virtual int32 getPointCount() = 0;
    virtual tresult getPoint(int32 index, int32& sampleOffset, ParamValue& value) = 0;
    virtual tresult addPoint(int32 sampleOffset, ParamValue value, int32& index) = 0;

protected:
    ~IParamValueQueue() = default;
};

// The queues belong to the changes object and live as long as it; callers take no
// reference on them.
class IParameterChanges : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = MakeUid(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);

    virtual int32 getParameterCount() = 0;
    virtual IParamValueQueue* getParameterData(int32 index) = 0;
    virtual IParamValueQueue* addParameterData(const ParamID& id, int32& index) = 0;

protected:
    ~IParameterChanges() = default;
};

} // namespace vst3
