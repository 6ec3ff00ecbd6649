#include "components/system/info/CInstHDSerial.h"

#include "base/StringUtils.h"

#include <sys/statvfs.h>

CString RootVolumeSerialText()
{
    struct statvfs info {};
    if (statvfs("/", &info) != 0)
        return CString();
    const auto serial = uint32_t(info.f_fsid & 0xFFFFFFFFu);
    return serial == 0 ? CString() : FormatString("%X", unsigned(serial));
}

CString CInstHDSerial::ComputeText()
{
    return RootVolumeSerialText();
}
