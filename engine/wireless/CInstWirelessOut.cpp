/*
 * Sends what arrives at its single input to every Wireless In below its scope module that has the
 * same type and name, without a drawn link. Relink, or RelinkFromPaths after a load, fills the
 * target list and enters this component in each target's source list; the two lists must change
 * together, since both hold raw pointers. Calls from above are then fanned out over the targets,
 * while type announcements from below climb through the input connector. The flags decide whether
 * the input follows its link, is fixed to one type, or is a generic stream still open to poly or
 * mono.
 */
#include "engine/wireless/CInstWirelessOut.h"

#include "catalogue/types/CInOutSymbol.h"
#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/ComponentPaths.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/ParentModule.h"
#include "engine/protocol/ModuleBoundary.h"
#include "engine/wireless/WirelessGlyph.h"
#include "engine/wireless/WirelessSearch.h"
#include "platform/win/MessageBox.h"

#include <algorithm>

namespace {

constexpr int kViewVariantId = 187;
constexpr int kPresetVariantId = 202;
constexpr int kPropertiesPanelId = 1192;
constexpr int kSupersededPropertiesPanelId = 400;

// The two variants carry the common type id from construction on, so tests on the type id see one
// kind of component. The id they were created with survives in m_creationId, which LoadBin needs
// to choose their type.
int CarriedId(int typeId)
{
    return (typeId == kViewVariantId || typeId == kPresetVariantId) ? CInstWirelessOut::kTypeId
                                                                    : typeId;
}

bool IsFloatStreamFamily(int type)
{
    return type == ctPoly || type == ctMono || type == ctMono4 || type == ctStream;
}

bool IsBooleanStreamFamily(int type)
{
    return type == ctPolyBoolean || type == ctMonoBoolean || type == ctStreamBoolean;
}

bool IsDoubleStreamFamily(int type)
{
    return type >= ctStreamDouble && type <= ctMono4Double;
}

// The names of the enclosing modules, outermost first, each followed by a backslash; an
// empty name is shown as unnamedAs.
// The module as a component; null for null.
CInst* ModuleComponent(CInstCustom* module)
{
    IParentModule* side = ParentModuleOf(module);
    return side ? side->AsComponent() : nullptr;
}

// The module that holds the module; null at the top.
CInstCustom* OuterModule(CInstCustom* module)
{
    // Needs a module: null is not tested here, so callers check before they climb.
    return ParentModuleOf(module)->AsComponent()->GetParent();
}

CString EnclosingPath(CInst* component, const char* unnamedAs)
{
    CString path;
    // Climbs from the inside out and prepends each name: a component in Osc, itself inside Main,
    // gives "Osc\" first and then "Main\Osc\".
    for (CInstCustom* module = component->GetParent(); module; module = OuterModule(module)) {
        CString name = ParentModuleOf(module)->AsComponent()->GetName();
        path = (name.IsEmpty() ? CString(unnamedAs) : name) + "\\" + path;
    }
    return path;
}

} // namespace

