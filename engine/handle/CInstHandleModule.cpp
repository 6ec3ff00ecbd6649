// A module's panels and options, the lifecycle steps the editing actions take, and the
// wireless partners a trace walks through.
#include "engine/handle/CInstHandle.h"

#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/modules/ModuleContents.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineSeams.h"
#include "engine/synth/CSynth.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "engine/wireless/WirelessSearch.h"

#include <algorithm>

namespace {

// Passes questions and commands about a module on to it, and carries out the editing steps of
// deleting, cloning, taking out and putting back. Module() gives null for a handle that is not a
// module; the panel and option methods then do nothing or return a fixed answer. Steps that must
// run under an engine flag hold it through EngineFlagScope. PutBack finds its way through the
// component's parent, which must therefore survive TakeOut. Wireless partners are stepped through
// as a ring in which the component itself is place 0.
constexpr float kZoomWithoutModule = 8.0f;
constexpr int kRubyTypeId = 1110;
constexpr int kViewType = 7;
constexpr int kMidiType = 4;
constexpr int kMonoType = 6;
constexpr int kStreamType = 39;

bool IsAudioOrMidi(int type)
{
    return type == kMidiType || type == kMonoType || type == kStreamType;
}

// Sets an engine flag for the length of a scope and puts the old value back.
template <class Get, class Set> class EngineFlagScope {
public:
    EngineFlagScope(CSynth* synth, Get get, Set set) : m_synth(synth), m_set(set)
    {
        // The old value is read before the flag is raised, so an inner scope puts back true and
        // the flag falls only when the outermost scope ends. A null synth makes the whole scope do
        // nothing.
        if (m_synth) {
            m_old = get(*m_synth);
            m_set(*m_synth, true);
        }
    }
    // A copy would put the old value back a second time, and the first to be destroyed would do so
    // too early.
    EngineFlagScope(const EngineFlagScope&) = delete;
    EngineFlagScope& operator=(const EngineFlagScope&) = delete;
    ~EngineFlagScope()
    {
        if (m_synth)
            m_set(*m_synth, m_old);
    }

private:
    CSynth* m_synth;
    Set m_set;
    bool m_old = false;
};

// Lets the lambda types be deduced. The scope is built directly in the caller's variable, so the
// deleted copy is not needed. The result must be given a name: an unnamed one would lower the flag
// again at the end of its own statement.
template <class Get, class Set> EngineFlagScope<Get, Set> RaiseFlag(CSynth* synth, Get get, Set set)
{
    return EngineFlagScope<Get, Set>(synth, get, set);
}

} // namespace

// ---- Identity answers of the component ------------------------------------------------

bool CInstHandle::LessByPosition(const CInstHandle& a, const CInstHandle& b)
{
    const Gdiplus::Rect ra = a.GetRect(), rb = b.GetRect();
    // Left to right, then top to bottom, in whole units: (10, 50) comes before (12, 5), and (10,
    // 5) before (10, 50). Equal positions give false both ways, as sorting requires, and an empty
    // handle sorts as if it stood at 0, 0.
    return ra.X < rb.X || (ra.X == rb.X && ra.Y < rb.Y);
}

bool CInstHandle::ContainsWirelessOut419() const
{
    CInstCustom* module = Module();
    // The leading colons reach the free function; without them the name would find this member.
    return module && ::ContainsWirelessOut419(ParentModuleOf(module), nullptr);
}

bool CInstHandle::HasInPlaceEdit() const { return inst && inst->HasInPlaceEdit(); }

void CInstHandle::BeginInPlaceEdit() const
{
    if (inst)
        inst->BeginInPlaceEdit();
}

void CInstHandle::ExportExecutable() const
{
    // The cast gives null for an empty handle and for a component that is not a module, so both
    // are ignored.
    if (auto* module = dynamic_cast<CInstCustom*>(inst))
        module->ExportExecutable();
}

void CInstHandle::ExportVst() const
{
    if (auto* module = dynamic_cast<CInstCustom*>(inst))
        module->ExportVst();
}

// No component passes clicks on through its panel.
bool CInstHandle::PanelPassesClicks() const { return false; }

// A parent alone does not prove that the component is in place, since PutBack reads the parent of
// one that has been taken out. The parent's contents decide.
bool CInstHandle::IsPlaced() const
{
    CInstCustom* parent = inst ? inst->GetParent() : nullptr;
    return parent && parent->GetContents().ContainsComponent(inst);
}

bool CInstHandle::HasUserConnectors() const { return inst && inst->HasEditableConnectors(); }

