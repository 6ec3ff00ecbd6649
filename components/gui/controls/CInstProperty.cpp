#include "components/gui/controls/CInstProperty.h"

CInstProperty::~CInstProperty() = default;

void CInstProperty::LoadBin(CArchive& ar, int16_t fileVersion)
{
    AdoptProperties(ReadProperties(ar, fileVersion), true);
}

CInstProperty::StoredProperties CInstProperty::ReadProperties(CArchive& ar, int16_t fileVersion)
{
    BYTE on = 0;
    BYTE hasRelink = 0;
    ar >> on >> hasRelink;
    StoredProperties stored;
    stored.on = on != 0;
    if (hasRelink) {
        stored.relink = MakeRelink();
        stored.relink->Load(ar, fileVersion);
    }
    return stored;
}

std::unique_ptr<CPropertiesRelink> CInstProperty::MakeRelink()
{
    return std::make_unique<CPropertiesRelink>(this, nullptr, uint8_t(0));
}

void CInstProperty::AdoptProperties(StoredProperties stored, bool registerRelink)
{
    m_propertiesOn = stored.on;
    m_relink = std::move(stored.relink);
    if (m_relink && registerRelink)
        RegisterForActivation();
}

void CInstProperty::SaveBin(CArchive& ar)
{
    ar << BYTE(m_propertiesOn ? 1 : 0) << BYTE(m_relink ? 1 : 0);
    if (!m_relink)
        return;
    if (m_relink->GetModule())
        m_relink->SaveLayoutAndRelink();
    m_relink->Save(ar);
}
