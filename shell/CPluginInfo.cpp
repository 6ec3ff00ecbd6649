#include "shell/CPluginInfo.h"

#include <iterator>

namespace {

// Indices 1 to 25; index 0 and any other value give "Fx".
constexpr const char* kSubCategories[] = {
    "Fx",
    "Fx|Analyzer", "Fx|Delay", "Fx|Distortion", "Fx|Dynamics", "Fx|EQ", "Fx|Filter",
    "Fx|Generator", "Fx|Instrument", "Fx|Instrument|External", "Fx|Mastering",
    "Fx|Modulation", "Fx|Network", "Fx|Pitch Shift", "Fx|Restoration", "Fx|Reverb",
    "Fx|Spatial", "Fx|Surround", "Fx|Tools",
    "Instrument", "Instrument|Drum", "Instrument|External", "Instrument|Piano",
    "Instrument|Sampler", "Instrument|Synth", "Instrument|Synth|Sampler",
};

} // namespace

void CPluginInfo::Load(CArchive& ar)
{
    BYTE type = 0, resizable = 0, secondFlag = 0;
    ar >> type;
    m_typeIndex = type;
    ar >> m_name >> m_vendor >> m_email >> m_url;
    ar >> m_version;
    if (ar.Read(m_classId, sizeof m_classId) != sizeof m_classId)
        throw CArchiveException(CArchiveException::endOfFile);
    ar >> resizable >> secondFlag;
    m_resizable = resizable != 0;
    m_secondFlag = secondFlag != 0;
    ar >> m_zoom >> m_triggerLimitMode;
}

void CPluginInfo::Save(CArchive& ar) const
{
    ar << BYTE(m_typeIndex & 0xFF);
    ar << m_name << m_vendor << m_email << m_url;
    ar << m_version;
    ar.Write(m_classId, sizeof m_classId);
    ar << BYTE(m_resizable ? 1 : 0) << BYTE(m_secondFlag ? 1 : 0);
    ar << m_zoom << m_triggerLimitMode;
}

const char* GetPluginSubCategories(int typeIndex)
{
    if (typeIndex < 0 || typeIndex >= int(std::size(kSubCategories)))
        return kSubCategories[0];
    return kSubCategories[typeIndex];
}
