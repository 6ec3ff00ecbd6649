/*
 * Implements the base behaviour that schematic components share: owning connectors, storing and
 * copying themselves, joining and leaving a module, drawing, and spreading stream types and error
 * marks. The type record supplies the declared connectors, and the constructor turns them into the
 * two lists that most later operations index with a bounds check. The engine is found through the
 * cached parent side, so once the parent is forgotten, engine-dependent steps are skipped or fall
 * back to a default. Stream types settle in two waves: relinking runs downstream through the
 * outputs, and poly or mono inputs answer by announcing their type upstream, with call ids
 * stopping each wave at components it has already visited. Work that needs the engine or module
 * must therefore come before the parent pointers are cleared.
 */
#include "engine/protocol/CInst.h"

#include "engine/protocol/services/ExportProgress.h"
#include "catalogue/types/CInOutSymbol.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CInstProxy.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/GuiItem.h"
#include "engine/protocol/services/ModulePanel.h"
#include "base/COptions.h"
#include "engine/protocol/services/CTimedEventMIDI.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/ITypeRecord.h"
#include "engine/protocol/services/ParentModule.h"
#include "platform/mfc/CMutex.h"
#include "engine/protocol/services/ProcessState.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "platform/mfc/CMemFile.h"
#include "platform/win/MessageBox.h"

#include <algorithm>
#include <atomic>

namespace {

// Call ids of components without an engine.
std::atomic<CallId> g_processCallId{0};

constexpr int kModuleTypeId = 1;
constexpr uint16_t kMaxPosition = 1020;
// Clone hands this to Load for a record that Save has just written, so it has to keep pace with
// the layout Save and the SaveBin overrides produce.
constexpr int16_t kCurrentFileVersion = 157;

// A position above 1020 is folded back by steps of 1020.
uint16_t FoldPosition(uint16_t value)
{
    // The upper bound is included: 1020 stays 1020, 1021 becomes 1 and 2040 becomes 1020. Only an
    // input of 0 gives 0.
    while (value > kMaxPosition)
        value = uint16_t(value - kMaxPosition);
    return value;
}

bool IsPolyOrMono(int type)
{
    return ConnectorTypeIs(type, ctkPolyOrMono);
}

bool IsGenericStream(int type)
{
    return type == ctStream || type == ctStreamBoolean || type == ctStreamDouble;
}

// The type a generic stream connector takes when a consumer announces a stream type.
int ConcreteStreamType(int declared, int arriving)
{
    // The arriving type picks only the family and the declared type picks the variant:
    // ctStreamDouble with an arriving ctPoly gives ctPolyDouble. If the arriving type is in
    // neither family and is not a four-lane type, the declared generic type comes back unchanged,
    // which is how a reset travels through the same function.
    int family = ConnectorTypeIs(arriving, ctkPoly)   ? ctPoly
                 : ConnectorTypeIs(arriving, ctkMono) ? ctMono
                                                      : ctStream;
    // The four-lane types are tested before the family for plain and double streams. A boolean
    // stream has no four-lane variant here and follows the family alone.
    bool fourLanes = arriving == ctMono4 || arriving == ctMono4Double;
    switch (declared) {
    case ctStream:
        return fourLanes ? ctMono4 : family;
    case ctStreamBoolean:
        return family == ctPoly ? ctPolyBoolean : family == ctMono ? ctMonoBoolean : ctStreamBoolean;
    case ctStreamDouble:
        return fourLanes ? ctMono4Double
               : family == ctPoly ? ctPolyDouble
               : family == ctMono ? ctMonoDouble
                                  : ctStreamDouble;
    default:
        return declared;
    }
}

// The shared bounds check behind the index-based accessors: a negative index or one past the end
// gives null, and callers turn that into a no-op or a neutral answer.
template <class T> T* ConnectorAt(const std::vector<T*>& list, int index)
{
    return (index >= 0 && size_t(index) < list.size()) ? list[size_t(index)] : nullptr;
}

} // namespace