// The index counts inputs first, but the component numbers its outputs from 0: with 2 inputs,
// index 3 asks about output 1. inst is used without a test, which relies on both index checks
// failing for an empty handle.
bool CInstHandle::IsConnectorEditable(int index) const
{
    if (IsValidInputIndex(index))
        return inst->IsInputTypeSettable(index);
    if (IsOutputIndex(index))
        return inst->IsOutputTypeSettable(index - GetInputCount());
    return false;
}

std::vector<int> CInstHandle::GetAllowedConnectorTypes(int index) const
{
    if (IsValidInputIndex(index))
        return inst->GetAllowedInputTypes(int16_t(index));
    // Takes the input count off as IsConnectorEditable does, so one index means the same connector
    // in both.
    if (IsOutputIndex(index))
        return inst->GetAllowedOutputTypes(int16_t(index - GetInputCount()));
    return {};
}

// ---- Module panels and options -------------------------------------------------------------

float CInstHandle::GetModuleZoom() const
{
    const CInstCustom* module = Module();
    return module ? module->GetZoom() : kZoomWithoutModule;
}

void CInstHandle::SetModuleZoom(float zoom) const
{
    // Keeps the zoom at 1 or above. The comparison is also false for NaN, which ends up as 1.
    if (CInstCustom* module = Module())
        module->SetZoom(zoom > 1.0f ? zoom : 1.0f);
}

Gdiplus::PointF CInstHandle::GetModuleOrigin() const
{
    const CInstCustom* module = Module();
    return module ? module->GetViewOffset() : Gdiplus::PointF(0, 0);
}

void CInstHandle::SetModuleOrigin(const Gdiplus::PointF& origin) const
{
    if (CInstCustom* module = Module())
        module->SetViewOffset(origin);
}

bool CInstHandle::HasPanel() const { return HasCurrentPanelGui(); }

bool CInstHandle::HasCurrentPanelGui() const
{
    const CInstCustom* module = Module();
    return module && module->GetCurrentGui();
}

// Reads the front panel's rectangle, unscaled, where the overload with a zoom asks the module for
// its GUI rectangle. On false, out is left untouched.
bool CInstHandle::GetPanelRect(Gdiplus::RectF* out) const
{
    const CInstCustom* module = Module();
    CInstModuleGui* panel = module ? module->GetFrontPanelGui() : nullptr;
    if (!panel)
        return false;
    *out = panel->GetPanelRect();
    return true;
}

bool CInstHandle::IsEditablePanelModule() const
{
    const CInstCustom* module = Module();
    // False only for a module that has a current GUI and is locked; a handle that is not a module,
    // or a module without a GUI, gives true.
    return !(module && module->GetCurrentGui() && module->IsPanelLocked());
}

void CInstHandle::TogglePanelLock() const
{
    if (CInstCustom* module = Module())
        module->SetPanelLocked(!module->IsPanelLocked());
}

bool CInstHandle::HasPropertiesGui() const
{
    const CInstCustom* module = Module();
    return module && module->HasPropertiesGui();
}

bool CInstHandle::IsShowingProperties() const
{
    const CInstCustom* module = Module();
    return module && module->IsPropertiesGuiShown();
}

bool CInstHandle::LacksShownGui() const
{
    const CInstCustom* module = Module();
    if (!module)
        return false;
    // Judges the side that is being shown: the properties GUI if that is up, otherwise the current
    // GUI. A handle that is not a module has already answered false.
    return module->IsPropertiesGuiShown() ? !module->HasPropertiesGui() : !module->GetCurrentGui();
}

bool CInstHandle::HasModuleGuiComponent() const
{
    const CInstCustom* module = Module();
    return module && module->CountModuleGuis() > 0;
}

bool CInstHandle::IsFrontPanelVisible() const
{
    const CInstCustom* module = Module();
    return module && module->IsFrontPanelVisible();
}

void CInstHandle::SetFrontPanelVisible(bool visible) const
{
    if (CInstCustom* module = Module())
        module->SetFrontPanelVisible(visible);
}

void CInstHandle::ShowFrontPanel() const
{
    if (CInstCustom* module = Module())
        module->ShowFrontPanel();
}

void CInstHandle::ShowPropertiesPanel() const
{
    // Tests first that there is a properties GUI to show, a test ShowFrontPanel leaves to the
    // module.
    if (CInstCustom* module = Module(); module && module->HasPropertiesGui())
        module->ShowPropertiesPanel();
}

bool CInstHandle::HasPanelFrame() const
{
    const CInstCustom* module = Module();
    return module && module->HasGuiFrame();
}

