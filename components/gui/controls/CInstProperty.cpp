#include "components/gui/controls/CInstProperty.h"

CInstProperty::~CInstProperty() = default;

void CInstProperty::LoadBin(CArchive& ar, int16_t fileVersion)
{
    AdoptProperties(ReadProperties(ar, fileVersion), true);
}

CInstProperty::StoredProperties CInstProperty::ReadProperties(CArchive& ar, int16_t fileVersion)
{
    return m_properties.Read(ar, fileVersion);
}

std::unique_ptr<CPropertiesRelink> CInstProperty::MakeRelink()
{
    return m_properties.MakeRelink();
}

void CInstProperty::AdoptProperties(StoredProperties stored, bool registerRelink)
{
    m_properties.Adopt(std::move(stored), registerRelink);
}

void CInstProperty::SaveBin(CArchive& ar)
{
    m_properties.Save(ar);
}