CInst::CInst(int typeId, CSynth*, CInstCustom* parent, int16_t x, int16_t y)
    : m_pParent(parent), m_parentSide(ParentModuleOf(parent)), m_pTypeRecord(::GetTypeRecord(typeId)), m_x(uint16_t(x)), m_y(uint16_t(y)),
      m_proxy(new CInstProxy(this))
{
    // A component of type id 1 starts with empty connector lists even though it has a type record,
    // so code that walks the record's connector counts must also respect the list sizes.
    if (m_pTypeRecord && typeId != kModuleTypeId) {
        m_pTypeRecord->CreateOutputConnectors(this, m_outputs);
        m_pTypeRecord->CreateInputConnectors(this, m_inputs);
    }
    // One poly or mono input is enough to need OnAttach after loading; the break keeps the
    // component from being added once per such input.
    for (CConnectorIn* input : m_inputs) {
        if (IsPolyOrMono(input->GetType())) {
            TrackNewInstance();
            break;
        }
    }
}

// After DetachForLaterDeletion or ForgetParentModule both parent pointers are null, so the engine
// and module steps below are skipped and only the proxy and any remaining connectors are dealt
// with.
CInst::~CInst()
{
    // Queued timed events for this component go, and one under way on another thread is
    // waited for; events held elsewhere find the proxy empty and are dropped.
    if (IEngineServices* engine = Engine())
        engine->ForgetTimedEventTarget(this, false);
    // Emptying the proxy comes before giving up this component's hold on it, because timed events
    // may keep the proxy alive longer than the component.
    m_proxy->Clear();
    m_proxy->Release();
    // A component that its module removed (for undo) is deleted by whoever kept it.
    if (m_pParent)
        ParentModuleOf(m_pParent)->ForgetRemovedComponent(this);
    DeleteConnectors();
}

// ---- Persistence ---------------------------------------------------------------------

void CInst::ReadPosition(CArchive& ar, int16_t fileVersion)
{
    if (fileVersion < 121) {
        BYTE x = 0, y = 0;
        ar >> x >> y;
        m_x = x;
        m_y = y;
    } else {
        WORD x = 0, y = 0;
        ar >> x >> y;
        m_x = x;
        m_y = y;
    }
    // Both file layouts pass through the fold, so loaded coordinates end up within 0 to 1020. A
    // stored 65535, for example, loses 1020 sixty-four times and becomes 255.
    m_x = FoldPosition(m_x);
    m_y = FoldPosition(m_y);
}

void CInst::WritePosition(CArchive& ar)
{
    if (GetOptions().savePositionsAsBytes)
        ar << BYTE(m_x) << BYTE(m_y);
    else
        ar << SHORT(m_x) << SHORT(m_y);
}

void CInst::Load(CArchive& ar, int16_t fileVersion)
{
    if (ExportProgress* progress = ProgressOf(this)) {
        // On cancellation nothing is read: position and name keep their values and the archive
        // does not advance past this record.
        if (progress->IsCancelled())
            return;
        progress->Step(false);
    }
    ReadPosition(ar, fileVersion);
    ar >> m_name;
    LoadBin(ar, fileVersion);
}

void CInst::Save(CArchive& ar)
{
    if (ExportProgress* progress = ProgressOf(this)) {
        if (progress->IsCancelled())
            return;
        progress->Step(false);
    }
    if (m_pTypeRecord)
        ar << SHORT(m_pTypeRecord->GetTypeId());
    WritePosition(ar);
    ar << m_name;
    SaveBin(ar);
}