CInstWirelessOut::CInstWirelessOut(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : ComponentForwarding(CarriedId(typeId), synth, parent, x, y), m_creationId(int16_t(typeId))
{
    if (IEngineServices* engine = Engine())
        engine->AddWirelessOutput(this);
    RegisterForActivation();
}

CInstWirelessOut::~CInstWirelessOut()
{
    // The targets hold this object as a raw pointer in their source lists, so unless the engine is
    // closing they must drop it before it goes.
    if (!IsEngineClosing()) {
        if (IEngineServices* engine = Engine())
            engine->RemoveWirelessOutput(this);
        UnregisterForActivation();
        UnlinkTargets();
    }
}

int CInstWirelessOut::InputType() const
{
    return m_inputs.empty() ? 0 : m_inputs.front()->GetType();
}

// ---- Persistence -------------------------------------------------------------------------

void CInstWirelessOut::LoadBin(CArchive& ar, int16_t fileVersion)
{
    // The variants have no record in the archive: their type follows from the id alone. Reading
    // anything here would shift the archive position for whatever is loaded next.
    if (m_creationId == kViewVariantId || m_creationId == kPresetVariantId) {
        CInst::SetInputType(0, m_creationId == kViewVariantId ? ctView : ctPreset);
        return;
    }
    INT type = 0;
    BYTE flags = 0;
    ar >> type >> flags;
    // The base version is called on purpose: the override would reset the flags and announce types
    // upstream or relink targets in the middle of the load.
    CInst::SetInputType(0, ReplaceLegacyConnectorType(type));
    // Before file version 60 a nonzero byte only meant "fixed". A 5 read from version 59 becomes
    // kBoundaryFixed, while from version 60 on it is kept bit by bit.
    m_flags = (fileVersion < 60 && flags != 0) ? uint8_t(kBoundaryFixed) : flags;
    // Older files hold no paths; m_targetPaths then stays unset and RelinkFromPaths searches by
    // type and name instead.
    if (fileVersion > 100) {
        ForgetStoredPaths();
        INT count = 0;
        ar >> count;
        auto paths = std::make_unique<std::vector<std::vector<int32_t>>>();
        for (INT i = 0; i < count; ++i) {
            INT length = 0;
            ar >> length;
            // SaveBin writes length 0 for a target it could not express as a path; such an entry
            // has no elements to read.
            if (length <= 0)
                continue;
            std::vector<int32_t> path;
            // The length stays in front of the elements because ResolveComponentPath receives only
            // a pointer. An archive holding 2, 5, 1 yields the vector {2, 5, 1}: two elements, 5
            // and 1.
            path.push_back(length);
            for (INT k = 0; k < length; ++k) {
                INT element = 0;
                ar >> element;
                path.push_back(element);
            }
            paths->push_back(std::move(path));
        }
        // Set even when the count is 0: an empty list means "no targets", and RelinkFromPaths then
        // links nothing instead of searching.
        m_targetPaths = std::move(paths);
    }
    if (Engine() && IsFixedPolyMono())
        TrackNewInstance();
}

void CInstWirelessOut::SaveBin(CArchive& ar)
{
    ar << INT(InputType()) << BYTE(m_flags) << INT(m_targets.size());
    // Paths are relative to the scope module, and RelinkFromPaths resolves them from the same
    // module, so both sides must keep using GetScopeModule.
    CInst* scope = ModuleComponent(GetScopeModule());
    for (CInstWirelessIn* target : m_targets) {
        std::vector<int32_t> path;
        // A target without a path is still written, with length 0, so the number of records agrees
        // with the count written above.
        if (!scope || !MakeStoredComponentPath(target, scope, path))
            path.clear();
        // In the order of the component paths: the bottom level first.
        ar << INT(path.size());
        for (int32_t position : path)
            ar << INT(position);
    }
}

CInst* CInstWirelessOut::Clone(CInstCustom* target)
{
    CInst* copy = CInst::Clone(target);
    auto* output = dynamic_cast<CInstWirelessOut*>(copy);
    if (!output)
        return copy;
    // An input that merely took its type from a link starts over as a template in the copy. A
    // fixed generic stream that had settled on, say, ctMono goes back to its generic type; any
    // other fixed type is left as the base class copied it.
    if (!(m_flags & kBoundaryFixed))
        output->SetInputType(0, ctTemplate);
    else if (const int generic = GenericStreamTypeOfFlags(m_flags))
        output->SetInputType(0, generic);
    return copy;
}

void CInstWirelessOut::ForgetStoredPaths()
{
    m_targetPaths.reset();
}

// ---- Lifecycle ---------------------------------------------------------------------------

void CInstWirelessOut::Unregister()
{
    if (IEngineServices* engine = Engine()) {
        engine->RemoveWirelessOutput(this);
        // Both sides forget the link here, whereas a Wireless In keeps its sources when it is
        // unregistered. Register only restores the registry entry, so the targets come back
        // through a relink.
        UnlinkTargets();
    }
}

void CInstWirelessOut::Register()
{
    if (IEngineServices* engine = Engine())
        engine->AddWirelessOutput(this);
}

void CInstWirelessOut::OnAttach()
{
    // For a fixed poly or mono type L2R_ReLinkAll does not go down to the targets but announces
    // the type upstream, so the producers learn it on attaching.
    if (Engine() && IsFixedPolyMono())
        L2R_ReLinkAll(NextTriggerId(), 0);
}

void CInstWirelessOut::Attach()
{
    // Only types with a lasting value are pushed down here; streams, views, presets and triggers
    // are left out.
    const int type = InputType();
    if (m_targets.empty() || ConnectorTypeIs(type, ctkStream) || type == ctView ||
        type == ctTrigger || type == ctPreset)
        return;
    IEngineServices* engine = Engine();
    if (engine)
        engine->SuspendRepaints();
    // One id serves all targets, so a component reached through several of them can tell that it
    // is the same pass.
    const CallId id = NextTriggerId();
    ForEachTarget([&](CConnectorOut* out) { out->L2R_TriggerId(id); });
    if (engine)
        engine->ResumeRepaints();
}

void CInstWirelessOut::Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags)
{
    CInst::Draw(graphics, x, y, zoom, drawFlags);
    DrawWirelessGlyph(graphics, x, y, zoom, true, !m_targets.empty());
}

