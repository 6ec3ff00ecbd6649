#include "components/system/info/CInstGenerateGuid.h"

#include "base/StringUtils.h"
#include "components/shared/samples/WaveData.h"
#include "platform/mfc/CArchive.h"

#include <cerrno>
#include <cstring>
#include <sys/random.h>

std::optional<GUID> RandomGuid()
{
    uint8_t bytes[sizeof(GUID)];
    size_t filled = 0;
    while (filled < sizeof bytes) {
        const ssize_t got = getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::nullopt;
        filled += size_t(got);
    }
    GUID guid;
    std::memcpy(&guid, bytes, sizeof guid);
    guid.Data3 = uint16_t((guid.Data3 & 0x0FFF) | 0x4000);
    guid.Data4[0] = uint8_t((guid.Data4[0] & 0x3F) | 0x80);
    return guid;
}

CInstGenerateGuid::CInstGenerateGuid(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    if (const std::optional<GUID> guid = RandomGuid())
        m_text = GuidToString(*guid);
}

void CInstGenerateGuid::L2R_TriggerId(CallId id, int16_t)
{
    // A generator that cannot answer keeps the previous text rather than handing out a
    // GUID that is not unique.
    if (const std::optional<GUID> guid = RandomGuid())
        m_text = GuidToString(*guid);
    FireOutput(*this, 0, id);
}

CString CInstGenerateGuid::R2L_GetString(CallId, int16_t output)
{
    return output == 0 ? m_text : CString();
}

void CInstGenerateGuid::LoadBin(CArchive& ar, int16_t)
{
    ar >> m_text;
}

void CInstGenerateGuid::SaveBin(CArchive& ar)
{
    ar << m_text;
}