CInst* CInst::Clone(CInstCustom* target)
{
    if (!target || !m_pTypeRecord)
        return nullptr;
    CMemFile file(100000);
    {
        CArchive ar(&file, CArchive::store, 4096);
        Save(ar);
        // Closing flushes what is still in the 4096-byte archive buffer to the memory file, so the
        // rewind and the reading archive below see the whole record.
        ar.Close();
    }
    file.SeekToBegin();
    IParentModule* module = ParentModuleOf(target);
    CInst* copy = CreateInstanceOfType(target, GetTypeId(), module->AsComponent()->GetSynth(), m_x, m_y);
    if (!copy)
        return nullptr;
    module->AddContainedComponent(copy);
    CArchive ar(&file, CArchive::load, 4096);
    SHORT typeId = 0;
    // Save puts the type id in front of the record but Load does not expect it, so it has to be
    // consumed here; otherwise Load would take it for the position.
    ar >> typeId;
    copy->Load(ar, kCurrentFileVersion);
    copy->SetName(m_name);
    return copy;
}

// ---- Lifecycle -------------------------------------------------------------------------

void CInst::OnRemove()
{
    for (CConnectorIn* input : m_inputs)
        input->DetachAllLinks();
    for (CConnectorOut* output : m_outputs)
        output->DetachAllLinks();
}

// Clearing the lists after the deletes makes a second call harmless. That matters when
// DetachForLaterDeletion has run first and the destructor calls this again.
void CInst::DeleteConnectors()
{
    for (CConnectorIn* input : m_inputs)
        delete input;
    m_inputs.clear();
    for (CConnectorOut* output : m_outputs)
        delete output;
    m_outputs.clear();
}

void CInst::ClearConnectorsAndCleanup()
{
    // The object is gone when this returns, so it must have been created with new and the caller
    // may not touch it afterwards.
    delete this;
}

void CInst::DetachForLaterDeletion()
{
    if (IEngineServices* engine = Engine()) {
        engine->ForgetTimedEventTarget(this, true);
        engine->ForgetInstance(this);
    }
    // This and the module call below still need the parent pointers, which is why those are
    // cleared last. Clearing them earlier would leave the module's lists pointing at a component
    // that is about to be deleted.
    UnregisterForActivation();
    if (m_parentSide)
        m_parentSide->ForgetRemovedComponent(this);
    DeleteConnectors();
    m_pParent = nullptr;
    m_parentSide = nullptr;
}

// The reverse of OnRemove, so that every link finds its old place in the other
// connectors' lists.
void CInst::OnReinsert()
{
    for (auto output = m_outputs.rbegin(); output != m_outputs.rend(); ++output)
        (*output)->ReattachAllLinks();
    for (auto input = m_inputs.rbegin(); input != m_inputs.rend(); ++input)
        (*input)->ReattachAllLinks();
}

void CInst::Unregister()
{
    if (IEngineServices* engine = Engine())
        engine->ForgetInstance(this);
}

void CInst::OnAttach()
{
    for (size_t i = 0; i < m_inputs.size(); ++i) {
        // Each input starts its own chain with a fresh id. With one shared id, L2R_ReLinkAll would
        // accept the first input and reject the others as already handled, and their types would
        // not be announced.
        if (IsPolyOrMono(m_inputs[i]->GetType()))
            L2R_ReLinkAll(NextTriggerId(), int16_t(i));
    }
}

void CInst::Attach()
{
    // The engine is looked up once, so the suspend and the resume reach the same object even if
    // OnAttach changes what Engine() would answer.
    IEngineServices* engine = Engine();
    if (engine)
        engine->SuspendRepaints();
    OnAttach();
    if (engine)
        engine->ResumeRepaints();
}

void CInst::TrackNewInstance()
{
    // Outside loading this does nothing; a component created then is not queued here for a later
    // OnAttach.
    IEngineServices* engine = Engine();
    if (engine && engine->IsLoading())
        engine->AddNewInstance(this);
}

void CInst::RegisterForActivation()
{
    if (!IsDeliverableRunMode() && GetSynth() && m_pParent)
        ParentModuleOf(m_pParent)->AddToActivationList(this);
}

void CInst::UnregisterForActivation()
{
    if (!IsDeliverableRunMode() && GetSynth() && m_pParent)
        ParentModuleOf(m_pParent)->RemoveFromActivationList(this);
}

