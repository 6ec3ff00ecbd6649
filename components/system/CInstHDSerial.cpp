#include "components/system/CInstHDSerial.h"

#include "base/StringUtils.h"
#include "components/system/WaveData.h"

#include <sys/statvfs.h>

CString RootVolumeSerialText()
{
    struct statvfs info {};
    if (statvfs("/", &info) != 0)
        return CString();
    const auto serial = uint32_t(info.f_fsid & 0xFFFFFFFFu);
    return serial == 0 ? CString() : FormatString("%X", unsigned(serial));
}

CInstHDSerial::CInstHDSerial(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
}

void CInstHDSerial::L2R_TriggerId(CallId id, int16_t)
{
    RenewCallId(&id);
    m_text = RootVolumeSerialText();
    FireOutput(*this, 0, id);
}

CString CInstHDSerial::R2L_GetString(CallId, int16_t)
{
    return m_text;
}
