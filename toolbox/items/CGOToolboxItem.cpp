#include "toolbox/items/CGOToolboxItem.h"

#include "engine/protocol/CInst.h"
#include "engine/protocol/ITypeRecord.h"
#include "toolbox/items/ToolboxCatalogue.h"
#include "toolbox/modules/CModule.h"

namespace {

constexpr int kRubyComponentType = 1110;
constexpr DWORD kExperimentalFlag = 0x20;

} // namespace

CGOToolboxItem::CGOToolboxItem(const IToolboxCatalogue& catalogue, std::unique_ptr<CModule> entry)
    : m_catalogue(catalogue), m_entry(std::move(entry))
{
}

CGOToolboxItem::CGOToolboxItem(const IToolboxCatalogue& catalogue, CInst* component)
    : m_catalogue(catalogue), m_component(component)
{
}

CGOToolboxItem::~CGOToolboxItem()
{
    if (!m_component)
        return;
    // The Ruby component lets go of its interpreter objects before it goes.
    if (m_component->GetTypeId() == kRubyComponentType)
        m_component->ClearConnectorsAndCleanup();
    delete m_component;
}

CString CGOToolboxItem::GetName() const
{
    if (m_entry)
        return m_entry->GetName();
    return m_component ? m_component->GetTypeName() : CString();
}

CString CGOToolboxItem::GetSecondName() const
{
    if (m_entry)
        return m_entry->GetName();
    if (!m_component)
        return CString();
    const int typeId = m_component->GetTypeId();
    return m_catalogue.HasEntry(typeId) ? m_catalogue.GetName(typeId) : m_component->GetTypeName();
}

CString CGOToolboxItem::GetHelpText() const
{
    return m_entry ? m_entry->GetHelpText() : CString();
}

CString CGOToolboxItem::GetTypeDescription() const
{
    return m_component ? m_component->GetTypeDescription() : CString();
}

int CGOToolboxItem::GetComponentTypeId() const
{
    return m_component ? m_component->GetTypeId() : 0;
}

std::vector<CString> CGOToolboxItem::GetTags() const
{
    if (m_entry)
        return m_entry->GetTags();
    return m_component ? m_catalogue.GetTags(m_component->GetTypeId()) : std::vector<CString>();
}

bool CGOToolboxItem::HasTag(const CString& tag) const
{
    if (m_entry)
        return m_entry->HasTag(tag);
    return m_component && m_catalogue.HasTag(m_component->GetTypeId(), tag);
}

void CGOToolboxItem::AddTags(const std::vector<CString>& tags)
{
    if (!m_entry)
        return;
    for (const CString& tag : tags)
        m_entry->AddTag(tag);
}

bool CGOToolboxItem::HasConnectorType(int type) const
{
    if (m_entry)
        return m_entry->HasConnectorType(type);
    return m_component && m_component->TypeHasConnectorType(type);
}

int CGOToolboxItem::GetKindBit() const
{
    if (!m_entry)
        return kComponentKind;
    return m_entry->HasFrontPanel() ? kFrontPanelModuleKind : kModuleKind;
}

bool CGOToolboxItem::IsSystemModule() const
{
    return m_entry && m_entry->IsSystemModule();
}

bool CGOToolboxItem::HasFrontPanel() const
{
    return m_entry && m_entry->HasFrontPanel();
}

bool CGOToolboxItem::IsHostVariantHidden() const
{
    return m_entry && m_entry->IsHostVariantHidden();
}

bool CGOToolboxItem::IsHostVariantOnly() const
{
    return m_entry && m_entry->IsHostVariantOnly();
}

bool CGOToolboxItem::IsBeta() const
{
    if (!m_component)
        return false;
    const ITypeRecord* record = GetTypeRecord(m_component->GetTypeId());
    return record && (record->GetFlags() & kExperimentalFlag);
}