// ---- Matching ----------------------------------------------------------------------------

bool CInstWirelessOut::Matches(int type, const CString& name) const
{
    // Type codes must be identical, so a template input matches only outputs that are still
    // templates. Upper and lower case differ in names.
    return !m_inputs.empty() && InputType() == type && GetName() == name;
}

// For components that are matched by what they put out, as a Wireless In is. Null or a component
// without an output simply does not match.
bool CInstWirelessOut::MatchesByOutput(CInst* component) const
{
    CConnectorOut* out = component ? component->GetOutputConnector(0) : nullptr;
    return out && Matches(out->GetType(), component->GetName());
}

bool CInstWirelessOut::MatchesByInput(CInst* component) const
{
    CConnectorIn* in = component ? component->GetInputConnector(0) : nullptr;
    return in && Matches(in->GetType(), component->GetName());
}

CInstCustom* CInstWirelessOut::GetScopeModule() const
{
    // Normally the module around this component; when it reaches up, the one above that. The
    // result is null if there is no such module, and Relink then drops all targets.
    CInstCustom* scope = GetParent();
    if (scope && ReachesUp())
        scope = OuterModule(scope);
    return scope;
}

// ---- Targets -----------------------------------------------------------------------------

bool CInstWirelessOut::AddTargetIfMatching(CInstWirelessIn* target)
{
    if (!MatchesByOutput(target))
        return false;
    // Only this side of the link is written. The caller has to see to the target's source list,
    // and duplicates are not tested for.
    m_targets.push_back(target);
    return true;
}

bool CInstWirelessOut::InsertTargetAt(CInstWirelessIn* target, int position)
{
    if (!MatchesByOutput(target))
        return false;
    // Positions outside the list are clamped: with four targets, -3 inserts at the front and 9
    // appends at index 4.
    const size_t at = position < 0 ? 0 : std::min(size_t(position), m_targets.size());
    m_targets.insert(m_targets.begin() + std::ptrdiff_t(at), target);
    return true;
}

void CInstWirelessOut::RemoveTarget(CInstWirelessIn* target)
{
    // Takes out the first occurrence only, while RemoveSource on the other side takes out all of
    // them.
    auto it = std::find(m_targets.begin(), m_targets.end(), target);
    if (it != m_targets.end())
        m_targets.erase(it);
}

