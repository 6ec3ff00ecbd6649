/*
 * Makes a set of linked components act as one component. The outside connectors (m_inputs,
 * m_outputs) and the boundary components inside (m_moduleInputs, m_moduleOutputs) are parallel
 * lists: a call on a connector continues at the component with the same index, so the lists change
 * in pairs and ArrangeConnectors renumbers them afterwards. Typing settles one type per pair and
 * writes it to both sides. The panel in m_currentGui gives the module its size, with m_panelWidth
 * and m_panelHeight used when there is none. Loops that may alter the contents run over a copy.
 */
#include "engine/modules/CInstCustom.h"
#include "engine/modules/DriverNoticeSeam.h"
#include "engine/modules/ModuleExportSeam.h"

#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/modules/CInstAllIn.h"
#include "engine/modules/CInstAllOut.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/modules/CInstModulePrefab.h"
#include "engine/modules/IModuleHelpText.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/ITypeRecord.h"
#include "engine/protocol/ModuleBoundary.h"
#include "engine/modules/ModuleContents.h"
#include "engine/protocol/services/ProcessState.h"
#include "platform/mfc/CMemFile.h"
#include "platform/win/Crt.h"
#include "base/COptions.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr int kModuleTypeId = 1;
constexpr int kModuleHelpTypeId = 170;
// Clone loads with this version what Save has just written, so it has to move together with the
// format Save writes.
constexpr int16_t kCurrentFileVersion = 157;

// Type ids of module-based component types that are built as plain modules.
int ModuleTypeId(int typeId)
{
    return (typeId == 542 || typeId == 543) ? kModuleTypeId : typeId;
}

// One flag per thread, so loading on one thread does not change how ports are resolved on another.
thread_local bool t_typesLoading = false;

// Neither the empty type nor the generic one: a type a generic connector can adopt.
bool IsAdoptable(int type)
{
    return type != ctNone && type != ctTemplate;
}

// The result is never ctNone: a side that has no type to offer leaves the port generic.
int OrGeneric(int type)
{
    return IsAdoptable(type) ? type : int(ctTemplate);
}

template <class T> T* EntryAt(const std::vector<T*>& list, int index)
{
    // The sign is tested before the cast, which would turn -1 into a huge index. An unset index
    // therefore gives null.
    return (index >= 0 && size_t(index) < list.size()) ? list[size_t(index)] : nullptr;
}

template <class T> void InsertAt(std::vector<T*>& list, int index, T* entry)
{
    // An index outside the list appends: 5 in a list of three entries puts the new one at position
    // 3.
    if (index >= 0 && size_t(index) < list.size())
        list.insert(list.begin() + index, entry);
    else
        list.push_back(entry);
}

// Drops the empty entries of a list, keeping the order of the rest.
template <class T> void DropEmpty(std::vector<T*>& list)
{
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

// The order of the boundary components by the top-left corner of their bounds: by y,
// then by x; equal corners keep their order.
template <class Component> std::vector<size_t> OrderByPosition(const std::vector<Component*>& list)
{
    std::vector<Gdiplus::RectF> bounds(list.size());
    // Measured at zoom 1, so the order does not depend on how the schematic is shown.
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->GetBoundingRect(&bounds[i], 1.0f);
    std::vector<size_t> order(list.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Sorts positions and not the components, so that the same order can be applied to the
    // connector list beside them.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (bounds[a].Y != bounds[b].Y)
            return bounds[a].Y < bounds[b].Y;
        return bounds[a].X < bounds[b].X;
    });
    return order;
}

template <class T> std::vector<T*> Reordered(const std::vector<T*>& list, const std::vector<size_t>& order)
{
    std::vector<T*> result;
    result.reserve(order.size());
    // Entry i of the result is the old entry order[i]: the list a, b, c with the order 2, 0, 1
    // becomes c, a, b.
    for (size_t i : order)
        result.push_back(list[i]);
    return result;
}

// Visits the modules inside the tree below root (depth first, in contents order),
// without entering skip.
template <class F> void VisitModulesBelow(CInstCustom* root, const CInstCustom* skip, F& visit)
{
    for (CInst* component : root->GetContents().GetComponents()) {
        auto* module = component && component->IsModule() ? static_cast<CInstCustom*>(component) : nullptr;
        // Skipping a module leaves out everything below it too, as the walk does not descend into
        // it.
        if (!module || module == skip)
            continue;
        visit(module);
        VisitModulesBelow(module, skip, visit);
    }
}

// Raises the engine's suspend count while a clone is made.
class SuspendScope {
public:
    // A null engine is allowed and makes the scope do nothing, as for a clone without a target.
    // The destructor undoes the count on every way out.
    explicit SuspendScope(IEngineServices* engine) : m_engine(engine)
    {
        if (m_engine)
            m_engine->SuspendRepaints();
    }
    ~SuspendScope()
    {
        if (m_engine)
            m_engine->ResumeRepaints();
    }
    // A copy would resume a second time for one suspend.
    SuspendScope(const SuspendScope&) = delete;
    SuspendScope& operator=(const SuspendScope&) = delete;

private:
    IEngineServices* m_engine;
};

} // namespace

