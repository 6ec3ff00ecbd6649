#include "components/shared/properties/CStoredProperties.h"

#include "engine/protocol/CInst.h"

CStoredProperties::~CStoredProperties() = default;

CStoredProperties::Record CStoredProperties::Read(CArchive& ar, int16_t fileVersion) const
{
    BYTE on = 0;
    BYTE hasRelink = 0;
    ar >> on >> hasRelink;
    Record record;
    record.on = on != 0;
    if (hasRelink) {
        record.relink = MakeRelink();
        record.relink->Load(ar, fileVersion);
    }
    return record;
}

std::unique_ptr<CPropertiesRelink> CStoredProperties::MakeRelink() const
{
    return std::make_unique<CPropertiesRelink>(m_owner, nullptr, uint8_t(0));
}

void CStoredProperties::Adopt(Record record, bool registerRelink)
{
    m_on = record.on;
    m_relink = std::move(record.relink);
    if (m_relink && registerRelink)
        m_owner->RegisterForActivation();
}

void CStoredProperties::Save(CArchive& ar)
{
    ar << BYTE(m_on ? 1 : 0) << BYTE(m_relink ? 1 : 0);
    if (!m_relink)
        return;
    if (m_relink->GetModule())
        m_relink->SaveLayoutAndRelink();
    m_relink->Save(ar);
}