void CInst::ForgetParentModule()
{
    for (CConnectorIn* input : m_inputs) {
        for (CLink* link : input->GetLinks())
            link->ForgetModule();
    }
    for (CConnectorOut* output : m_outputs) {
        for (CLink* link : output->GetLinks())
            link->ForgetModule();
    }
    // Both pointers are cleared together: engine lookups go through m_parentSide, while the module
    // checks test m_pParent.
    m_pParent = nullptr;
    m_parentSide = nullptr;
}

// ---- Drawing ---------------------------------------------------------------------------

void CInst::DrawAtPosition(Gdiplus::Graphics* graphics, float zoom, int drawFlags)
{
    Draw(graphics, float(m_x), float(m_y), zoom, drawFlags);
}

void CInst::DrawConnectorsAtPosition(Gdiplus::Graphics* graphics, float zoom)
{
    DrawConnectors(graphics, float(m_x), float(m_y), zoom, 0);
}

void CInst::Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int)
{
    if (!m_pTypeRecord || zoom == 0)
        return;
    // The error and superseded outlines and the caption come with the drawing layer.
    m_pTypeRecord->DrawGlyphs(graphics, zoom, x, y, true);
    // The four calls build the picture from back to front: shadow glyphs, shadow connectors,
    // glyphs, connectors. Reordering them would let shadows cover finished parts.
    DrawConnectors(graphics, x, y, zoom, 1);
    m_pTypeRecord->DrawGlyphs(graphics, zoom, x, y, false);
    DrawConnectors(graphics, x, y, zoom, 0);
}

void CInst::DrawConnectors(Gdiplus::Graphics* graphics, float x, float y, float zoom, int shadowPass)
{
    for (CConnectorOut* output : m_outputs)
        output->Draw(graphics, zoom, x, y, shadowPass != 0);
    for (CConnectorIn* input : m_inputs)
        input->Draw(graphics, zoom, x, y, shadowPass != 0);
}

Gdiplus::RectF* CInst::GetBoundingRect(Gdiplus::RectF* out, float zoom)
{
    if (!m_pTypeRecord) {
        *out = Gdiplus::RectF(-999, -999, -999, -999);
        return out;
    }
    // The offset is added before scaling: with a body X of 2, a position of 10 and a zoom of 3 the
    // left edge is 36, and a width of 4 becomes 12.
    Gdiplus::RectF body = m_pTypeRecord->GetBounds();
    *out = Gdiplus::RectF((body.X + float(m_x)) * zoom, (body.Y + float(m_y)) * zoom,
                          body.Width * zoom, body.Height * zoom);
    return out;
}

void CInst::MoveBy(int dx, int dy)
{
    m_x = uint16_t(m_x + dx);
    m_y = uint16_t(m_y + dy);
}

CStateData* CInst::GetData()
{
    // Reached only by a component that has no override; it reports the problem to the user and
    // returns null, so callers must cope with a missing state.
    AfxMessageBox("Error: GetData");
    return nullptr;
}

// On the direct path the state is still owned here and destroyed on return, so a SetData override
// must copy what it needs and not keep the pointer. A null state is ignored.
void CInst::RecordStateChange(std::unique_ptr<CStateData> state)
{
    if (!state)
        return;
    IEngineServices* engine = Engine();
    if (engine && engine->GetView())
        GetSchematicViewServices().RecordStateChange(engine->GetView(), this, std::move(state));
    else
        SetData(state.get());
}

bool CInst::InputBelongsToSoundProcess(CSoundProcess* process, int16_t, bool)
{
    // A plain pointer comparison: a component without a sound process answers true when asked
    // about a null process.
    return process == m_pSoundProcess;
}

bool CInst::OutputBelongsToSoundProcess(CSoundProcess* process, int16_t, bool)
{
    return process == m_pSoundProcess;
}

bool CInst::IsSuperseded()
{
    return m_pTypeRecord && (m_pTypeRecord->GetFlags() & 8) != 0;
}

// ---- Connectors and types --------------------------------------------------------------

bool CInst::IsTemplateInput(int16_t input)
{
    CConnectorIn* c = ConnectorAt(m_inputs, input);
    return c && c->GetType() == ctTemplate;
}