CInstCustom::CInstCustom(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : ComponentForwarding(ModuleTypeId(typeId), synth, parent, x, y),
      m_pSynth(synth),
      m_pContents(new ModuleContents(this)),
      m_zoom(GetOptions().defaultZoom)
{
    RegisterForActivation();
}

CInstCustom::~CInstCustom()
{
    // The engine keeps export settings by module pointer, so they go before the pointer becomes
    // invalid.
    if (IEngineServices* engine = EngineServicesOf(m_pSynth)) {
        engine->RemoveExeExportSettings(this);
        engine->RemoveVstExportSettings(this);
    }
    m_guiPrefab.reset();
    m_propertiesPrefab.reset();
    if (!IsEngineClosing()) {
        Unregister();
        UnregisterForActivation();
    }
    // Unregister above still calls the members of the activation list, so the contents, which hold
    // components, are deleted after it.
    delete m_pContents;
    m_pContents = nullptr;
}

// ---- The side the lower floors ask ---------------------------------------------------------

IParentModule* ParentModuleOf(CInstCustom* module)
{
    // The conversion needs the full class, which code that knows only IParentModule does not have.
    return module;
}

IParentModule* AsParentModule(CInst* component)
{
    return component && component->IsModule() ? static_cast<CInstCustom*>(component) : nullptr;
}

const std::vector<CInst*>& CInstCustom::GetContainedComponents() const
{
    return m_pContents->GetComponents();
}

const std::vector<CLink*>& CInstCustom::GetContainedLinks() const
{
    return m_pContents->GetLinks();
}

void CInstCustom::AddContainedComponent(CInst* component)
{
    m_pContents->AddComponent(component);
}

bool CInstCustom::ContainsComponent(const CInst* component) const
{
    return m_pContents->ContainsComponent(component);
}

void CInstCustom::ForgetRemovedComponent(const CInst* component)
{
    m_pContents->ForgetRemovedComponent(component);
}

void CInstCustom::AddContainedLink(CLink* link)
{
    m_pContents->AddLink(link);
}

void CInstCustom::RemoveContainedLink(CLink* link)
{
    m_pContents->RemoveLink(link);
}

void CInstCustom::RestoreContainedLink(CLink* link)
{
    m_pContents->RestoreLink(link);
}

// ---- Lifecycle ----------------------------------------------------------------------------

CInst* CInstCustom::Clone(CInstCustom* target)
{
    CSynth* synth = target ? target->GetSynth() : nullptr;
    SuspendScope suspend(EngineServicesOf(synth));
    // The copy is made by saving into memory and loading again, so whatever Save and Load do not
    // carry has to be set by hand below.
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store);
        Save(ar);
        // Closing flushes the archive's buffer into the file; without it the load could miss the
        // end of the data.
        ar.Close();
    }
    CInstCustom* copy = nullptr;
    if (target) {
        copy = new CInstCustom(GetTypeRecord() ? GetTypeId() : 0, synth, target, GetX(), GetY());
        // The copy joins the target before it is loaded, so its contents are built in a module
        // that already has its place in the tree.
        target->GetContents().AddComponent(copy);
    } else {
        copy = new CInstCustom(0, nullptr, nullptr, 0, 0);
    }
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        // Save puts the type id in front of the data Load expects, so it is read here and dropped.
        SHORT typeId = 0;
        ar >> typeId;
        copy->Load(ar, kCurrentFileVersion);
    }
    copy->SetName(GetName());
    copy->OnAttach();
    // Panel pointers are matched by role, since the copy has panels of its own: a shown properties
    // panel selects the copy's properties panel, any other shown panel the copy's front panel, and
    // none stays none.
    if (m_rememberedFrontPanel)
        copy->m_rememberedFrontPanel = copy->GetFrontPanelGui();
    if (!m_currentGui)
        copy->m_currentGui = nullptr;
    else if (m_currentGui->IsPropertiesGui())
        copy->m_currentGui = copy->GetPropertiesGui();
    else
        copy->m_currentGui = copy->GetFrontPanelGui();
    return copy;
}

void CInstCustom::OnRemove()
{
    Unregister();
    CInst::OnRemove();
    UnregisterForActivation();
}

void CInstCustom::OnReinsert()
{
    CInst::OnReinsert();
    Register();
    RegisterForActivation();
}

void CInstCustom::Unregister()
{
    if (!IsDeliverableRunMode()) {
        // A copy, because a member may take itself off the activation list while it is called.
        const std::vector<CInst*> members = m_activationList;
        for (CInst* member : members)
            member->Unregister();
    }
    if (m_errorMark && GetParent())
        CInst::ClearError(GetParent());
}

void CInstCustom::Register()
{
    if (!IsDeliverableRunMode()) {
        const std::vector<CInst*> members = m_activationList;
        for (CInst* member : members)
            member->Register();
    }
    if (m_errorMark && GetParent())
        CInst::MarkError(GetParent());
}

void CInstCustom::RelinkStreamPorts()
{
    for (size_t i = 0; i < m_moduleInputs.size(); ++i) {
        CInstAllIn* input = m_moduleInputs[i];
        // Each port needs a new id. L2R_ReLinkAll checks the typed inputs of a module against one
        // shared m_lastStreamRelinkId, so with a common id only the first of them would announce
        // its type.
        if (input && input->IsFixedPolyMono())
            L2R_ReLinkAll(NextTriggerId(), int16_t(i));
    }
}

void CInstCustom::Attach()
{
    SuspendScope suspend(EngineServicesOf(m_pSynth));
    const std::vector<CInst*> components = m_pContents->GetComponents();
    for (CInst* component : components)
        component->Attach();
    // Runs after the loop, so the types are announced when every component inside has been
    // attached.
    RelinkStreamPorts();
}

void CInstCustom::OnAttach()
{
    // The base step is left out only while the engine loads. A module without a synth, such as a
    // clone without target, still takes it.
    if (!(m_pSynth && EngineServicesOf(m_pSynth)->IsLoading()))
        CInst::OnAttach();
    RelinkStreamPorts();
    if (IsPropertiesGuiShown())
        RefreshPropertiesRecursive();
}

// ---- Drawing and panels as one component -------------------------------------------------

