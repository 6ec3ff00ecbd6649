/*
 * Keeps two ready-made component chains for a module and takes them out of the engine or puts them
 * back without rebuilding them. Build comes first: until it has a module, switching, loading and
 * saving do nothing. From then on the same components and links live until the destructor, whether
 * on or off; SetOn and Drop both go through Remove to switch off. Load reads the parts in the
 * order Save writes them, with the file version deciding how many there are.
 */
#include "engine/modules/CInstModulePrefab.h"

#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "engine/protocol/CLink.h"
#include "engine/modules/ModuleContents.h"

namespace {

// A link of the prefab: attached to both connectors, never listed with the module's links.
CLink* MakePrefabLink(CInstCustom* module, CInst* from, CInst* to)
{
    CConnectorOut* start = from ? from->GetOutputConnector(0) : nullptr;
    CConnectorIn* end = to ? to->GetInputConnector(0) : nullptr;
    // A missing connector gives no link. The two helpers below accept that null, so the rest of
    // the chain still works.
    if (!start || !end)
        return nullptr;
    auto* link = new CLink(module);
    link->SetStart(start);
    link->SetEnd(end);
    return link;
}

CInstModuleGui* MakePanel(CInstCustom* module, int typeId)
{
    auto* gui = new CInstModuleGui(typeId, module->GetSynth(), module, 0, 0, true);
    gui->SetMouseMovesDefault(true);
    return gui;
}

void ReattachPrefabLink(CInstCustom* module, CLink* link)
{
    if (!link)
        return;
    link->Attach();
    // Attaching is followed at once by this removal, because the module must not list the link as
    // one of its own.
    module->GetContents().RemoveLink(link);
}

void DetachPrefabLink(CLink* link, bool notify)
{
    if (link)
        link->Detach(notify);
}

} // namespace

// ---- Front-panel prefab --------------------------------------------------------------------

ModuleGuiPrefab::~ModuleGuiPrefab()
{
    // The links go first, while the connectors they are attached to still exist.
    DetachPrefabLink(m_inputLink, false);
    DetachPrefabLink(m_outputLink, false);
    delete m_gui;
    delete m_wirelessIn;
    delete m_wirelessOut;
    delete m_inputLink;
    delete m_outputLink;
}

void ModuleGuiPrefab::Build(CInstCustom* module, bool on)
{
    // A second call changes nothing, not even the on state; SetOn is the way to switch after the
    // first.
    if (!module || m_module)
        return;
    m_module = module;
    m_givenWay = false;
    m_gui = MakePanel(module, CInstModuleGui::kFrontPanelTypeId);
    m_wirelessIn = new CInstWirelessIn(CInstWirelessIn::kTypeId, module->GetSynth(), module, 0, 0);
    m_wirelessOut = new CInstWirelessOut(CInstWirelessOut::kTypeId, module->GetSynth(), module, 0, 0);
    m_inputLink = MakePrefabLink(module, m_wirelessIn, m_gui);
    m_outputLink = MakePrefabLink(module, m_gui, m_wirelessOut);
    m_wirelessOut->SetInputType(0, ctView);
    m_wirelessIn->SetOutputType(0, ctView);
    // Set last: the panel joining the module's GUI list must not find a prefab that is on.
    m_on = on;
}

void ModuleGuiPrefab::SetOn(bool on)
{
    // Asking for the state already held still clears the mark: after Drop, SetOn(false) leaves the
    // chain off but HasGivenWay turns false.
    if (on == m_on || !m_module) {
        m_givenWay = false;
        return;
    }
    if (on) {
        // Components return before links, since a link joins connectors of components that must be
        // in place.
        m_gui->OnReinsert();
        m_wirelessIn->OnReinsert();
        m_wirelessOut->OnReinsert();
        ReattachPrefabLink(m_module, m_inputLink);
        ReattachPrefabLink(m_module, m_outputLink);
    } else {
        Remove();
    }
    // Set after the components are back, for the reason given in Build: IsOn still answers false
    // while the panel rejoins.
    m_on = on;
    m_givenWay = false;
}

void ModuleGuiPrefab::Remove()
{
    // The pointers stay set, so SetOn can later reinsert the same objects with their settings.
    m_gui->OnRemove();
    m_wirelessIn->OnRemove();
    m_wirelessOut->OnRemove();
    DetachPrefabLink(m_inputLink, true);
    DetachPrefabLink(m_outputLink, true);
}

void ModuleGuiPrefab::Drop()
{
    // A chain that is already off is not marked as given way.
    if (!m_on)
        return;
    Remove();
    m_on = false;
    m_givenWay = true;
}

void ModuleGuiPrefab::Load(CArchive& ar, int16_t fileVersion)
{
    // Without Build nothing is read and the archive does not advance.
    if (!m_module)
        return;
    m_gui->LoadBin(ar, fileVersion);
    // A version 80 block, for example, holds the panel and this key; the output then keeps what
    // Build gave it.
    if (fileVersion > 60) {
        SHORT key = 0;
        ar >> key;
        m_wirelessIn->SetOrderKey(key);
    }
    if (fileVersion > 100)
        m_wirelessOut->LoadBin(ar, fileVersion);
}

void ModuleGuiPrefab::Save(CArchive& ar)
{
    if (!m_module)
        return;
    m_gui->SaveBin(ar);
    // Written as a SHORT, the width Load reads. No part depends on a version here, so the block
    // matches Load only for versions above 100.
    ar << SHORT(m_wirelessIn->GetOrderKey());
    m_wirelessOut->SaveBin(ar);
}

// ---- Properties prefab ---------------------------------------------------------------------

PropertiesPrefab::~PropertiesPrefab()
{
    DetachPrefabLink(m_link, false);
    delete m_gui;
    delete m_wirelessOut;
    delete m_link;
}

void PropertiesPrefab::Build(CInstCustom* module, bool on)
{
    if (!module || m_module)
        return;
    m_module = module;
    m_givenWay = false;
    m_gui = MakePanel(module, CInstModuleGui::kPropertiesPanelTypeId);
    m_wirelessOut = new CInstWirelessOut(CInstWirelessOut::kTypeId, module->GetSynth(), module, 0, 0);
    m_link = MakePrefabLink(module, m_gui, m_wirelessOut);
    m_wirelessOut->SetInputType(0, ctView);
    m_wirelessOut->SetName("Properties");
    m_on = on;
}

void PropertiesPrefab::SetOn(bool on)
{
    if (on == m_on || !m_module) {
        m_givenWay = false;
        return;
    }
    if (on) {
        m_gui->OnReinsert();
        m_wirelessOut->OnReinsert();
        ReattachPrefabLink(m_module, m_link);
    } else {
        Remove();
    }
    m_on = on;
    m_givenWay = false;
}

void PropertiesPrefab::Remove()
{
    m_gui->OnRemove();
    m_wirelessOut->OnRemove();
    DetachPrefabLink(m_link, true);
}

void PropertiesPrefab::Drop()
{
    if (!m_on)
        return;
    Remove();
    m_on = false;
    m_givenWay = true;
}

void PropertiesPrefab::Load(CArchive& ar, int16_t fileVersion)
{
    if (!m_module)
        return;
    m_gui->LoadBin(ar, fileVersion);
    // No order key lies between the two bodies here, so a version 80 block is the panel alone.
    if (fileVersion > 100)
        m_wirelessOut->LoadBin(ar, fileVersion);
}

void PropertiesPrefab::Save(CArchive& ar)
{
    if (!m_module)
        return;
    m_gui->SaveBin(ar);
    m_wirelessOut->SaveBin(ar);
}
