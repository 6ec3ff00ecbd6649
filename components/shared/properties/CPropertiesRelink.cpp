/*
 * Swaps the boundary components of a properties module for proxies, and moves panel layout between
 * the live module, a capture in memory and the archive. SetModule ties this together: it captures
 * and lets go the old module, binds the new one, then restores the capture onto it or takes a
 * first one from it. Capture and restore both find panels through a temporary wireless output and
 * pair them by position alone, so the search order matters to the stored data. Values are read
 * through the record in both directions, from the owner for the proxies and from the module.
 */
#include "components/shared/properties/CPropertiesRelink.h"

#include "catalogue/types/ConnectorType.h"
#include "components/shared/properties/CInstAllInProp.h"
#include "components/shared/properties/CInstAllOutProp.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/modules/ModuleContents.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "engine/wireless/WirelessSearch.h"

#include <cstddef>
#include <memory>
#include <type_traits>

namespace {

// Each constant is the first file version that carries its part. A version 56 file, for example,
// has a layout with area sizes, but no order list, no edge flags and no stored count.
constexpr int16_t kLayoutVersion = 54;
constexpr int16_t kAreaSizeVersion = 55;
constexpr int16_t kOrderVersion = 58;
constexpr int16_t kCountsVersion = 61;
constexpr int16_t kEdgeFlagsVersion = 157;
constexpr int kPanelOwnerType = 17;
// The fewest bytes a stored layout entry or order takes.
constexpr ULONGLONG kLayoutEntryBytes = 16;
constexpr ULONGLONG kOrderBytes = 2;

int ReadCount(CArchive& ar, ULONGLONG bytesEach)
{
    INT count = 0;
    ar >> count;
    // Has to come before the cast below, which would turn -1 into a huge unsigned number.
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex);
    // The callers reserve memory for this count, so it is first held against the archive. For
    // layout entries 16 bytes is the minimum: two floats and two 32-bit integers, which every
    // version with a layout stores.
    ar.CheckCountFits(ULONGLONG(count), bytesEach);
    return count;
}

PanelLayoutEntry ReadEntry(CArchive& ar, int16_t fileVersion)
{
    PanelLayoutEntry entry;
    INT width = 0;
    INT height = 0;
    ar >> entry.x >> entry.y >> width >> height;
    entry.width = width;
    entry.height = height;
    entry.hasAreaSize = fileVersion >= kAreaSizeVersion;
    if (entry.hasAreaSize)
        ar >> entry.areaWidth >> entry.areaHeight;
    entry.hasEdgeFlags = fileVersion >= kEdgeFlagsVersion;
    if (entry.hasEdgeFlags) {
        for (uint8_t& edge : entry.edges)
            ar >> edge;
        BYTE explicitArea = 0;
        ar >> explicitArea;
        // The four floats follow only when this byte is nonzero, so entries differ in length: a
        // current one takes 16 + 8 + 4 + 1 = 29 bytes, or 45 with the explicit area.
        entry.hasExplicitArea = explicitArea != 0;
        if (entry.hasExplicitArea)
            for (float& value : entry.area)
                ar >> value;
    }
    return entry;
}

const char* const kPropertiesName = "Properties";
constexpr int kEdgeCount = 4;

// Every link of `from` now starts (ends) at `to`.
void MoveLinks(CConnectorOut* from, CConnectorOut* to)
{
    // Walks a copy, so the loop stays valid even if SetStart changes the list of `from`.
    const std::vector<CLink*> links = from->GetLinks();
    for (CLink* link : links)
        link->SetStart(to);
}

void MoveLinks(CConnectorIn* from, CConnectorIn* to)
{
    const std::vector<CLink*> links = from->GetLinks();
    for (CLink* link : links)
        link->SetEnd(to);
}

// The old boundary leaves the contents without taking its port along, and is deleted.
template <class Boundary>
void DiscardBoundary(CInstCustom* module, Boundary* old)
{
    // The index is cleared before RemoveComponent runs, since the port already serves the proxy by
    // then. The branch not taken is not instantiated, so a boundary type needs only its own
    // setter.
    if constexpr (std::is_base_of_v<CInstAllIn, Boundary>)
        old->SetInIndex(-1);
    else
        old->SetOutIndex(-1);
    module->GetContents().RemoveComponent(old);
    delete old;
}