bool CInstHandle::HasPanelEdgeFlag(int bits) const
{
    const CInstCustom* module = Module();
    return module && module->HasGuiEdgeFlag(bits);
}

bool CInstHandle::HasOnlyAudioAndMidiConnectors() const
{
    // A module with connectors on one side only is refused, whatever their types.
    if (!IsModule() || GetInputCount() == 0 || GetOutputCount() == 0)
        return false;
    for (int i = 0; i < GetConnectorCount(); ++i) {
        if (!IsAudioOrMidi(GetConnectorType(i)))
            return false;
    }
    return true;
}

uint8_t CInstHandle::GetModuleEditFlag() const
{
    const CInstCustom* module = Module();
    return module ? module->GetEditPermission() : 0;
}

bool CInstHandle::CanToggleGuiPrefab() const
{
    // The flag is 0 for a handle that is not a module, so a value other than 0 proves that
    // Module() is not null and may be used. The other prefab methods build on the same test,
    // directly or through the Can methods.
    return GetModuleEditFlag() != 0 && Module()->CanToggleGuiPrefab();
}

bool CInstHandle::CanTogglePropertiesPrefab() const
{
    return GetModuleEditFlag() != 0 && Module()->CanTogglePropertiesPrefab();
}

bool CInstHandle::IsGuiPrefabShown() const { return CanToggleGuiPrefab() && Module()->IsGuiPrefabOn(); }

bool CInstHandle::IsPropertiesPrefabShown() const
{
    return CanTogglePropertiesPrefab() && Module()->IsPropertiesPrefabOn();
}

void CInstHandle::ToggleGuiPrefab() const
{
    if (!CanToggleGuiPrefab())
        return;
    // Needs no null test, since CanToggleGuiPrefab was true just above.
    CInstCustom* module = Module();
    if (module->IsGuiPrefabOn())
        module->HideGuiPrefab();
    else
        module->ShowGuiPrefab();
}

void CInstHandle::TogglePropertiesPrefab() const
{
    if (!CanTogglePropertiesPrefab())
        return;
    CInstCustom* module = Module();
    if (module->IsPropertiesPrefabOn())
        module->HidePropertiesPrefab();
    else
        module->ShowPropertiesPrefab();
}

bool CInstHandle::GetKeepPropertiesOpen() const
{
    const CInstCustom* module = Module();
    return module && module->IsPropertiesPinned();
}

void CInstHandle::SetKeepPropertiesOpen(bool keep) const
{
    if (CInstCustom* module = Module())
        module->SetPropertiesPinned(keep);
}

// Sets a plain on or off mark with no count kept here, so a caller that nests these calls must see
// to it that ResumeNumberSharing comes last.
void CInstHandle::SuspendNumberSharing() const
{
    if (CInstCustom* module = Module())
        module->SetDragMark(true);
}

void CInstHandle::ResumeNumberSharing() const
{
    if (CInstCustom* module = Module())
        module->SetDragMark(false);
}

bool CInstHandle::ShowInside() const
{
    CInstCustom* module = Module();
    if (!module)
        return false;
    // The result tells whether the handle is a module: without a synth no view changes, yet true
    // is returned.
    if (CSynth* synth = module->GetSynth())
        synth->SetViewedModule(module);
    return true;
}

void CInstHandle::CountContents(int& components, int& links) const
{
    // Zeroed first, so that a handle that is not a module reports 0 and 0 instead of the caller's
    // old values.
    components = 0;
    links = 0;
    if (const CInstCustom* module = Module())
        module->CountContents(components, links);
}

void CInstHandle::RelinkModuleWireless() const
{
    if (CInstCustom* module = Module())
        RelinkWirelessRecursive(ParentModuleOf(module));
}

void CInstHandle::RefreshModuleProperties() const
{
    CInstCustom* module = Module();
    if (!module)
        return;
    // The order matters: the edit hooks run first, then the properties outputs are linked anew,
    // and the refresh comes last so that it works over the new links.
    module->CallEditHookRecursive();
    RelinkPropertiesWireless();
    module->RefreshPropertiesRecursive();
}

namespace {

// Shared by unlinking and relinking so that both act on the same selection: outputs of the view
// type that match the name Properties, looked for from this module.
std::vector<CInstWirelessOut*> PropertiesOutputs(CInstCustom* module)
{
    std::vector<CInstWirelessOut*> outputs;
    FindMatchingWirelessOuts(ParentModuleOf(module), nullptr, kViewType, CString("Properties"), outputs);
    return outputs;
}

} // namespace