bool CInst::IsTemplateOutput(int16_t output)
{
    CConnectorOut* c = ConnectorAt(m_outputs, output);
    return c && c->GetType() == ctTemplate;
}

void CInst::SetInputType(int index, int type)
{
    if (CConnectorIn* c = ConnectorAt(m_inputs, index))
        c->SetType(type);
}

void CInst::SetOutputType(int index, int type)
{
    if (CConnectorOut* c = ConnectorAt(m_outputs, index))
        c->SetType(type);
}

CConnectorIn* CInst::GetInput(int index)
{
    return ConnectorAt(m_inputs, index);
}

CConnectorOut* CInst::GetOutput(int index) const
{
    return ConnectorAt(m_outputs, index);
}

CConnectorIn* CInst::GetInputConnector(int16_t index)
{
    return ConnectorAt(m_inputs, index);
}

CConnectorOut* CInst::GetOutputConnector(int16_t index)
{
    return ConnectorAt(m_outputs, index);
}

// This and the similar queries below compare with the exact generic type. A generic input that has
// taken a concrete type such as ctPoly therefore answers false until it is reset.
bool CInst::IsStreamInput(int16_t input)
{
    CConnectorIn* c = ConnectorAt(m_inputs, input);
    return c && c->GetType() == ctStream;
}

bool CInst::IsStreamOutput(int16_t output)
{
    CConnectorOut* c = ConnectorAt(m_outputs, output);
    return c && c->GetType() == ctStream;
}

bool CInst::IsStreamBooleanInput(int16_t input)
{
    CConnectorIn* c = ConnectorAt(m_inputs, input);
    return c && c->GetType() == ctStreamBoolean;
}

bool CInst::IsStreamBooleanOutput(int16_t output)
{
    CConnectorOut* c = ConnectorAt(m_outputs, output);
    return c && c->GetType() == ctStreamBoolean;
}

bool CInst::IsStreamDoubleInput(int16_t input)
{
    CConnectorIn* c = ConnectorAt(m_inputs, input);
    return c && c->GetType() == ctStreamDouble;
}

bool CInst::IsStreamDoubleOutput(int16_t output)
{
    CConnectorOut* c = ConnectorAt(m_outputs, output);
    return c && c->GetType() == ctStreamDouble;
}

// The call is virtual, but while the base constructor or destructor runs it resolves to this
// version, so engine lookups at those times depend only on m_parentSide.
CSynth* CInst::GetSynth()
{
    return m_parentSide ? m_parentSide->GetSynth() : nullptr;
}

IEngineServices* CInst::Engine()
{
    return EngineServicesOf(GetSynth());
}

bool CInst::IsInViewedModule()
{
    IEngineServices* engine = Engine();
    return engine && m_pParent && engine->GetViewedModule() == m_pParent;
}

bool CInst::IsInModule()
{
    return GetSynth() && m_pParent && ParentModuleOf(m_pParent)->ContainsComponent(this);
}

namespace {

// MIDI waiting in the window queue; its place in the engine's bound is given back however
// the event ends (run, or dropped with its component).
class CQueuedMidiEvent final : public CTimedEventMIDI {
public:
    CQueuedMidiEvent(CInst* target, IEngineServices* engine) : CTimedEventMIDI(target), m_engine(engine) {}
    ~CQueuedMidiEvent() override { m_engine->ReleaseQueuedMidi(); }

private:
    // Not owned. The destructor calls through it, so the engine has to outlive every queued event.
    IEngineServices* m_engine;
};

} // namespace