void BindInput(CInstCustom* module, int index, CPropertiesRelink* relink)
{
    CInstAllIn* old = module->GetModuleInput(index);
    CConnectorIn* port = module->GetInputConnector(int16_t(index));
    // A boundary that is already a proxy is left alone, so binding the same module twice does not
    // replace its proxies again.
    if (!old || !port || old->IsPropertyVariant())
        return;
    auto proxy = std::make_unique<CInstAllInProp>(old->GetCreationId(), module->GetSynth(), module,
                                                  int16_t(old->GetX()), int16_t(old->GetY()), relink);
    CConnectorOut* oldOut = old->GetOutput(0);
    CConnectorOut* newOut = proxy->GetOutput(0);
    if (oldOut && newOut) {
        // The type is set before the links arrive, so they move to a connector of the type they
        // had.
        newOut->SetType(oldOut->GetType());
        MoveLinks(oldOut, newOut);
    }
    proxy->SetInIndex(old->GetInIndex());
    proxy->SetFlags(old->GetFlags());
    proxy->SetLabel(old->GetLabel());
    proxy->SetName(old->GetName());
    // The same port is taken out and put back at the same index with the proxy behind it, so the
    // module keeps its connector and its input order.
    module->RemoveModuleInput(port);
    module->InsertModuleInput(index, proxy.get(), port);
    // Ownership passes to the contents here. The old boundary is deleted last, after its links,
    // settings and port have been carried over.
    module->GetContents().AddComponent(proxy.release());
    DiscardBoundary(module, old);
}

// Mirrors BindInput for the other side: an output boundary is fed from inside the module, so the
// links that end at its input are the ones to move.
void BindOutput(CInstCustom* module, int index, CPropertiesRelink* relink)
{
    CInstAllOut* old = module->GetModuleOutput(index);
    CConnectorOut* port = module->GetOutputConnector(int16_t(index));
    if (!old || !port || old->IsPropertyVariant())
        return;
    auto proxy = std::make_unique<CInstAllOutProp>(old->GetCreationId(), module->GetSynth(), module,
                                                   int16_t(old->GetX()), int16_t(old->GetY()), relink);
    CConnectorIn* oldIn = old->GetInput(0);
    CConnectorIn* newIn = proxy->GetInput(0);
    if (oldIn && newIn) {
        newIn->SetType(oldIn->GetType());
        MoveLinks(oldIn, newIn);
    }
    proxy->SetOutIndex(old->GetOutIndex());
    proxy->SetFlags(old->GetFlags());
    proxy->SetLabel(old->GetLabel());
    proxy->SetName(old->GetName());
    module->RemoveModuleOutput(port);
    module->InsertModuleOutput(index, proxy.get(), port);
    module->GetContents().AddComponent(proxy.release());
    DiscardBoundary(module, old);
}

PanelLayoutEntry CaptureEntry(CInstModuleGui* panel)
{
    // hasAreaSize and hasEdgeFlags keep their default of true, so an entry captured from a live
    // panel restores both settings.
    PanelLayoutEntry entry;
    const Gdiplus::PointF position = panel->GetViewPosition();
    entry.x = position.X;
    entry.y = position.Y;
    // The face size is kept in whole numbers, while the position and the area size keep their
    // fractions.
    entry.width = int32_t(panel->GetWidth());
    entry.height = int32_t(panel->GetHeight());
    entry.areaWidth = panel->GetPlacement().Width;
    entry.areaHeight = panel->GetPlacement().Height;
    // Place k holds flag 1 << k, so edges[2] stands for flag 4. RestoreEntry uses the same
    // mapping.
    for (int k = 0; k < kEdgeCount; ++k)
        entry.edges[k] = panel->HasEdgeFlag(1 << k) ? 1 : 0;
    if (const Gdiplus::RectF* area = panel->GetAnchorMargins()) {
        entry.hasExplicitArea = true;
        entry.area[0] = area->X;
        entry.area[1] = area->Y;
        entry.area[2] = area->Width;
        entry.area[3] = area->Height;
    }
    return entry;
}

