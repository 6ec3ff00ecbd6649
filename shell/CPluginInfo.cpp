#include "shell/CPluginInfo.h"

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
