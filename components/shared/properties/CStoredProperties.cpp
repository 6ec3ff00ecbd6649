/*
 * Runs the life of a control's properties module, from loading it out of a resource to deleting
 * it, while the relink that carries its layout stays. CreateModule and DeleteModule change the
 * held module under the engine lock, and SendValue relies on the relink to take that lock. Read
 * and Adopt are split so that a record can be read completely before it replaces the flag and
 * relink in use.
 */
#include "components/shared/properties/CStoredProperties.h"

#include "catalogue/types/ConnectorType.h"
#include "engine/modules/CInstCustom.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/protocol/services/ParentModule.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "engine/wireless/WirelessSearch.h"

#include <exception>

namespace {

constexpr int kPropertiesModuleTypeId = 1;

} // namespace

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
    // With a module held, the panels may have changed since the last capture. Without one, the
    // stored capture is written as it stands.
    if (m_relink->GetModule())
        m_relink->SaveLayoutAndRelink();
    m_relink->Save(ar);
}

CInstCustom* CStoredProperties::GetModule() const
{
    return m_relink ? m_relink->GetModule() : nullptr;
}

void CStoredProperties::CreateModule(uint16_t resourceId)
{
    if (!m_on || GetModule())
        return;
    // An existing relink is reused, so a layout read from a file or left by an earlier module
    // reaches the new one.
    if (!m_relink)
        m_relink = MakeRelink();
    // Filled before the lock is taken: nothing reaches the module until the relink holds it.
    auto module = std::make_unique<CInstCustom>(kPropertiesModuleTypeId, m_owner->GetSynth(), nullptr, 0, 0);
    try {
        module->LoadFromModuleResource(resourceId);
    } catch (const std::exception&) {
        return; // the archive's errors too: a damaged body shows nothing and keeps the capture
    }
    {
        const EngineLockScope lock;
        // From here the relink owns the module, and binds it and restores its layout before the
        // lock is let go.
        m_relink->SetModule(module.release());
    }
    RelinkPropertiesOuts();
}

void CStoredProperties::DeleteModule()
{
    if (!m_relink || m_relink->GetKeepModule() || !m_relink->GetModule())
        return;
    const EngineLockScope lock;
    // Takes ownership first, because SetModule(nullptr) still reads the layout from the module and
    // then forgets it without deleting. The reset runs while the lock is held.
    std::unique_ptr<CInstCustom> module(m_relink->GetModule());
    m_relink->SetModule(nullptr);
    module.reset();
}

void CStoredProperties::SendValue()
{
    if (m_relink)
        m_relink->TriggerModule(m_owner->NextTriggerId(), 0);
}

void CStoredProperties::KeepModule()
{
    if (m_relink)
        m_relink->SetKeepModule(true);
}

void CStoredProperties::RelinkPropertiesOuts()
{
    IParentModule* parent = ParentModuleOf(m_owner->GetParent());
    // The engine is tested before the search, so an owner without one changes no links.
    if (!m_owner->Engine() || !GetModule() || !parent)
        return;
    std::vector<CInstWirelessOut*> outputs;
    FindMatchingWirelessOuts(parent, nullptr, ctView, CString("Properties"), outputs);
    for (CInstWirelessOut* output : outputs)
        output->Relink();
}

void CStoredProperties::OwnerRemoved()
{
    RelinkPropertiesOuts();
    if (GetModule())
        m_owner->UnregisterForActivation();
}

void CStoredProperties::OwnerReinserted()
{
    RelinkPropertiesOuts();
    if (GetModule())
        m_owner->RegisterForActivation();
}