void RestoreEntry(CInstModuleGui* panel, const PanelLayoutEntry& entry)
{
    panel->SetViewPosition(Gdiplus::PointF(entry.x, entry.y));
    panel->SetFaceSize(float(entry.width), float(entry.height));
    if (entry.hasAreaSize) {
        // Only the width and height come from the capture; the panel stays at its present
        // placement position.
        const Gdiplus::RectF& at = panel->GetPlacement();
        panel->SetPanelRectRounded(Gdiplus::RectF(at.X, at.Y, entry.areaWidth, entry.areaHeight), true);
    }
    if (entry.hasEdgeFlags) {
        for (int k = 0; k < kEdgeCount; ++k)
            panel->Anchors().Set(uint8_t(1 << k), entry.edges[k] != 0);
        // An entry without an explicit area leaves the panel's margins as they are.
        if (entry.hasExplicitArea) {
            const Gdiplus::RectF area(entry.area[0], entry.area[1], entry.area[2], entry.area[3]);
            panel->SetAnchorMargins(&area);
        }
    }
    // Runs last, so the module lays itself out once with all the restored settings in place. A
    // panel without a parent has no layout to update.
    if (CInstCustom* module = panel->GetParent())
        module->UpdatePanelLayout();
}

} // namespace

CPropertiesRelink::CPropertiesRelink(CInst* owner, CInstCustom* module, uint8_t ownerIndex)
    : m_module(nullptr), m_owner(owner), m_ownerIndex(ownerIndex)
{
    // The engine reads the held module through PropertiesModuleOf, as the first field.
    static_assert(std::is_standard_layout_v<CPropertiesRelink>);
    static_assert(offsetof(CPropertiesRelink, m_module) == 0);
    // A new record holds no capture yet, so this call takes the layout from the module instead of
    // restoring one.
    if (module)
        SetModule(module);
}

CPropertiesRelink::~CPropertiesRelink()
{
    // No layout is captured here, so one that should be kept has to be saved earlier. The proxies
    // still point to this record while the module goes, which works because the fields are
    // destroyed only after this body.
    delete m_module;
}

// Takes no lock itself; CStoredProperties holds the engine lock around its calls.
void CPropertiesRelink::SetModule(CInstCustom* module)
{
    if (module == m_module)
        return;
    if (m_module) {
        // Both calls work on m_module, so they must run before it is replaced. The capture made
        // here is also what a following module receives below.
        SaveLayoutAndRelink();
        ReleaseBoundaries();
    }
    CInstCustom* previous = m_module;
    m_module = module;
    if (module) {
        // A module held before is still owned here: it goes, its layout kept.
        delete previous;
        // Binding comes before the capture or restore, so both work on the module with its proxies
        // already in place.
        BindBoundaries();
        // After a swap this is normally the layout of the module just deleted. With no entries and
        // no order there is nothing to apply, and the new module's own state becomes the capture.
        if (HoldsCapture())
            RelinkAndRestoreLayout();
        else
            SaveLayoutAndRelink();
    }
}

void CPropertiesRelink::ReleaseBoundaries()
{
    // Needs a held module; SetModule checks that first. The cast skips boundaries that are not
    // proxies, and the released ones can then outlive this record without calling into it.
    for (int i = 0; i < m_module->GetModuleInputCount(); ++i)
        if (auto* proxy = dynamic_cast<CInstAllInProp*>(m_module->GetModuleInput(i)))
            proxy->SetRelink(nullptr);
    for (int j = 0; j < m_module->GetModuleOutputCount(); ++j)
        if (auto* proxy = dynamic_cast<CInstAllOutProp*>(m_module->GetModuleOutput(j)))
            proxy->SetRelink(nullptr);
}

void CPropertiesRelink::BindBoundaries()
{
    if (!m_module)
        return;
    // Each swap puts the proxy back at the same index, so the count does not change while the loop
    // runs.
    for (int i = 0; i < m_module->GetModuleInputCount(); ++i)
        BindInput(m_module, i, this);
    for (int j = 0; j < m_module->GetModuleOutputCount(); ++j)
        BindOutput(m_module, j, this);
    // Once is enough, after all inputs and outputs have been replaced.
    m_module->ArrangeConnectors();
}

