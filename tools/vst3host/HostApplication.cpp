/*
 * Gives the plug-in the host's name and declines every request for an object.
 */
#include "tools/vst3host/HostApplication.h"

#include "platform/vst3/Vst3Strings.h"

using namespace vst3;

tresult HostApplication::getName(String128 name)
{
    if (!name)
        return kInvalidArgument;
    CopyText(name, 128, m_name);
    return kResultOk;
}

tresult HostApplication::createInstance(TUID /*cid*/, TUID /*interfaceId*/, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    // obj is null by now, so a caller ignoring the result holds no stale pointer.
    return kResultFalse;
}
