#pragma once
// The host's own context, handed to a plug-in's initialize: its name, and objects it makes
// for the plug-in (messages, attribute lists).
#include "platform/vst3/FUnknown.h"

namespace vst3 {

class IHostApplication : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = MakeUid(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);

    virtual tresult getName(String128 name) = 0;
    virtual tresult createInstance(TUID cid, TUID interfaceId, void** obj) = 0;

protected:
    ~IHostApplication() = default;
};

} // namespace vst3