Gdiplus::RectF* CInstCustom::GetBoundingRect(Gdiplus::RectF* out, float zoom)
{
    // The box starts two units further left than the module, which covers the input connectors at
    // offset -1. At x 10, y 5, a panel of 8 by 6 and zoom 2 it is x 16, y 10, width 20, height 12.
    const float width = m_currentGui ? m_currentGui->GetWidth() : float(m_panelWidth);
    const float height = m_currentGui ? m_currentGui->GetHeight() : float(m_panelHeight);
    *out = Gdiplus::RectF((float(GetX()) - 2) * zoom, float(GetY()) * zoom, (width + 2) * zoom,
                          height * zoom);
    return out;
}

void CInstCustom::SetSize(float width, float height)
{
    SetPanelSizeFromRect(width, height);
}

void CInstCustom::SchematicMouseEvent(CMouseEvent* event)
{
    if (m_currentGui)
        m_currentGui->SchematicMouseEvent(event);
}

PanelHitInfo* CInstCustom::SchematicHitTest(Gdiplus::PointF* point)
{
    return m_currentGui ? m_currentGui->SchematicHitTest(point) : nullptr;
}

bool CInstCustom::PanelContainsPoint(float x, float y)
{
    return m_currentGui && m_currentGui->PanelContainsPoint(x, y);
}

// Seen from inside, a module input is the output of its boundary component, so this question and
// those that follow change direction and go to connector 0 of that component. A port without a
// component answers false.
bool CInstCustom::InputBelongsToSoundProcess(CSoundProcess* process, int16_t input, bool flag)
{
    CInstAllIn* component = GetModuleInput(input);
    return component && component->OutputBelongsToSoundProcess(process, 0, flag);
}

bool CInstCustom::OutputBelongsToSoundProcess(CSoundProcess* process, int16_t output, bool flag)
{
    CInstAllOut* component = GetModuleOutput(output);
    return component && component->InputBelongsToSoundProcess(process, 0, flag);
}

bool CInstCustom::IsTemplateInput(int16_t input)
{
    CInstAllIn* component = GetModuleInput(input);
    return component && component->IsTemplateOutput(0);
}

bool CInstCustom::IsTemplateOutput(int16_t output)
{
    CInstAllOut* component = GetModuleOutput(output);
    return component && component->IsTemplateInput(0);
}

bool CInstCustom::IsStreamInput(int16_t input)
{
    CInstAllIn* component = GetModuleInput(input);
    return component && component->IsStreamOutput(0);
}

bool CInstCustom::IsStreamOutput(int16_t output)
{
    CInstAllOut* component = GetModuleOutput(output);
    return component && component->IsStreamInput(0);
}

// ---- Port typing ---------------------------------------------------------------------------

void CInstCustom::SetTypesLoading(bool loading)
{
    t_typesLoading = loading;
}

bool CInstCustom::IsTypesLoading()
{
    return t_typesLoading;
}

void CInstCustom::UpdateInputProperties(int16_t input)
{
    CInstAllIn* component = GetModuleInput(input);
    CConnectorIn* port = GetInputConnector(input);
    CConnectorOut* inner = component ? component->GetOutputConnector(0) : nullptr;
    // Adopts only while the inner connector is still generic; a type taken earlier is not replaced
    // by a later link here.
    if (inner && port && IsTemplateInput(input) && inner->GetType() == ctTemplate) {
        const int linked = port->GetLinkedType();
        if (IsAdoptable(linked)) {
            inner->SetType(linked);
            // Adds the stream bit and leaves the fixed bit clear, so the port can become generic
            // again.
            component->SetFlags(uint8_t(component->GetFlags() | StreamKindBitOf(linked)));
        }
    }
    ResolveInputTypes();
}

void CInstCustom::UpdateOutputProperties(int16_t output)
{
    CInstAllOut* component = GetModuleOutput(output);
    CConnectorOut* port = GetOutputConnector(output);
    if (component && port) {
        const int portType = port->GetType();
        // The plain stream kind is asked of the component inside, the boolean and double kinds are
        // read from the outer connector's type.
        const int streamType = IsStreamOutput(output)           ? int(ctStream)
                               : portType == ctStreamBoolean ? int(ctStreamBoolean)
                               : portType == ctStreamDouble  ? int(ctStreamDouble)
                                                             : 0;
        if (streamType) {
            // Passing false keeps the component's flags. SetInputType itself resolves the outputs
            // of a module that has a parent, hence the return without another pass.
            component->SetInputType(0, streamType, false);
            return;
        }
        CConnectorIn* inner = component->GetInputConnector(0);
        if (inner && IsTemplateOutput(output) && inner->GetType() == ctTemplate) {
            const int linked = port->L2R_GetConnectedType(NextTriggerId());
            if (IsAdoptable(linked)) {
                inner->SetType(linked);
                component->SetFlags(uint8_t(component->GetFlags() | StreamKindBitOf(linked)));
            }
        }
    }
    ResolveOutputTypes();
}

void CInstCustom::ResolveInputTypes()
{
    // Works on complete pairs only; an entry without a partner at its index is left alone.
    const size_t count = std::min(m_moduleInputs.size(), m_inputs.size());
    for (size_t i = 0; i < count; ++i)
        ResolveInputType(int(i));
}