std::vector<CInstWirelessIn*> CPropertiesRelink::PropertiesTargets() const
{
    std::vector<CInstWirelessIn*> targets;
    if (!m_module)
        return targets;
    // A stack object with neither synth nor parent, used only to run the search. Type and name
    // must be set before the relink, because they decide which inputs match. The returned pointers
    // belong to the module and end with it.
    CInstWirelessOut output(CInstWirelessOut::kTypeId, nullptr, nullptr, 0, 0);
    CConnectorIn* input = output.GetInput(0);
    if (!input)
        return targets;
    input->SetType(ctView);
    output.SetName(kPropertiesName);
    RelinkWirelessBelow(m_module, &output);
    output.AppendTargets(targets);
    return targets;
}

std::vector<CInstModuleGui*> CPropertiesRelink::CollectGuiItems() const
{
    std::vector<CInstModuleGui*> panels;
    for (CInstWirelessIn* target : PropertiesTargets()) {
        CConnectorOut* view = target->GetOutput(0);
        if (!view)
            continue;
        // The order is by target, then by link within the target. A panel linked to two targets
        // appears twice, and both capture and restore count it that way.
        for (CLink* link : view->GetLinks())
            if (auto* panel = dynamic_cast<CInstModuleGui*>(link->GetEnd()->GetOwner()))
                panels.push_back(panel);
    }
    return panels;
}

void CPropertiesRelink::SaveLayoutAndRelink()
{
    if (!m_module)
        return;
    std::vector<PanelLayoutEntry> layout;
    for (CInstModuleGui* panel : CollectGuiItems())
        layout.push_back(CaptureEntry(panel));
    std::vector<int16_t> order;
    for (CInstWirelessIn* target : PropertiesTargets())
        order.push_back(target->GetOrderKey());
    // The fields change only when both lists are complete, so a failure while collecting leaves
    // the old capture whole.
    m_layoutEntries = std::move(layout);
    m_targetOrder = std::move(order);
}

void CPropertiesRelink::RelinkAndRestoreLayout()
{
    if (!m_module)
        return;
    const std::vector<CInstModuleGui*> panels = CollectGuiItems();
    // Entry i goes to panel i, and a surplus on either side is ignored: with three panels and two
    // entries, the third panel keeps its own layout.
    for (size_t i = 0; i < panels.size() && i < m_layoutEntries.size(); ++i)
        RestoreEntry(panels[i], m_layoutEntries[i]);
    // The list is taken once, before any key changes, so key j goes to the target that stood at
    // place j when the search ran.
    const std::vector<CInstWirelessIn*> targets = PropertiesTargets();
    for (size_t j = 0; j < targets.size() && j < m_targetOrder.size(); ++j)
        targets[j]->SetOrderKey(m_targetOrder[j]);
}

void CPropertiesRelink::NotifyOwner(CallId id)
{
    if (m_owner)
        m_owner->PropertyChanged(id, m_ownerIndex);
}

void CPropertiesRelink::TriggerModule(CallId id, int16_t input)
{
    // The owner sends from the UI side (a panel switch resending its value) and, driven by
    // host automation, from the audio thread: the module takes one send at a time, and
    // never while its pointer is swapped.
    const EngineLockScope lock;
    if (m_module)
        m_module->L2R_TriggerId(id, input);
}

bool CPropertiesRelink::ReadModuleBoolean(CallId id)
{
    return m_module && m_module->R2L_GetBoolean(id, 0);
}

Gdiplus::ARGB* CPropertiesRelink::ReadModuleColour(CallId id)
{
    return m_module ? m_module->R2L_GetColor(id, 0) : nullptr;
}

float CPropertiesRelink::ReadModuleFloat(CallId id)
{
    return m_module ? m_module->R2L_GetFloat(id, 0) : 0.0f;
}

int CPropertiesRelink::ReadModuleInt(CallId id)
{
    return m_module ? m_module->R2L_GetInt(id, 0) : 0;
}