void CInstWirelessOut::UnlinkTargets()
{
    // The list is emptied before any target is told, so a call back into this object cannot
    // disturb the loop. The clear is needed because a moved-from vector has no guaranteed content.
    const std::vector<CInstWirelessIn*> targets = std::move(m_targets);
    m_targets.clear();
    for (CInstWirelessIn* target : targets)
        target->RemoveSource(this);
}

void CInstWirelessOut::Relink()
{
    CInstCustom* scope = GetScopeModule();
    if (!scope) {
        UnlinkTargets();
        return;
    }
    // The old targets are set aside and the search fills the list anew; the difference decides who
    // is told. With A, B, C before and B, D found, B is left alone, D gains this source, and A and
    // C lose it.
    std::vector<CInstWirelessIn*> kept = std::move(m_targets);
    m_targets.clear();
    RelinkWirelessBelow(ParentModuleOf(scope), this);
    for (CInstWirelessIn* target : m_targets) {
        // A target found again must not get AddSource a second time, or this source would stand
        // twice in its list and be counted twice in a sum.
        auto it = std::find(kept.begin(), kept.end(), target);
        if (it != kept.end())
            kept.erase(it);
        else
            target->AddSource(this);
    }
    for (CInstWirelessIn* gone : kept)
        gone->RemoveSource(this);
    // Views need a definite order, so their keys are made equal to their positions. A newly made
    // input has key 20000 and sorts behind those already numbered: keys 20000, 0, 1 become 2, 0,
    // 1. Equal keys keep the order of the search.
    if (InputType() == ctView) {
        std::stable_sort(m_targets.begin(), m_targets.end(),
                         [](const CInstWirelessIn* a, const CInstWirelessIn* b) {
                             return a->GetOrderKey() < b->GetOrderKey();
                         });
        for (size_t i = 0; i < m_targets.size(); ++i)
            m_targets[i]->SetOrderKey(int16_t(i));
    }
}

void CInstWirelessOut::RelinkFromPaths()
{
    if (!m_targetPaths) {
        Relink();
        return;
    }
    CInst* scope = ModuleComponent(GetScopeModule());
    bool failed = false;
    // Appends to the list as it stands, without comparing type or name; the stored path alone
    // decides. On the other side AddSource skips its test too while a schematic is loading.
    for (const std::vector<int32_t>& path : *m_targetPaths) {
        CInst* reached = scope ? ResolveComponentPath(scope, path.data()) : nullptr;
        if (!reached) {
            ReportPathFailure(nullptr);
            failed = true;
            break;
        }
        auto* target = reached->GetTypeId() == CInstWirelessIn::kTypeId
                           ? dynamic_cast<CInstWirelessIn*>(reached)
                           : nullptr;
        if (!target) {
            ReportPathFailure(reached);
            failed = true;
            break;
        }
        m_targets.push_back(target);
        target->AddSource(this);
    }
    // The paths serve once; later calls go through Relink. After a failure Relink rebuilds the
    // whole list by type and name, and targets already linked through a path are recognised there
    // and not added twice.
    ForgetStoredPaths();
    if (failed)
        Relink();
}

void CInstWirelessOut::ReportPathFailure(CInst* reached)
{
    CString text;
    // Three cases: the path led to some other component, whose type and place are shown; nothing
    // was found and this component is unnamed; or nothing was found and its own path and name are
    // given.
    if (reached) {
        CString detail;
        detail.Format(" - Type=%d, Path:", reached->GetTypeId());
        text = CString("Error: loading wireless - found non wireless in") + detail +
               EnclosingPath(reached, "[noname]") + reached->GetName();
    } else if (GetName().IsEmpty()) {
        text = "Error: loading wireless - could not find wireless input";
    } else {
        text = CString("Error: loading wireless - could not find wireless input for ") +
               EnclosingPath(this, "") + GetName();
    }
    // The text goes out as it is: names in it are never read as a format.
    AfxMessageBox(text);
}

