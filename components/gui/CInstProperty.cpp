/*
 * Reads and writes a component's properties switch and its optional relink record, which follows
 * two flag bytes only when the second is non-zero.
 */
#include "components/gui/CInstProperty.h"

CInstProperty::~CInstProperty() = default;

void CInstProperty::LoadBin(CArchive& ar, int16_t fileVersion)
{
    BYTE on = 0;
    BYTE hasRelink = 0;
    ar >> on >> hasRelink;
    // Loading into a local keeps the old members untouched if the archive throws midway.
    std::unique_ptr<CPropertiesRelink> relink;
    if (hasRelink) {
        relink = std::make_unique<CPropertiesRelink>(this, nullptr, uint8_t(0));
        relink->Load(ar, fileVersion);
    }
    m_propertiesOn = on != 0;
    m_relink = std::move(relink);
    if (m_relink)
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
