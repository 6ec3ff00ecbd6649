// The module's side of its prefab panels: switching them, the queries of the editor and
// the blocks of the module body.
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/modules/CInstModulePrefab.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "engine/protocol/services/EngineServices.h"

namespace {

// Added to the wireless input's order key when a block is read while the engine is not loading.
constexpr int kOrderKeyOnPaste = 10000;

// Looks for a panel of the asked kind in the module's GUI list. The prefab's own panel can stand
// in that list too and must not count, or a prefab would block itself; a null prefabGui leaves
// nothing out.
bool HoldsUserPanel(const CInstCustom& module, bool properties, const CInstModuleGui* prefabGui)
{
    for (CInstModuleGui* gui : module.GetGuiList()) {
        if (gui != prefabGui && gui->IsPropertiesGui() == properties)
            return true;
    }
    return false;
}

// The first call creates and builds the prefab already on; later calls switch the same object on
// again, so its settings survive. The flag has to fit the prefab type, because it alone decides
// which kind of user panel blocks the switch.
template <class Prefab> void SwitchOn(CInstCustom* module, std::unique_ptr<Prefab>& prefab, bool properties)
{
    if (HoldsUserPanel(*module, properties, prefab ? prefab->GetGui() : nullptr))
        return;
    if (!prefab) {
        prefab = std::make_unique<Prefab>();
        prefab->Build(module, true);
    } else {
        prefab->SetOn(true);
    }
}

} // namespace

void CInstCustom::ShowGuiPrefab()
{
    SwitchOn(this, m_guiPrefab, false);
}

void CInstCustom::ShowPropertiesPrefab()
{
    SwitchOn(this, m_propertiesPrefab, true);
}

void CInstCustom::HideGuiPrefab()
{
    if (!m_guiPrefab)
        return;
    // The object is kept for the next switch on. If it had given way to a user panel, this call
    // also clears that mark.
    m_guiPrefab->SetOn(false);
    UpdatePanelLayout();
}

void CInstCustom::HidePropertiesPrefab()
{
    if (!m_propertiesPrefab)
        return;
    m_propertiesPrefab->SetOn(false);
    UpdatePanelLayout();
}

bool CInstCustom::IsGuiPrefabOn() const
{
    return m_guiPrefab && m_guiPrefab->IsOn();
}

bool CInstCustom::IsPropertiesPrefabOn() const
{
    return m_propertiesPrefab && m_propertiesPrefab->IsOn();
}

CInstModuleGui* CInstCustom::GetGuiPrefabGui() const
{
    // Answers the panel even while the prefab is off; GetPrefabPart is the query that also checks
    // the state.
    return m_guiPrefab ? m_guiPrefab->GetGui() : nullptr;
}

CInstWirelessIn* CInstCustom::GetGuiPrefabWirelessIn() const
{
    return m_guiPrefab ? m_guiPrefab->GetWirelessIn() : nullptr;
}

CInstWirelessOut* CInstCustom::GetGuiPrefabWirelessOut() const
{
    return m_guiPrefab ? m_guiPrefab->GetWirelessOut() : nullptr;
}

CInstModuleGui* CInstCustom::GetPropertiesPrefabGui() const
{
    return m_propertiesPrefab ? m_propertiesPrefab->GetGui() : nullptr;
}

CInstWirelessOut* CInstCustom::GetPropertiesPrefabWirelessOut() const
{
    return m_propertiesPrefab ? m_propertiesPrefab->GetWirelessOut() : nullptr;
}

CInst* CInstCustom::GetPrefabPart(ModulePrefabPart part) const
{
    // Each part is answered only while its prefab is on, so a prefab that is built but switched
    // off gives null.
    switch (part) {
    case ModulePrefabPart::guiPrefabGui:
        return IsGuiPrefabOn() ? GetGuiPrefabGui() : nullptr;
    case ModulePrefabPart::propertiesPrefabGui:
        return IsPropertiesPrefabOn() ? GetPropertiesPrefabGui() : nullptr;
    case ModulePrefabPart::guiPrefabWirelessIn:
        return IsGuiPrefabOn() ? GetGuiPrefabWirelessIn() : nullptr;
    case ModulePrefabPart::guiPrefabWirelessOut:
        return IsGuiPrefabOn() ? GetGuiPrefabWirelessOut() : nullptr;
    case ModulePrefabPart::propertiesPrefabWirelessOut:
        return IsPropertiesPrefabOn() ? GetPropertiesPrefabWirelessOut() : nullptr;
    }
    return nullptr;
}

bool CInstCustom::IsGuiPrefabGui(const CInst* component) const
{
    // The null test matters: without a prefab the getter returns null too, and a null component
    // would otherwise match it.
    return component && component == GetGuiPrefabGui();
}

bool CInstCustom::IsGuiPrefabWirelessIn(const CInst* component) const
{
    return component && component == GetGuiPrefabWirelessIn();
}

bool CInstCustom::IsGuiPrefabWirelessOut(const CInst* component) const
{
    return component && component == GetGuiPrefabWirelessOut();
}

bool CInstCustom::IsPropertiesPrefabGui(const CInst* component) const
{
    return component && component == GetPropertiesPrefabGui();
}

bool CInstCustom::IsPropertiesPrefabWirelessOut(const CInst* component) const
{
    return component && component == GetPropertiesPrefabWirelessOut();
}

bool CInstCustom::CanToggleGuiPrefab() const
{
    // Switching off is possible whenever the prefab is on; switching on needs a module without a
    // user panel of that kind. A user's front panel therefore does not block the properties
    // prefab.
    return IsGuiPrefabOn() || !HoldsUserPanel(*this, false, GetGuiPrefabGui());
}

bool CInstCustom::CanTogglePropertiesPrefab() const
{
    return IsPropertiesPrefabOn() || !HoldsUserPanel(*this, true, GetPropertiesPrefabGui());
}

void CInstCustom::LoadPrefabBlock(bool properties, CArchive& ar, int16_t fileVersion)
{
    // A stored block is read whatever panels the module holds, so the body stays in step.
    if (properties) {
        // SwitchOn would not do here: it returns early when a user panel exists, which could leave
        // no prefab to read the block into. The prefab therefore ends up on, even beside a user
        // panel.
        if (!m_propertiesPrefab) {
            m_propertiesPrefab = std::make_unique<PropertiesPrefab>();
            m_propertiesPrefab->Build(this, true);
        } else {
            m_propertiesPrefab->SetOn(true);
        }
        m_propertiesPrefab->Load(ar, fileVersion);
        return;
    }
    if (!m_guiPrefab) {
        m_guiPrefab = std::make_unique<ModuleGuiPrefab>();
        m_guiPrefab->Build(this, true);
    } else {
        m_guiPrefab->SetOn(true);
    }
    m_guiPrefab->Load(ar, fileVersion);
    IEngineServices* engine = Engine();
    // A stored key of 3 becomes 10003 here, but stays 3 while the engine is loading or when there
    // is no engine.
    if (engine && !engine->IsLoading())
        m_guiPrefab->GetWirelessIn()->AddToOrderKey(kOrderKeyOnPaste);
}

void CInstCustom::SavePrefabBlock(bool properties, CArchive& ar)
{
    if (properties) {
        // A prefab that is off writes nothing at all, not even a marker. LoadPrefabBlock reads
        // without checking, so it must be called only where a block was really written.
        if (IsPropertiesPrefabOn())
            m_propertiesPrefab->Save(ar);
    } else if (IsGuiPrefabOn()) {
        m_guiPrefab->Save(ar);
    }
}