void CInst::OnMidi(CMidiMessage* message, int16_t input)
{
    IEngineServices* engine = Engine();
    // An input of kQueuedMidiInput marks the second pass, when the window tick delivers a queued
    // message; it goes straight to input 0 instead of being queued again. The input index of the
    // first call is not carried along.
    if (!message || input == kQueuedMidiInput || !QueuesMidi() || !engine) {
        L2R_Midi(NextTriggerId(), message, input == kQueuedMidiInput ? 0 : input);
        return;
    }
    // A component that takes MIDI on the UI thread gets it from the window queue, at the
    // next window tick.
    if (!engine->ReserveQueuedMidi())
        return;
    // From here the event's destructor gives back the place just reserved, so no other path may
    // release it too. The message is copied because the caller's one need not outlive this call.
    auto* event = new CQueuedMidiEvent(this, engine);
    event->GetMessage().CopyFrom(*message);
    event->SetTime(engine->GetEventTime());
    event->SetInputIndex(kQueuedMidiInput);
    engine->PostWindowEvent(event);
}

// ---- Relinking and stream type propagation ---------------------------------------------

int CInst::DeclaredInputType(int index) const
{
    return m_pTypeRecord ? m_pTypeRecord->GetInputType(index) : 0;
}

int CInst::DeclaredOutputType(int index) const
{
    return m_pTypeRecord ? m_pTypeRecord->GetOutputType(index) : 0;
}

void CInst::L2R_ReLinkAll(CallId id, int16_t input)
{
    // The id is recorded before anything is passed on, so a feedback loop that leads back here
    // ends at this check instead of recursing without end.
    if (!CheckNewCallId(id, &m_lastRelinkId))
        return;
    for (CConnectorOut* output : m_outputs)
        output->L2R_ReLinkAll(id);
    CConnectorIn* in = ConnectorAt(m_inputs, input);
    // The announcement needs an id of its own. Both directions share m_lastRelinkId, so with the
    // downstream id the producers this wave has just come through would reject the answer as
    // already handled.
    if (in && IsPolyOrMono(in->GetType()))
        in->R2L_SetInOutType(NextTriggerId(), in->GetType());
}

void CInst::R2L_SetInOutType(CallId id, int type, int16_t)
{
    if (!CheckNewCallId(id, &m_lastRelinkId))
        return;
    if (!ConnectorTypeIs(type, ctkStream))
        return;
    // The smaller of the declared and the actual count is used, because the index goes into both
    // the type record and the connector list, and the two can differ in length.
    int inputs = m_pTypeRecord ? std::min(m_pTypeRecord->GetInputCount(), GetInputCount()) : 0;
    for (int j = 0; j < inputs; ++j) {
        int declared = DeclaredInputType(j);
        if (!IsGenericStream(declared))
            continue;
        // The result is worked out from the declared type, not the current one, so an input that
        // became ctPoly earlier can still turn into ctMono when a different consumer announces
        // itself.
        int concrete = ConcreteStreamType(declared, type);
        m_inputs[size_t(j)]->SetType(concrete);
        // The same id goes upstream, so a producer feeding several of these inputs adapts only
        // once.
        m_inputs[size_t(j)]->R2L_SetInOutType(id, concrete);
    }
    int outputs = m_pTypeRecord ? std::min(m_pTypeRecord->GetOutputCount(), GetOutputCount()) : 0;
    for (int j = 0; j < outputs; ++j) {
        int declared = DeclaredOutputType(j);
        if (IsGenericStream(declared))
            m_outputs[size_t(j)]->SetType(ConcreteStreamType(declared, type));
    }
}

void CInst::UpdateOutputProperties(int16_t output)
{
    CConnectorOut* out = ConnectorAt(m_outputs, output);
    // Only an output that has lost its last link and still carries a concrete type triggers the
    // reset; while links remain, the type in use stays.
    if (!m_pTypeRecord || output >= m_pTypeRecord->GetOutputCount() || !out ||
        out->GetLinkCount() > 0)
        return;
    int declared = DeclaredOutputType(output);
    if (!IsGenericStream(declared) || out->GetType() == declared)
        return;
    out->SetType(declared);
    ResetGenericStreamTypes();
}