void CInstWirelessOut::MoveTarget(CInstWirelessIn* target, int position)
{
    const int count = int(m_targets.size());
    if (!target || count < 2)
        return;
    // The key serves as the index into the list, which holds only after Relink has numbered the
    // targets. A key not yet numbered, such as 20000, lies outside the range and the move is
    // ignored.
    const int key = target->GetOrderKey();
    if (position == key || key < 0 || position < 0 || key >= count || position >= count)
        return;
    CInstWirelessIn* moved = m_targets[size_t(key)];
    m_targets.erase(m_targets.begin() + key);
    // The position counts in the list after the removal: moving key 0 to 2 in A, B, C, D gives B,
    // C, A, D.
    m_targets.insert(m_targets.begin() + position, moved);
    for (size_t i = 0; i < m_targets.size(); ++i)
        m_targets[i]->SetOrderKey(int16_t(i));
}

int CInstWirelessOut::CountTargets() const
{
    // The cast is there because Engine() is not const. While the registry is counting, targets
    // that carry the counting mark are left out of the number.
    IEngineServices* engine = const_cast<CInstWirelessOut*>(this)->Engine();
    const bool counting = engine && engine->IsRegistryCounting();
    if (!counting)
        return int(m_targets.size());
    return int(std::count_if(m_targets.begin(), m_targets.end(),
                             [](const CInstWirelessIn* t) { return !t->GetCountingMark(); }));
}

void CInstWirelessOut::AppendTargets(std::vector<CInstWirelessIn*>& list) const
{
    list.insert(list.end(), m_targets.begin(), m_targets.end());
}

bool CInstWirelessOut::IsLastTarget(const CInstWirelessIn* target) const
{
    // Goes by the order key, not by the place in the list, so it relies on the numbering done by
    // Relink and MoveTarget.
    return target && target->GetOrderKey() + 1 == int(m_targets.size());
}

// ---- Typing ------------------------------------------------------------------------------

bool CInstWirelessOut::IsFixedFloatPolyMono() const
{
    // Fixed without the kind bit means that poly or mono itself was chosen. With the bit, the
    // input is a generic stream whose present type may still change; the Boolean and double tests
    // below follow the same scheme.
    return (m_flags & kBoundaryFixed) && !(m_flags & kBoundaryFloatStream) &&
           IsFloatStreamFamily(InputType());
}

bool CInstWirelessOut::IsFixedBooleanPolyMono() const
{
    return (m_flags & kBoundaryFixed) && !(m_flags & kBoundaryBooleanStream) &&
           IsBooleanStreamFamily(InputType());
}

bool CInstWirelessOut::IsFixedDoublePolyMono() const
{
    return (m_flags & kBoundaryFixed) && !(m_flags & kBoundaryDoubleStream) &&
           IsDoubleStreamFamily(InputType());
}

bool CInstWirelessOut::IsFixedPolyMono() const
{
    return IsFixedFloatPolyMono() || IsFixedBooleanPolyMono() || IsFixedDoublePolyMono();
}

bool CInstWirelessOut::IsTemplateInput(int16_t input)
{
    // Stays true while the input shows a type taken from its link, since only the flag tells a
    // borrowed type from a chosen one.
    return CInst::IsTemplateInput(input) || !(m_flags & kBoundaryFixed);
}

bool CInstWirelessOut::IsStreamInput(int16_t input)
{
    // The kind bit keeps a generic stream recognisable after it has settled on poly or mono. A
    // type that is merely borrowed counts by its family.
    return CInst::IsStreamInput(input) || (m_flags & kBoundaryFloatStream) ||
           (!(m_flags & kBoundaryFixed) && IsFloatStreamFamily(InputType()));
}

bool CInstWirelessOut::IsStreamBooleanInput(int16_t input)
{
    return CInst::IsStreamBooleanInput(input) || (m_flags & kBoundaryBooleanStream) ||
           (!(m_flags & kBoundaryFixed) && IsBooleanStreamFamily(InputType()));
}