void CInstCustom::ResolveInputType(int index)
{
    CInstAllIn* component = EntryAt(m_moduleInputs, index);
    CConnectorIn* outer = EntryAt(m_inputs, index);
    CConnectorOut* inner = component ? component->GetOutputConnector(0) : nullptr;
    if (!outer || !inner)
        return;
    // Starts from the inner type and changes it only where the cases below say so. A fixed input
    // keeps it, a generic one with an adopted type keeps it while a link remains, and an untyped
    // one looks at the side that is linked.
    int type = inner->GetType();
    const bool innerLinked = inner->GetLinkCount() > 0;
    const bool outerLinked = outer->GetLinkCount() > 0;
    if (!component->IsTemplateOutput(0)) {
        if (component->IsFixedPolyMono())
            outer->R2L_SetInOutType(NextTriggerId(), type);
        if (type == ctNone)
            type = ctTemplate;
    } else if (type != ctTemplate) {
        // With the last link gone on both sides, the adopted type and its stream bits are given
        // up. Not while types are loading, when a port without links may still get them.
        if (!innerLinked && !outerLinked && !IsTypesLoading()) {
            component->SetFlags(0);
            type = ctTemplate;
        } else if (type == ctNone) {
            type = ctTemplate;
        }
    } else if (!innerLinked) {
        // A generic input linked only outside, to a ctMono producer, makes both connectors ctMono.
        // If neither side is linked, or both are while the inner type is generic, it stays
        // ctTemplate.
        if (outerLinked && m_pSynth)
            type = OrGeneric(outer->GetLinkedType());
    } else if (!outerLinked && m_pSynth) {
        type = OrGeneric(inner->L2R_GetConnectedType(NextTriggerId()));
    }
    // Both ends get the same type, even when only one of them was out of date.
    outer->SetType(type);
    inner->SetType(type);
}

void CInstCustom::ResolveOutputTypes()
{
    const size_t count = std::min(m_moduleOutputs.size(), m_outputs.size());
    for (size_t j = 0; j < count; ++j)
        ResolveOutputType(int(j));
}

void CInstCustom::ResolveOutputType(int index)
{
    CInstAllOut* component = EntryAt(m_moduleOutputs, index);
    CConnectorOut* outer = EntryAt(m_outputs, index);
    CConnectorIn* inner = component ? component->GetInputConnector(0) : nullptr;
    if (!outer || !inner)
        return;
    const int streamType = component->IsStreamInput(0)          ? int(ctStream)
                           : component->IsStreamBooleanInput(0) ? int(ctStreamBoolean)
                           : component->IsStreamDoubleInput(0)  ? int(ctStreamDouble)
                                                                : 0;
    if (streamType) {
        // The generic kind goes in first, then the consumers outside are relinked. One with a
        // concrete type can answer through the boundary component, which sets both connectors.
        inner->SetType(streamType);
        outer->L2R_ReLinkAll(NextTriggerId());
        if (m_pSynth)
            inner->R2L_SetInOutType(NextTriggerId(), streamType);
    } else if (component->IsFixedPolyMono()) {
        inner->R2L_SetInOutType(NextTriggerId(), inner->GetType());
    }
    // Read only now, because the announcements above may have changed it.
    int type = inner->GetType();
    if (component->IsTemplateInput(0)) {
        const bool innerLinked = inner->GetLinkCount() > 0;
        const bool outerLinked = outer->GetLinkCount() > 0;
        // Looks outside when nothing inside is linked, and in the next case inside when nothing
        // outside is. An inner producer of type ctMidi thus makes an unlinked module output
        // ctMidi.
        if (type == ctTemplate && !innerLinked) {
            if (outerLinked && m_pSynth)
                type = OrGeneric(outer->L2R_GetConnectedType(NextTriggerId()));
        } else if (type == ctTemplate && !outerLinked) {
            if (m_pSynth)
                type = OrGeneric(inner->GetLinkedType());
        } else if (type != ctTemplate && !innerLinked && !outerLinked && !IsTypesLoading()) {
            // As for inputs, a port without any link loses its adopted type and its stream bits.
            component->SetFlags(0);
            type = ctTemplate;
        }
    }
    if (type == ctNone)
        type = ctTemplate;
    outer->SetType(type);
    inner->SetType(type);
}

bool CInstCustom::AllConnectorsUntyped()
{
    // A module that lacks inputs or lacks outputs answers false, however untyped its other side
    // is.
    if (m_inputs.empty() || m_outputs.empty())
        return false;
    for (CConnectorIn* input : m_inputs) {
        if (input->GetType() != ctNone)
            return false;
    }
    for (CConnectorOut* output : m_outputs) {
        if (output->GetType() != ctNone)
            return false;
    }
    return true;
}

// ---- Ports ------------------------------------------------------------------------------------

CInstAllIn* CInstCustom::GetModuleInput(int index) const
{
    return EntryAt(m_moduleInputs, index);
}

CInstAllOut* CInstCustom::GetModuleOutput(int index) const
{
    return EntryAt(m_moduleOutputs, index);
}

CConnectorIn* CInstCustom::GetPortOfModuleInput(const CInstAllIn* component) const
{
    // Finds the connector by the shared position, so it does not rely on the index stored in the
    // component, which may be out of date before ArrangeConnectors.
    const size_t count = std::min(m_moduleInputs.size(), m_inputs.size());
    for (size_t i = 0; i < count; ++i) {
        if (m_moduleInputs[i] == component)
            return m_inputs[i];
    }
    return nullptr;
}

CConnectorOut* CInstCustom::GetPortOfModuleOutput(const CInstAllOut* component) const
{
    const size_t count = std::min(m_moduleOutputs.size(), m_outputs.size());
    for (size_t j = 0; j < count; ++j) {
        if (m_moduleOutputs[j] == component)
            return m_outputs[j];
    }
    return nullptr;
}

void CInstCustom::AppendModuleInput(CInstAllIn* component, CConnectorIn* port)
{
    // Both lists grow in the same call, so the new component and its connector share an index.
    m_moduleInputs.push_back(component);
    m_inputs.push_back(port);
}

void CInstCustom::RemoveModuleInput(CConnectorIn* port)
{
    auto it = std::find(m_inputs.begin(), m_inputs.end(), port);
    if (it == m_inputs.end())
        return;
    // The connector is only taken out and not deleted; the caller has to keep or free it. The
    // position is worked out before the erase, which invalidates the iterator.
    const auto index = it - m_inputs.begin();
    m_inputs.erase(it);
    if (size_t(index) < m_moduleInputs.size())
        m_moduleInputs.erase(m_moduleInputs.begin() + index);
}