// Every generic stream connector goes back to its declared type; inputs tell their
// producers, outputs that are generic again relink downstream.
void CInst::ResetGenericStreamTypes()
{
    CallId id = NextTriggerId();
    // The type record is used without a check here, so callers must have made sure that it exists,
    // as UpdateOutputProperties does.
    int inputs = std::min(m_pTypeRecord->GetInputCount(), GetInputCount());
    for (int j = 0; j < inputs; ++j) {
        int declared = DeclaredInputType(j);
        if (IsGenericStream(declared) && m_inputs[size_t(j)]->GetType() != declared) {
            m_inputs[size_t(j)]->SetType(declared);
            m_inputs[size_t(j)]->R2L_SetInOutType(id, declared);
        }
    }
    int outputs = std::min(m_pTypeRecord->GetOutputCount(), GetOutputCount());
    for (int j = 0; j < outputs; ++j) {
        int declared = DeclaredOutputType(j);
        if (IsGenericStream(declared))
            m_outputs[size_t(j)]->SetType(declared);
    }
    // The reset also hits outputs that are still linked, and this relink repairs them. If one
    // output leads to a ctPoly input, that consumer receives the wave, announces ctPoly upstream
    // with a fresh id, and this component becomes ctPoly again.
    for (CConnectorOut* out : m_outputs) {
        if (IsGenericStream(out->GetType()))
            out->L2R_ReLinkAll(id);
    }
}

// ---- Call ids --------------------------------------------------------------------------

CallId CInst::NextTriggerId()
{
    if (IEngineServices* engine = Engine())
        return engine->NextCallId();
    // Relaxed order is enough because only distinct values matter, not the ordering of other
    // memory. The first id is 0, which still passes a component's first relink check since
    // m_lastRelinkId starts at -1.
    return g_processCallId.fetch_add(1, std::memory_order_relaxed);
}

CallId CInst::RenewCallId(CallId* id)
{
    IEngineServices* engine = Engine();
    // With the id kept, components this event has already reached reject it in CheckNewCallId. A
    // renewed id lets the trigger reach them again, for instance around a loop.
    if (!engine || engine->GetTriggerLimitMode() == 1)
        return *id;
    *id = engine->NextCallId();
    return *id;
}

int CInst::GetTriggerLimitMode()
{
    IEngineServices* engine = Engine();
    return engine ? engine->GetTriggerLimitMode() : GetOptions().triggerLimit;
}

// ---- Plain queries ---------------------------------------------------------------------

int CInst::GetTypeId() const
{
    return m_pTypeRecord ? m_pTypeRecord->GetTypeId() : 0;
}

bool CInst::IsEngineClosing()
{
    IEngineServices* engine = Engine();
    return engine && engine->IsClosing();
}

bool CInst::IsFanOutActive()
{
    IEngineServices* engine = Engine();
    return !engine || engine->GetTriggerDepth() > 0;
}

bool CInst::HasAncestor(const CInstCustom* module)
{
    // The walk starts at the parent, so a module is not its own ancestor, and a null argument
    // gives false because the loop ends before comparing null.
    for (CInstCustom* p = m_pParent; p; p = ParentModuleOf(p)->AsComponent()->GetParent()) {
        if (p == module)
            return true;
    }
    return false;
}

bool CInst::TypeHasConnectorType(int type) const
{
    return m_pTypeRecord && m_pTypeRecord->HasConnectorType(type);
}

// Each lock needs its matching unlock. Both look the engine up anew, so the component must not
// change or lose its parent in between, or the unlock would miss the mutex that was locked.
void CInst::LockInputMerge()
{
    if (IEngineServices* engine = Engine())
        engine->GetMergeMutex().Lock();
}

void CInst::UnlockInputMerge()
{
    if (IEngineServices* engine = Engine())
        engine->GetMergeMutex().Unlock();
}

int CInst::GetCursorResourceId(int kind)
{
    static const int kCursors[] = {0,    5000, 0,    5007, 5012, 5018, 5021, 5008,
                                   5022, 5023, 5006, 5005, 5003, 5004, 5019};
    // Entry 0 only fills the table so that kinds index it directly. Kind 2 yields 0, kind 14
    // yields 5019, and a kind outside 1 to 14 gets the default below.
    if (kind >= 1 && kind <= 14)
        return kCursors[kind];
    return 5011;
}