bool CInstWirelessOut::IsStreamDoubleInput(int16_t input)
{
    return CInst::IsStreamDoubleInput(input) || (m_flags & kBoundaryDoubleStream) ||
           (!(m_flags & kBoundaryFixed) && IsDoubleStreamFamily(InputType()));
}

std::vector<int> CInstWirelessOut::GetAllowedInputTypes(int16_t input)
{
    return input == 0 ? GetConnectorTypeOrder() : std::vector<int>();
}

void CInstWirelessOut::RelinkTargetOutputs(CallId id)
{
    ForEachTarget([&](CConnectorOut* out) { out->L2R_ReLinkAll(id); });
}

void CInstWirelessOut::AnnounceInputType()
{
    if (CConnectorIn* in = GetInputConnector(0))
        in->R2L_SetInOutType(NextTriggerId(), in->GetType());
}

void CInstWirelessOut::SetInputType(int index, int type)
{
    // The flags start over, so an old stream kind bit does not survive a change of type. This has
    // to come before the IsFixedPolyMono test below, which reads them.
    m_flags = type == ctTemplate ? 0 : kBoundaryFixed;
    int applied = type;
    CConnectorIn* in = GetInputConnector(0);
    // Going back to template with a link in place takes the link's type at once, yet the input
    // stays unfixed because the flags are already 0.
    if (type == ctTemplate && in && in->GetLinkCount() > 0)
        applied = in->GetLinkedType();
    CInst::SetInputType(index, applied);
    // A generic stream leaves poly or mono to the consumers, so the targets are relinked to have
    // their say; a fixed poly or mono type is announced to the producers instead.
    if (IsGenericStreamType(applied)) {
        m_flags = uint8_t(m_flags | StreamKindBitOf(applied));
        RelinkTargetOutputs(NextTriggerId());
    } else if (IsFixedPolyMono()) {
        AnnounceInputType();
    }
}

void CInstWirelessOut::UpdateInputProperties(int16_t)
{
    CConnectorIn* in = GetInputConnector(0);
    if (!in)
        return;
    // SetType goes straight to the connector and leaves the flags alone, so a borrowed type
    // remains unfixed and falls back to template when the last link is gone.
    if (in->GetType() == ctTemplate) {
        const int linked = in->GetLinkedType();
        if (linked != ctNone && linked != ctTemplate)
            in->SetType(linked);
    } else if (!(m_flags & kBoundaryFixed) && in->GetLinkCount() == 0) {
        in->SetType(ctTemplate);
    }
    CLink* first = in->GetLink(0);
    // An unnamed component fed by a properties panel gets a name of its own accord; a name already
    // given is never replaced. The name is also what targets are matched by.
    if (first && GetName().IsEmpty() && first->GetStart()) {
        CInst* producer = first->GetStart()->GetOwner();
        const int producerType = producer ? producer->GetTypeId() : 0;
        if (producerType == kPropertiesPanelId || producerType == kSupersededPropertiesPanelId)
            SetName("Properties");
    }
}

void CInstWirelessOut::R2L_SetInOutType(CallId id, int type, int16_t)
{
    CConnectorIn* in = GetInputConnector(0);
    // The id is used up even when the type is refused below. The guard also ends announcements
    // that come round again through a loop of wireless links.
    if (!in || !CheckNewCallId(id, &m_typeCallId))
        return;
    const int current = in->GetType();
    const bool fixed = (m_flags & kBoundaryFixed) != 0;
    bool accepted = current == ctStream || current == ctStreamBoolean || current == ctStreamDouble;
    // Poly and mono types may change unless they were fixed as such. A generic stream settled on
    // ctMono can still turn to ctPoly, whereas an input fixed to ctMono keeps it. Types outside
    // the three stream families are refused.
    if (current == ctPoly || current == ctMono || current == ctMono4)
        accepted = !fixed || (m_flags & kBoundaryFloatStream);
    else if (current == ctPolyBoolean || current == ctMonoBoolean)
        accepted = !fixed || (m_flags & kBoundaryBooleanStream);
    else if (current == ctPolyDouble || current == ctMonoDouble || current == ctMono4Double)
        accepted = !fixed || (m_flags & kBoundaryDoubleStream);
    if (!accepted)
        return;
    // Set on the connector, not through SetInputType, which would reset the flags and turn a
    // generic stream into a fixed type.
    in->SetType(type);
    in->R2L_SetInOutType(id, type);
}

