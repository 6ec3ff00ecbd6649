#pragma once
// The context the host hands to a plug-in's initialize. It makes no objects for the
// plug-in: single-object plug-ins need none.
#include "platform/vst3/ComObject.h"
#include "platform/vst3/IHostApplication.h"

#include <string>
#include <utility>

class HostApplication : public vst3::ComObject<vst3::IHostApplication> {
public:
    explicit HostApplication(std::u16string name = u"Corvane test host") : m_name(std::move(name))
    {
    }

    vst3::tresult getName(vst3::String128 name) override;
    vst3::tresult createInstance(vst3::TUID cid, vst3::TUID interfaceId, void** obj) override;

private:
    std::u16string m_name;
};