// ---- Error marks -----------------------------------------------------------------------

void CInst::MarkError(CInstCustom* module)
{
    IParentModule* parent = ParentModuleOf(module);
    // A marked module ends the climb, which relies on the rule that its enclosing modules are
    // marked as well. The recursion otherwise ends at the outermost module, which has no parent.
    if (!parent || parent->IsErrorMarked())
        return;
    parent->SetErrorMark(true);
    CInst* component = parent->AsComponent();
    MarkError(component->GetParent());
    // Only a module whose own body is visible in the viewed module needs repainting.
    if (component->IsInViewedModule())
        component->Engine()->InvalidateComponent(component);
}

namespace {

// A link or component inside the module is still marked.
bool HoldsError(const IParentModule* module)
{
    for (CLink* link : module->GetContainedLinks()) {
        if (link->IsOverLimit())
            return true;
    }
    // Only direct contents are examined. A nested module answers for its own contents through
    // HasError, so no recursion is needed here.
    for (CInst* component : module->GetContainedComponents()) {
        if (component->HasError())
            return true;
    }
    return false;
}

} // namespace

void CInst::ClearError(CInstCustom* module)
{
    IParentModule* parent = ParentModuleOf(module);
    if (!parent || !parent->IsErrorMarked() || HoldsError(parent))
        return;
    parent->SetErrorMark(false);
    // A chain on another thread may have marked a link or component inside after the
    // look above, found the module still marked and gone no further. Looking again once
    // the mark is cleared catches it: either this look sees that link or component, or
    // that chain saw the cleared mark and marked the module itself.
    if (HoldsError(parent)) {
        MarkError(module);
        return;
    }
    CInst* component = parent->AsComponent();
    // The enclosing module is looked at only after this mark is gone, since its own check would
    // otherwise still find this module in error and keep its mark.
    ClearError(component->GetParent());
    if (component->IsInViewedModule())
        component->Engine()->InvalidateComponent(component);
}

namespace {

GuiItemList GuiItemsReachedFrom(CInst* component)
{
    GuiItemList items;
    // A fresh id per query lets components that answered an earlier query answer again. A
    // component without outputs gives an empty list.
    if (CConnectorOut* first = component->GetOutput(0))
        first->L2R_GetGuiItems(component->NextTriggerId(), &items);
    return items;
}

} // namespace

void CInst::GetGuiItemRects(std::vector<Gdiplus::RectF>& rects)
{
    for (const GuiItem& item : GuiItemsReachedFrom(this))
        if (IModulePanel* panel = ModulePanelOf(item.panel))
            rects.push_back(panel->GetPanelRect());
}

Gdiplus::RectF CInst::GetGuiItemsBounds()
{
    std::vector<Gdiplus::RectF> rects;
    GetGuiItemRects(rects);
    if (rects.empty())
        return Gdiplus::RectF(0, 0, 0, 0);
    // The union starts from the first rectangle, not an empty one at the origin: for a single
    // panel at (100, 50), starting from (0, 0, 0, 0) would stretch the bounds back to the origin.
    Gdiplus::RectF bounds = rects.front();
    for (const Gdiplus::RectF& r : rects)
        Gdiplus::RectF::Union(bounds, bounds, r);
    return bounds;
}

bool CInst::FindGuiItemFor(CInstModuleGui* panel)
{
    const GuiItemList items = GuiItemsReachedFrom(this);
    return panel && std::any_of(items.begin(), items.end(), [panel](const GuiItem& item) { return item.panel == panel; });
}

CInstCustom* PropertiesModuleOf(const CPropertiesRelink* relink)
{
    // The record's address is read as the address of its first field, so nothing may be placed in
    // front of the module pointer, including the hidden table pointer that a first virtual
    // function would add.
    return relink ? *reinterpret_cast<CInstCustom* const*>(relink) : nullptr;
}