void CInstCustom::InsertModuleInput(int index, CInstAllIn* component, CConnectorIn* port)
{
    // Indexes past the end append in both lists, which keeps the pair together as long as the
    // lists have equal lengths.
    InsertAt(m_inputs, index, port);
    InsertAt(m_moduleInputs, index, component);
}

void CInstCustom::AppendModuleOutput(CInstAllOut* component, CConnectorOut* port)
{
    m_moduleOutputs.push_back(component);
    m_outputs.push_back(port);
}

void CInstCustom::RemoveModuleOutput(CConnectorOut* port)
{
    auto it = std::find(m_outputs.begin(), m_outputs.end(), port);
    if (it == m_outputs.end())
        return;
    const auto index = it - m_outputs.begin();
    m_outputs.erase(it);
    if (size_t(index) < m_moduleOutputs.size())
        m_moduleOutputs.erase(m_moduleOutputs.begin() + index);
}

void CInstCustom::InsertModuleOutput(int index, CInstAllOut* component, CConnectorOut* port)
{
    InsertAt(m_outputs, index, port);
    InsertAt(m_moduleOutputs, index, component);
}

int CInstCustom::NeededHeight() const
{
    // Two units per row and two more. Three inputs and two outputs need 2 * 3 + 2 = 8, and the
    // last input sits at 6, inside that height.
    return 2 * int(std::max(m_inputs.size(), m_outputs.size())) + 2;
}

void CInstCustom::ArrangeConnectors()
{
    // Empty entries go first, since the ordering and numbering below use each entry without a null
    // test.
    DropEmpty(m_inputs);
    DropEmpty(m_moduleInputs);
    DropEmpty(m_outputs);
    DropEmpty(m_moduleOutputs);

    // One order is applied to both lists, so they must match in length; if not, the present order
    // is kept. Moving a boundary component above another inside the module thus swaps their
    // connectors outside, links included.
    if (m_inputs.size() == m_moduleInputs.size()) {
        const std::vector<size_t> order = OrderByPosition(m_moduleInputs);
        m_moduleInputs = Reordered(m_moduleInputs, order);
        m_inputs = Reordered(m_inputs, order);
    }
    for (size_t k = 0; k < m_inputs.size(); ++k) {
        m_inputs[k]->SetIndex(int(k));
        m_inputs[k]->SetOffsets(-1, int16_t(2 * k + 2));
        // This index is what the boundary component uses to find its connector, so it must be
        // refreshed after every change to the lists.
        if (k < m_moduleInputs.size())
            m_moduleInputs[k]->SetInIndex(int(k));
    }

    if (m_outputs.size() == m_moduleOutputs.size()) {
        const std::vector<size_t> order = OrderByPosition(m_moduleOutputs);
        m_moduleOutputs = Reordered(m_moduleOutputs, order);
        m_outputs = Reordered(m_outputs, order);
    }
    // A stored width can be any 32-bit value; the offset keeps its low 16 bits.
    const int16_t right = int16_t(int64_t(GetPanelWidth()) - 1);
    for (size_t k = 0; k < m_outputs.size(); ++k) {
        m_outputs[k]->SetIndex(int(k));
        // Output connectors stand at the panel width less one, so any change of width has to be
        // followed by this method. A width of 20 puts them at 19.
        m_outputs[k]->SetOffsets(right, int16_t(2 * k + 2));
        if (k < m_moduleOutputs.size())
            m_moduleOutputs[k]->SetOutIndex(int(k));
    }

    // The height only grows here. With three inputs a height of 6 becomes 8, while one of 12
    // stays.
    const int needed = NeededHeight();
    if (m_currentGui) {
        if (m_currentGui->GetHeight() < float(needed)) {
            m_currentGui->SetFaceSize(m_currentGui->GetWidth(), float(needed));
            m_currentGui->AutoSize();
        }
    } else if (m_panelHeight < needed) {
        m_panelHeight = needed;
    }
}

CInst* CInstCustom::FindInstanceByType(int typeId) const
{
    for (CInst* component : m_pContents->GetComponents()) {
        if (!component)
            continue;
        // A component is tested before its own contents, and those before its next neighbour. The
        // module the search starts from is not tested.
        if (component->GetTypeId() == typeId)
            return component;
        if (component->IsModule()) {
            if (CInst* found = static_cast<const CInstCustom*>(component)->FindInstanceByType(typeId))
                return found;
        }
    }
    return nullptr;
}

CLink* CInstCustom::AddLink(CInst* source, int output, CInst* target, int input)
{
    if (!source || !target)
        return nullptr;
    CConnectorOut* start = source->GetOutputConnector(int16_t(output));
    CConnectorIn* end = target->GetInputConnector(int16_t(input));
    // Both connectors are checked before the link is created, so a failed call leaves nothing to
    // free.
    if (!start || !end)
        return nullptr;
    CLink* link = new CLink(this);
    link->SetStart(start);
    link->SetEnd(end);
    // The link gets both ends before it enters the contents, so it is not seen there half
    // connected.
    m_pContents->AddLink(link);
    return link;
}

// ---- Panels ---------------------------------------------------------------------------------

CInstModuleGui* CInstCustom::GetFrontPanelGui() const
{
    // With several front panels the one added first is returned, which need not be the one shown.
    for (CInstModuleGui* gui : m_guiList) {
        if (!gui->IsPropertiesGui())
            return gui;
    }
    return nullptr;
}

CInstModuleGui* CInstCustom::GetPropertiesGui() const
{
    for (CInstModuleGui* gui : m_guiList) {
        if (gui->IsPropertiesGui())
            return gui;
    }
    return nullptr;
}

int CInstCustom::CountModuleGuis() const
{
    return int(std::count_if(m_guiList.begin(), m_guiList.end(),
                             [](CInstModuleGui* gui) { return !gui->IsPropertiesGui(); }));
}

bool CInstCustom::IsPropertiesGuiShown() const
{
    return m_currentGui && m_currentGui->IsPropertiesGui();
}

