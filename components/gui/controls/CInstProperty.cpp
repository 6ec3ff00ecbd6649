/*
 * Gives a component its stored properties part by passing loading, saving, removal and the
 * handling of the properties module on to m_properties. Loading is split into ReadProperties and
 * AdoptProperties, which LoadBin runs in that order.
 */
#include "components/gui/controls/CInstProperty.h"

#include "components/gui/controls/PropertiesTab.h"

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

void CInstProperty::CreatePropertyPrefab()
{
    m_properties.CreateModule(GetPropertiesResourceId());
}

void CInstProperty::KeepPropertyModule()
{
    m_properties.KeepModule();
}

void CInstProperty::ResendPropertyValue()
{
    m_properties.SendValue();
}

void CInstProperty::DestroyPropertyPrefab()
{
    m_properties.DeleteModule();
}

void CInstProperty::SetData(CStateData* state)
{
    // The content of the state is not read here; a state that is not null only makes the value go
    // out again while the properties are on.
    if (state && IsPropertiesOn())
        m_properties.SendValue();
}

void CInstProperty::OnRemove()
{
    CInst::OnRemove();
    m_properties.OwnerRemoved();
}

void CInstProperty::OnReinsert()
{
    CInst::OnReinsert();
    m_properties.OwnerReinserted();
}

void CInstProperty::Register()
{
    m_properties.RelinkPropertiesOuts();
}

void CInstProperty::Unregister()
{
    CInst::Unregister();
    m_properties.RelinkPropertiesOuts();
}

void CInstProperty::Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags)
{
    CInst::Draw(graphics, x, y, zoom, drawFlags);
    // Drawn after the base, so that the tab lies on top of the body.
    if (IsPropertiesOn())
        DrawPropertiesTab(graphics, x + 2.2f, y + 3.75f, zoom);
}