void CInstWirelessOut::L2R_ReLinkAll(CallId id, int16_t)
{
    // A type fixed here does not depend on what lies above, so the request turns round and the
    // type is announced upstream, once per id. In the other cases it travels on to the targets.
    if (IsFixedPolyMono()) {
        if (CheckNewCallId(id, &m_relinkCallId))
            AnnounceInputType();
        return;
    }
    RelinkTargetOutputs(id);
}

void CInstWirelessOut::L2R_GetWirelessOuts(CallId id, WirelessOutList* list, int16_t)
{
    // Shares its guard with L2R_ReLinkAll, so a collection needs an id that no relink has used.
    if (list && CheckNewCallId(id, &m_relinkCallId))
        list->push_back(this);
}

// ---- Sending -----------------------------------------------------------------------------

// A call passed down may relink and so change the list: each target is looked up by
// position again, and one that is gone ends the pass.
template <class F> void CInstWirelessOut::ForEachTarget(F f)
{
    for (size_t i = 0; i < m_targets.size(); ++i) {
        if (CConnectorOut* out = m_targets[i]->GetOutputConnector(0))
            f(out);
    }
}

void CInstWirelessOut::L2R_Mouse(CallId id, CMouseEvent* event, int16_t)
{
    // Runs from the last target to the first. A handler may shorten the list, hence the second
    // bounds test before each access.
    for (size_t i = m_targets.size(); i-- > 0;) {
        if (i >= m_targets.size())
            continue;
        if (CConnectorOut* out = m_targets[i]->GetOutputConnector(0))
            out->L2R_Mouse(id, event);
    }
}

PanelHitInfo* CInstWirelessOut::L2R_GetMousePositionInfo(CallId id, Gdiplus::PointF* point, int16_t)
{
    // Also from the end, and the first hit wins: where several targets claim the point, the one
    // latest in the order answers.
    for (size_t i = m_targets.size(); i-- > 0;) {
        if (i >= m_targets.size())
            continue;
        if (CConnectorOut* out = m_targets[i]->GetOutputConnector(0))
            if (PanelHitInfo* hit = out->L2R_GetMousePositionInfo(id, point))
                return hit;
    }
    return nullptr;
}

bool CInstWirelessOut::L2R_StreamIsActive(CallId id, int16_t)
{
    bool active = false;
    // Stops at the first active target, so those after it are not asked.
    for (size_t i = 0; i < m_targets.size() && !active; ++i) {
        if (CConnectorOut* out = m_targets[i]->GetOutputConnector(0))
            active = out->L2R_StreamIsActive(id);
    }
    return active;
}

template <class Result, class Ask, class Neutral>
Result CInstWirelessOut::PassDownstream(int16_t, const char*, Ask ask, Neutral neutral)
{
    // Null without targets. AskFan gets this connector for questions with a single answer, and the
    // walk for calls that go to every target.
    CConnectorOut* first = m_targets.empty() ? nullptr : m_targets.front()->GetOutputConnector(0);
    return AskFan<Result>(first, [&](auto each) { ForEachTarget(each); }, ask, neutral);
}

// Stands after the definitions of PassDownstream and ForEachTarget, which the instantiated
// forwarding methods need.
template class ComponentForwarding<CInstWirelessOut, CInst>;