int CInstCustom::GetPanelWidth() const
{
    return m_currentGui ? crt::FloatToInt(m_currentGui->GetWidth()) : m_panelWidth;
}

int CInstCustom::GetPanelHeight() const
{
    return m_currentGui ? crt::FloatToInt(m_currentGui->GetHeight()) : m_panelHeight;
}

Gdiplus::RectF CInstCustom::GetGuiRect() const
{
    return m_currentGui ? m_currentGui->GetPanelRect() : Gdiplus::RectF();
}

bool CInstCustom::IsFrontPanelVisible() const
{
    CInstModuleGui* front = GetFrontPanelGui();
    return front && front->IsVisible();
}

void CInstCustom::SetFrontPanelVisible(bool visible)
{
    if (CInstModuleGui* front = GetFrontPanelGui())
        front->SetVisible(visible);
}

bool CInstCustom::HasGuiFrame() const
{
    // Without a panel the module counts as framed, whereas HasGuiEdgeFlag answers false in that
    // case.
    return !m_currentGui || m_currentGui->HasFrame();
}

bool CInstCustom::HasGuiEdgeFlag(int bits) const
{
    return m_currentGui && m_currentGui->HasEdgeFlag(bits);
}

void CInstCustom::SetPanelRectRounded(const Gdiplus::RectF& rect)
{
    if (m_currentGui)
        m_currentGui->SetPanelRectRounded(rect, true);
}

void CInstCustom::UpdatePanelLayout()
{
    // The panel settles its size first, because ArrangeConnectors places the outputs by its width.
    if (m_currentGui)
        m_currentGui->AutoSize();
    ArrangeConnectors();
}

void CInstCustom::AddModuleGui(CInstModuleGui* gui)
{
    // Null means that no panel is shown or remembered; the list of panels is not touched.
    if (!gui) {
        m_currentGui = nullptr;
        m_rememberedFrontPanel = nullptr;
        ArrangeConnectors();
        return;
    }
    if (!gui->IsPropertiesGui()) {
        // A prefab panel gives way to another panel of its kind. The comparison keeps it from
        // dropping itself when its own panel is the one being added.
        if (m_guiPrefab && m_guiPrefab->IsOn() && m_guiPrefab->GetGui() != gui)
            m_guiPrefab->Drop();
    } else if (m_propertiesPrefab && m_propertiesPrefab->IsOn() && m_propertiesPrefab->GetGui() != gui) {
        m_propertiesPrefab->Drop();
    }
    m_guiList.push_back(gui);
    // A properties panel joins the list but does not replace a panel already shown; a front panel
    // does replace it.
    if (gui->IsPropertiesGui() && m_currentGui)
        return;
    m_currentGui = gui;
    if (!gui->IsPropertiesGui())
        m_rememberedFrontPanel = gui;
    m_currentGui->AutoSize();
    ArrangeConnectors();
}

void CInstCustom::RemoveModuleGui(CInstModuleGui* gui)
{
    // A GUI that is not in the list (taken out already) changes nothing.
    if (!gui || std::find(m_guiList.begin(), m_guiList.end(), gui) == m_guiList.end())
        return;
    if (!gui->IsPropertiesGui()) {
        // Brings back a prefab that had given way, when the panel being removed is not its own.
        if (m_guiPrefab && m_guiPrefab->GetGui() != gui && m_guiPrefab->HasGivenWay())
            m_guiPrefab->SetOn(true);
    } else if (m_propertiesPrefab && m_propertiesPrefab->GetGui() != gui &&
               m_propertiesPrefab->HasGivenWay()) {
        m_propertiesPrefab->SetOn(true);
    }
    m_guiList.erase(std::remove(m_guiList.begin(), m_guiList.end(), gui), m_guiList.end());
    if (m_currentGui == gui)
        m_currentGui = nullptr;
    // Removing a shown properties panel brings the remembered front panel back. Removing the
    // remembered front panel while it is shown leaves the module without a panel.
    if (m_rememberedFrontPanel == gui)
        m_rememberedFrontPanel = nullptr;
    else
        m_currentGui = m_rememberedFrontPanel;
}

// Takes off the two units GetBoundingRect adds to the width, but does not go below 2: a width of
// 10.2 is rounded up to 11 and gives 9. The subtraction is done in 64 bits so that the lowest int
// cannot overflow.
void CInstCustom::SetPanelSizeFromRect(float width, float height)
{
    // Sizes come from stored panels: any float, converted as the x86 conversion does.
    const int w = int(std::max<int64_t>(2, int64_t(crt::FloatToInt(std::ceil(width))) - 2));
    // Without a panel the height passed in is ignored and the connectors decide: two outputs give
    // 6, no connectors give 3.
    int h = m_currentGui ? crt::FloatToInt(std::ceil(height)) : 3;
    h = std::max(h, NeededHeight());
    if (m_currentGui) {
        m_currentGui->SetFaceSize(float(w), float(h));
        m_currentGui->AutoSize();
    } else {
        m_panelWidth = w;
        m_panelHeight = h;
    }
    ArrangeConnectors();
}

void CInstCustom::SetOwnPanelSize(int width, int height)
{
    // Stored as given, without a minimum and without moving the connectors, which follow at the
    // next ArrangeConnectors.
    m_panelWidth = width;
    m_panelHeight = height;
}

// ---- Module numbers and searches ----------------------------------------------------------

template <class F> void CInstCustom::ForEachOtherModule(F visit)
{
    // Starts below the top module, which is not visited itself, and leaves out this module with
    // all it contains. When this is the top module, or there is no synth, nothing is visited.
    CInstCustom* top = m_pSynth ? EngineServicesOf(m_pSynth)->GetTopModule() : nullptr;
    if (top && top != this)
        VisitModulesBelow(top, this, visit);
}