CString CPropertiesRelink::ReadModuleString(CallId id)
{
    return m_module ? m_module->R2L_GetString(id, 0) : CString();
}

bool CPropertiesRelink::HasOwnerOutput() const
{
    // With output index 0 and an owner that has no outputs, the owner reads fall back to false, 0,
    // null or an empty string instead of asking for an output that does not exist.
    return m_owner && m_ownerOutIndex >= 0 && m_owner->GetOutput(m_ownerOutIndex);
}

bool CPropertiesRelink::ReadOwnerBoolean(CallId id)
{
    return HasOwnerOutput() && m_owner->R2L_GetBoolean(id, m_ownerOutIndex);
}

Gdiplus::ARGB* CPropertiesRelink::ReadOwnerColour(CallId id)
{
    return HasOwnerOutput() ? m_owner->R2L_GetColor(id, m_ownerOutIndex) : nullptr;
}

float CPropertiesRelink::ReadOwnerFloat(CallId id)
{
    return HasOwnerOutput() ? m_owner->R2L_GetFloat(id, m_ownerOutIndex) : 0.0f;
}

int CPropertiesRelink::ReadOwnerInt(CallId id)
{
    return HasOwnerOutput() ? m_owner->R2L_GetInt(id, m_ownerOutIndex) : 0;
}

CString CPropertiesRelink::ReadOwnerString(CallId id, int propertyIndex)
{
    // A nonzero property number travels in the output argument: property 3 becomes
    // R2L_GetString(id, 3). It is no output index, so the output check does not apply to it.
    if (propertyIndex != 0)
        return m_owner ? m_owner->R2L_GetString(id, int16_t(propertyIndex)) : CString();
    return HasOwnerOutput() ? m_owner->R2L_GetString(id, m_ownerOutIndex) : CString();
}

CString CPropertiesRelink::GetOwnerName() const
{
    return m_owner ? m_owner->GetName() : CString();
}

int CPropertiesRelink::ImpliedCount() const
{
    // The comparison is guarded by the null check, so a record without an owner counts as two.
    return m_owner && m_owner->GetTypeId() == kPanelOwnerType ? 1 : 2;
}

void CPropertiesRelink::Load(CArchive& ar, int16_t fileVersion)
{
    std::vector<PanelLayoutEntry> layout;
    std::vector<int16_t> order;
    // Below version 54 nothing is read and both lists end up empty, so the next module keeps its
    // own layout and is captured. Versions 54 to 57 fill the layout but leave the order empty.
    if (fileVersion >= kLayoutVersion) {
        const int count = fileVersion >= kCountsVersion ? ReadCount(ar, kLayoutEntryBytes) : ImpliedCount();
        layout.reserve(size_t(count));
        for (int k = 0; k < count; ++k)
            layout.push_back(ReadEntry(ar, fileVersion));
    }
    if (fileVersion >= kOrderVersion) {
        // The order has its own count, separate from the layout's: a version 60 file gives two
        // positions for an owner that is not of type 17, while a version 61 file states the
        // number.
        const int count = fileVersion >= kCountsVersion ? ReadCount(ar, kOrderBytes) : ImpliedCount();
        order.reserve(size_t(count));
        for (int k = 0; k < count; ++k) {
            SHORT position = 0;
            ar >> position;
            order.push_back(position);
        }
    }
    m_layoutEntries = std::move(layout);
    m_targetOrder = std::move(order);
}

void CPropertiesRelink::Save(CArchive& ar) const
{
    // The archive holds no field names, so the order and width of everything written here must
    // match what Load reads for the newest version. ReadCount expects an INT.
    ar << INT(m_layoutEntries.size());
    for (const PanelLayoutEntry& entry : m_layoutEntries) {
        ar << entry.x << entry.y << INT(entry.width) << INT(entry.height) << entry.areaWidth
           << entry.areaHeight;
        for (uint8_t edge : entry.edges)
            ar << BYTE(edge);
        ar << BYTE(entry.hasExplicitArea ? 1 : 0);
        if (entry.hasExplicitArea)
            for (float value : entry.area)
                ar << value;
    }
    ar << INT(m_targetOrder.size());
    for (int16_t position : m_targetOrder)
        ar << SHORT(position);
}