void CInstHandle::UnlinkPropertiesWireless() const
{
    if (CInstCustom* module = Module()) {
        for (CInstWirelessOut* output : PropertiesOutputs(module))
            output->UnlinkTargets();
    }
}

void CInstHandle::RelinkPropertiesWireless() const
{
    if (CInstCustom* module = Module()) {
        for (CInstWirelessOut* output : PropertiesOutputs(module))
            output->Relink();
    }
}

// ---- Lifecycle -----------------------------------------------------------------------------

void CInstHandle::DeleteComponent() const
{
    // The handle is not emptied afterwards. Once the component is deleted, this handle and its
    // copies hold a dead pointer and must not be used.
    if (!inst)
        return;
    // The synth is fetched while the component still exists and is kept in the scope, so putting
    // the flag back at the end does not touch the deleted component.
    auto loading = RaiseFlag(
        inst->GetSynth(), [](CSynth& s) { return s.IsLoading(); }, [](CSynth& s, bool on) { s.SetLoading(on); });
    // A Ruby component's clean-up belongs to its host; every other one goes at once.
    if (inst->GetTypeId() == kRubyTypeId)
        inst->ClearConnectorsAndCleanup();
    else
        delete inst;
}

// Returns an empty handle if there is nothing to clone or the target is not a module; CloneAllInto
// stores that result as it is.
CInstHandle CInstHandle::CloneInto(const CInstHandle& module) const
{
    CInstCustom* target = module.Module();
    if (!inst || !target)
        return CInstHandle();
    return CInstHandle(inst->Clone(target));
}

// The copy goes into the component's own parent; without a parent module the result is empty.
CInstHandle CInstHandle::Duplicate() const { return CloneInto(GetParent()); }

void CInstHandle::TakeOut() const
{
    CInstCustom* parent = inst ? inst->GetParent() : nullptr;
    if (!parent)
        return;
    // Takes the component out of the parent's contents without deleting it, so that PutBack can
    // insert it again later.
    parent->GetContents().RemoveComponent(inst);
    parent->UpdatePanelLayout();
    // Comes after the layout update, so that the panel size read here is the new one. The parent
    // is made two units wider than its panel: 40 by 30 gives 42 by 30.
    parent->SetSize(float(parent->GetPanelWidth()) + 2.0f, float(parent->GetPanelHeight()));
}

void CInstHandle::PutBack() const
{
    CInstCustom* parent = inst ? inst->GetParent() : nullptr;
    if (!parent)
        return;
    parent->GetContents().InsertComponent(inst);
    // Refreshes the layout only; SetSize is not called here as it is in TakeOut.
    parent->UpdatePanelLayout();
}

namespace {

// Calls act (parent, components) for each run of handles that share a parent, in order;
// handles without a parent are passed over.
template <class Act> void ForEachParentRun(const std::vector<CInstHandle>& handles, Act act)
{
    // Only neighbours are joined: handles with parents A, A, B, A lead to three calls, for A, B
    // and A again. Callers that keep siblings together get one call for each parent.
    std::vector<CInst*> run;
    CInstCustom* runParent = nullptr;
    for (const CInstHandle& h : handles) {
        CInstCustom* parent = h.IsEmpty() ? nullptr : h.Get()->GetParent();
        if (!parent)
            continue;
        // The finished run goes out before runParent is changed, since act needs the parent those
        // components belong to.
        if (parent != runParent && !run.empty()) {
            act(runParent, run);
            run.clear();
        }
        runParent = parent;
        run.push_back(h.Get());
    }
    // The last run has no later handle to push it out, so it is handed over here; an empty list
    // leads to no call.
    if (!run.empty())
        act(runParent, run);
}

} // namespace

// Takes the same steps as TakeOut, but updates the layout and size once for a run of siblings
// instead of once for each component.
void CInstHandle::TakeOutAll(const std::vector<CInstHandle>& handles)
{
    ForEachParentRun(handles, [](CInstCustom* parent, const std::vector<CInst*>& run) {
        parent->GetContents().RemoveComponents(run);
        parent->UpdatePanelLayout();
        parent->SetSize(float(parent->GetPanelWidth()) + 2.0f, float(parent->GetPanelHeight()));
    });
}

void CInstHandle::PutBackAll(const std::vector<CInstHandle>& handles)
{
    ForEachParentRun(handles, [](CInstCustom* parent, const std::vector<CInst*>& run) {
        parent->GetContents().InsertComponents(run);
        parent->UpdatePanelLayout();
    });
}