void CInstCustom::ClearModuleNumbers()
{
    // 0 stands for "no number"; the searches below treat anything under 1 that way.
    m_moduleNumber = 0;
    auto clear = [](CInstCustom* module) { module->m_moduleNumber = 0; };
    VisitModulesBelow(this, nullptr, clear);
}

bool CInstCustom::IsModuleNumberTaken()
{
    if (!m_pSynth || m_moduleNumber < 1)
        return false;
    bool taken = false;
    ForEachOtherModule([&](CInstCustom* module) { taken = taken || module->m_moduleNumber == m_moduleNumber; });
    return taken;
}

bool CInstCustom::IsModuleNumberUsedUnder(CInstCustom* tree)
{
    if (!tree || m_moduleNumber < 1)
        return false;
    // The root of the tree is tested here because the walk only visits modules below it.
    if (tree != this && tree->m_moduleNumber == m_moduleNumber)
        return true;
    bool used = false;
    auto check = [&](CInstCustom* module) { used = used || module->m_moduleNumber == m_moduleNumber; };
    // Passing this module as the one to skip keeps it from finding its own number or those of its
    // contents.
    VisitModulesBelow(tree, this, check);
    return used;
}

int CInstCustom::CountModulesWithNumber()
{
    if (m_moduleNumber <= 0)
        return 0;
    // Counts itself first. A numbered module without a synth, or with m_dragMark set, therefore
    // answers 1 without a search.
    int count = 1;
    if (m_pSynth && !m_dragMark)
        ForEachOtherModule([&](CInstCustom* module) { count += module->m_moduleNumber == m_moduleNumber; });
    return count;
}

CInst* CInstCustom::FindHelpComponent() const
{
    for (CInst* component : m_pContents->GetComponents()) {
        if (component->GetTypeId() == kModuleHelpTypeId)
            return component;
    }
    return nullptr;
}

CString CInstCustom::GetModuleHelpText() const
{
    // The cast gives null both for no help component and for one without the interface, and either
    // way the text is empty.
    auto* help = dynamic_cast<IModuleHelpText*>(FindHelpComponent());
    return help ? help->GetHelpText() : CString();
}

CInst* CInstCustom::GetFocusComponent(bool second)
{
    IEngineServices* engine = EngineServicesOf(m_pSynth);
    CInst* remembered = engine ? (second ? engine->GetSecondFocusComponent() : engine->GetFocusComponent())
                               : nullptr;
    if (!remembered)
        return nullptr;
    // Accepts the remembered component if it lies directly in this module, else its parent if that
    // does. One nested two or more modules deeper gives null.
    if (m_pContents->ContainsComponent(remembered))
        return remembered;
    CInst* parent = remembered->GetParent();
    return (parent && m_pContents->ContainsComponent(parent)) ? parent : nullptr;
}

bool CInstCustom::IsExportIoLayout()
{
    // Tests for one MIDI input and two outputs, each of them ctMono or ctStream. The sizes are
    // checked first, which makes the access to the first input valid.
    if (m_inputs.size() != 1 || m_outputs.size() != 2 || m_inputs[0]->GetType() != ctMidi)
        return false;
    return std::all_of(m_outputs.begin(), m_outputs.end(), [](CConnectorOut* output) {
        return output->GetType() == ctMono || output->GetType() == ctStream;
    });
}

void CInstCustom::CollectFlattened(std::vector<CInst*>& list)
{
    for (CInst* component : m_pContents->GetComponents()) {
        // A module with "(T)" in its name is replaced by its contents, at any depth; other modules
        // stay one entry. A, then such a module holding B and C, then D gives A, B, C, D.
        if (component->IsModule() && component->GetName().Find("(T)") >= 0)
            static_cast<CInstCustom*>(component)->CollectFlattened(list);
        else
            list.push_back(component);
    }
}

void CInstCustom::ForwardToContents(std::vector<CInst*>& list, int typeId)
{
    m_pContents->CollectComponentsOfType(list, typeId);
}

CInst* CInstCustom::CreateComponentAt(int x, int y, int typeId, float zoom)
{
    if (x < 0 || y < 0)
        return nullptr;
    // Turns a position on the zoomed schematic into grid units, rounded to the nearest: 25 at zoom
    // 2 is 12.5, and with the added half 13.
    const int gridX = crt::FloatToInt(double(float(x) / zoom + 0.5f));
    const int gridY = crt::FloatToInt(double(float(y) / zoom + 0.5f));
    CInst* component = CreateInstanceOfType(this, typeId, m_pSynth, gridX, gridY);
    // Creating a component does not put it into the contents, so that is done here; a null result
    // is passed back to the caller.
    if (component)
        m_pContents->AddComponent(component);
    return component;
}

void CInstCustom::DestroyPropertyPrefabs()
{
    // A copy, since destroying a prefab may change the contents during the loop.
    const std::vector<CInst*> components = m_pContents->GetComponents();
    for (CInst* component : components) {
        if (component->IsInPropertyMode()) {
            component->DestroyPropertyPrefab();
        } else if (component->IsModule()) {
            auto* module = static_cast<CInstCustom*>(component);
            // A nested module with a properties panel of its own is left alone, together with
            // everything inside it.
            if (!module->HasPropertiesGui())
                module->DestroyPropertyPrefabs();
        }
    }
}

namespace {

// The registry's counting flag set for a scope, then put back as it was.
class RegistryCountingScope {
public:
    // Remembers the previous setting, so scopes can nest: in a recursive call the inner scope puts
    // back true and the outermost one the value from before. A null engine is skipped.
    explicit RegistryCountingScope(IEngineServices* engine)
        : m_engine(engine), m_previous(engine && engine->SetRegistryCounting(true))
    {
    }
    ~RegistryCountingScope()
    {
        if (m_engine)
            m_engine->SetRegistryCounting(m_previous);
    }
    RegistryCountingScope(const RegistryCountingScope&) = delete;
    RegistryCountingScope& operator=(const RegistryCountingScope&) = delete;

private:
    IEngineServices* m_engine;
    bool m_previous;
};

} // namespace

void CInstCustom::CallEditHookRecursive()
{
    const RegistryCountingScope counting(Engine());
    // A copy, as creating a property prefab may add to the contents while they are walked.
    const std::vector<CInst*> components = m_pContents->GetComponents();
    for (CInst* component : components) {
        if (component->IsPropertyControl())
            component->CreatePropertyPrefab();
        else if (component->IsModule())
            static_cast<CInstCustom*>(component)->CallEditHookRecursive();
    }
}

void CInstCustom::Refresh()
{
    const std::vector<CInst*> components = m_pContents->GetComponents();
    for (CInst* component : components)
        component->Refresh();
}

void CInstCustom::RefreshPropertiesRecursive()
{
    const std::vector<CInst*> components = m_pContents->GetComponents();
    for (CInst* component : components) {
        if (component->IsInPropertyMode())
            component->ResendPropertyValue();
        // Not an else: a module that is itself in property mode resends its value and still has
        // its contents refreshed.
        if (component->IsModule())
            static_cast<CInstCustom*>(component)->RefreshPropertiesRecursive();
    }
}

void CInstCustom::CountContents(int& components, int& links) const
{
    // Adds to the caller's counters, which must be set beforehand. A nested module counts as one
    // component and its contents on top: two components, one of them a module with three, make
    // five.
    components += int(m_pContents->GetComponents().size());
    links += int(m_pContents->GetLinks().size());
    for (CInst* component : m_pContents->GetComponents()) {
        if (component->IsModule())
            static_cast<const CInstCustom*>(component)->CountContents(components, links);
    }
}

// ---- Activation list -------------------------------------------------------------------------

void CInstCustom::AddToActivationList(CInst* component)
{
    m_activationList.push_back(component);
}

void CInstCustom::RemoveFromActivationList(CInst* component)
{
    // Takes out every entry for the component. Adding does not check for duplicates, so one
    // removal undoes several additions.
    m_activationList.erase(std::remove(m_activationList.begin(), m_activationList.end(), component),
                           m_activationList.end());
}

// ---- Forwarding across the ports ------------------------------------------------------------

CConnectorIn* CInstCustom::InnerOfOutputPort(int output) const
{
    // Checked against the connector list here and against the component list in GetModuleOutput,
    // as the two can differ in length.
    if (output < 0 || size_t(output) >= m_outputs.size())
        return nullptr;
    CInstAllOut* component = GetModuleOutput(output);
    return component ? component->GetInputConnector(0) : nullptr;
}

CConnectorOut* CInstCustom::InnerOfInputPort(int input) const
{
    if (input < 0 || size_t(input) >= m_inputs.size())
        return nullptr;
    CInstAllIn* component = GetModuleInput(input);
    return component ? component->GetOutputConnector(0) : nullptr;
}

template <class Result, class Ask, class Neutral>
Result CInstCustom::PassUpstream(int16_t output, const char*, Ask ask, Neutral neutral)
{
    // A request from a consumer outside enters at a module output and goes on from the input of
    // the boundary component behind it. With no such connector the caller gets the neutral answer.
    return AskOne<Result>(InnerOfOutputPort(output), ask, neutral);
}

template <class Result, class Ask, class Neutral>
Result CInstCustom::PassDownstream(int16_t input, const char*, Ask ask, Neutral neutral)
{
    // The mirror case: what arrives at a module input leaves inside through the output of its
    // boundary component.
    return AskOne<Result>(InnerOfInputPort(input), ask, neutral);
}

// The link passed in belongs to the level outside and is dropped; the inner connector is asked
// without it.
void CInstCustom::R2L_SetMouseCapture(CallId id, CLink*, int16_t output)
{
    if (CConnectorIn* inner = InnerOfOutputPort(output))
        inner->R2L_SetMouseCapture(id);
}

void CInstCustom::R2L_SetInOutType(CallId id, int type, int16_t output)
{
    // Goes to the component and not to its connector, because the component sets the type on both
    // sides of the boundary before passing it inside.
    if (CInstAllOut* component = GetModuleOutput(output))
        component->R2L_SetInOutType(id, type, output);
}

void CInstCustom::L2R_ReLinkAll(CallId id, int16_t input)
{
    CInstAllIn* component = GetModuleInput(input);
    if (!component)
        return;
    if (component->IsFixedPolyMono()) {
        // Only a typed poly or mono input is checked here, as it turns the walk round and
        // announces its type upstream. In the other case the call goes on inside with the same id.
        if (!CheckNewCallId(id, &m_lastStreamRelinkId))
            return;
        // The announcement is a new walk in the other direction and so gets a new id.
        if (CConnectorIn* port = GetInputConnector(input))
            port->R2L_SetInOutType(NextTriggerId(), port->GetType());
        return;
    }
    if (CConnectorOut* inner = component->GetOutputConnector(0))
        inner->L2R_ReLinkAll(id);
}

// Placed in this file because the forwarding methods need the bodies of PassUpstream and
// PassDownstream, which are defined only here.
template class ComponentForwarding<CInstCustom, CInst>;

void CInstCustom::ExportExecutable()
{
    // The command is looked up at each call; while none is installed the export does nothing.
    if (auto command = GetModuleExportCommands().exportExecutable)
        command(*this);
}

void CInstCustom::ExportVst()
{
    if (auto command = GetModuleExportCommands().exportVst)
        command(*this);
}

bool CInstCustom::CheckDriverDlls()
{
    DriverNoticeWalk walk = GetDriverNoticeWalk();
    // Without an installed walk the answer is false, the same as when the walk itself answers
    // false.
    return walk && walk(this);
}