void CInstHandle::ResolveParentConnectorTypes() const
{
    if (CInstCustom* parent = inst ? inst->GetParent() : nullptr) {
        parent->ResolveInputTypes();
        parent->ResolveOutputTypes();
    }
}

void CInstHandle::ReattachWithoutRecompile() const
{
    if (!inst)
        return;
    // Compiling stays suspended until held goes out of scope, after Attach has returned. If the
    // caller had already suspended it, it stays suspended.
    auto held = RaiseFlag(
        inst->GetSynth(), [](CSynth& s) { return s.IsCompileSuspended(); },
        [](CSynth& s, bool on) { s.SetCompileSuspended(on); });
    inst->Attach();
}

void CInstHandle::RefireWirelessIn() const
{
    // GetInputCount() is the index of the first output in the shared numbering, so this asks
    // whether output 0 has a link. The output count is tested beforehand so that the index exists.
    if (GetTypeId() != CInstWirelessIn::kTypeId || GetOutputCount() == 0 || !IsConnectorLinked(GetInputCount()))
        return;
    inst->GetOutputConnector(0)->L2R_TriggerId(inst->NextTriggerId());
}

void CInstHandle::RefireWirelessOut() const
{
    if (!IsWirelessOut401() || !IsInputLinked(0))
        return;
    // Triggers the component itself, where RefireWirelessIn triggers its output connector. A fresh
    // id is drawn for each call in both.
    inst->L2R_TriggerId(inst->NextTriggerId(), 0);
}

// ---- Wireless partners ---------------------------------------------------------------------

void CInstHandle::CollectWirelessPartners(std::vector<CInst*>& partners) const
{
    // Cleared first, so a component that is not wireless leaves an empty list. A Wireless In lists
    // its sources and a wireless output its targets, in the order they were appended.
    partners.clear();
    if (GetTypeId() == CInstWirelessIn::kTypeId) {
        std::vector<CInstWirelessOut*> sources;
        static_cast<CInstWirelessIn*>(inst)->AppendSources(sources);
        partners.assign(sources.begin(), sources.end());
    } else if (IsWirelessOut()) {
        std::vector<CInstWirelessIn*> targets;
        static_cast<CInstWirelessOut*>(inst)->AppendTargets(targets);
        partners.assign(targets.begin(), targets.end());
    }
}

// Gives a place in the ring: 0 for the component itself, the list position plus one for a partner,
// -1 for a stranger. With partners P, Q, R, asking for Q gives 2. If this handle is not wireless,
// count and isInput keep the values the caller gave them.
int CInstHandle::FindWirelessPartner(const CInstHandle& other, int& count, bool& isInput) const
{
    if (!IsWireless())
        return -1;
    std::vector<CInst*> partners;
    CollectWirelessPartners(partners);
    count = int(partners.size());
    isInput = GetTypeId() == CInstWirelessIn::kTypeId;
    // Tested before the list is searched, so the component is place 0 even when it has no
    // partners.
    if (other.inst == inst)
        return 0;
    auto found = std::find(partners.begin(), partners.end(), other.inst);
    return found == partners.end() ? -1 : int(found - partners.begin()) + 1;
}

CInstHandle CInstHandle::GetNextWirelessPartner(const CInstHandle& current) const
{
    int count = 0;
    bool isInput = false;
    const int place = FindWirelessPartner(current, count, isInput);
    if (place < 0)
        return CInstHandle();
    std::vector<CInst*> partners;
    // Collected a second time, since FindWirelessPartner returns only the place; the place fits as
    // long as both calls list the partners in the same order.
    CollectWirelessPartners(partners);
    // A place is one more than its list position, so partners[place] is already the next one. With
    // P, Q, R, place 0 leads to P, place 2 (Q) to R, and place 3 (R) back to the component itself.
    return CInstHandle(place < count ? partners[size_t(place)] : inst);
}

CInstHandle CInstHandle::GetPrevWirelessPartner(const CInstHandle& current) const
{
    int count = 0;
    bool isInput = false;
    const int place = FindWirelessPartner(current, count, isInput);
    if (place < 0)
        return CInstHandle();
    std::vector<CInst*> partners;
    CollectWirelessPartners(partners);
    // Going back from the component itself wraps round to the last partner, or stays on the
    // component if there is none.
    if (place == 0)
        return CInstHandle(count > 0 ? partners.back() : inst);
    // The previous partner lies two below the place: with P, Q, R, place 3 (R) leads to
    // partners[1], which is Q. Place 1 has no partner before it and leads to the component itself.
    return CInstHandle(place == 1 ? inst : partners[size_t(place - 2)]);
}
