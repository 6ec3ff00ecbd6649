/*
 * Implements the component inside a module that stands for one of the module's outputs, tying its
 * own input 0 to an output connector on the outside of the module. The tie is m_outIndex, the
 * connector's position in the module, with -1 for none. L2R_ calls reaching the component go on
 * through that port, while R2L_SetInOutType runs the other way and retypes input and port
 * together. The bits in m_flags tell whether the type is fixed, a stream kind or open to be taken
 * from a link. On removal the port is parked in m_removedConnector, so reinsertion puts the same
 * object back.
 */
#include "engine/CInstAllOut.h"

#include "catalogue/types/CInOutSymbol.h"
#include "engine/CConnectorIn.h"
#include "engine/CConnectorOut.h"
#include "engine/CInstCustom.h"
#include "engine/ModuleBoundary.h"

#include <new>

namespace {

// The right edge of a new module output connector before the module arranges it.
constexpr int16_t kNewPortX = 5;

} // namespace

// Makes the component and, when there is a parent, the matching port on the module. Returns null
// if the component cannot be allocated. Without a parent no port is made and m_outIndex stays as
// constructed.
CInst* CInstAllOut::Create(int32_t typeId, CSynth* synth, CInstCustom* parent, int32_t x, int32_t y)
{
    auto* output = new (std::nothrow) CInstAllOut(typeId, synth, parent, int16_t(x), int16_t(y));
    if (!output)
        return nullptr;
    // A negative answer means the id fixes no type. Calling the base SetInputType directly
    // bypasses the override, which would look for a port to relink although none has been made
    // yet.
    const int fixedType = GetBoundaryTypeOfId(typeId, false);
    if (fixedType >= 0) {
        output->CInst::SetInputType(0, fixedType);
        output->m_flags = kBoundaryFixed;
        output->ResolveModuleTypes();
    }
    output->TrackNewInstance();
    if (parent) {
        // The count taken before the append is the index of the new port.
        const int index = parent->GetModuleOutputCount();
        output->m_outIndex = index;
        // New ports sit two units apart down the edge: index 0 gets y 2 and index 3 gets y 8.
        auto* port = new CConnectorOut(parent, index, kNewPortX, int16_t(2 * index + 2));
        port->SetType(output->OwnType());
        parent->AppendModuleOutput(output, port);
    }
    return output;
}

// The base class gets the common output type id whatever id was asked for. The requested id is
// kept in m_creationId because LoadBin needs it to tell which older records hold a type.
CInstAllOut::CInstAllOut(int creationId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(kModuleOutputTypeId, synth, parent, x, y), m_creationId(int16_t(creationId))
{
}

CInstAllOut::~CInstAllOut()
{
    // Non-null only between OnRemove and OnReinsert, so this frees the port of a component that is
    // destroyed while removed. A port still in place is not deleted here.
    delete m_removedConnector;
}

int CInstAllOut::OwnType() const
{
    return m_inputs.empty() ? 0 : m_inputs.front()->GetType();
}

CConnectorOut* CInstAllOut::PortIfSet() const
{
    // The silent lookup, for callers that accept having no port. Null without a module or with a
    // negative index.
    CInstCustom* module = GetParent();
    return (module && m_outIndex >= 0) ? module->GetOutputConnector(int16_t(m_outIndex)) : nullptr;
}

// The lookup that tells the user: with an index of -1 it shows a message naming the operation,
// then returns null. A null for a missing module comes without a message.
CConnectorOut* CInstAllOut::Port(const char* operation)
{
    if (m_outIndex == -1) {
        ShowUnsetBoundaryIndex("CInstAllOut", operation, "m_outIndex==-1");
        return nullptr;
    }
    return PortIfSet();
}

void CInstAllOut::ResolveModuleTypes()
{
    // The outermost module has no parent, so its output types are not resolved.
    CInstCustom* module = GetParent();
    if (module && module->GetParent())
        module->ResolveOutputTypes();
}

// ---- Persistence -----------------------------------------------------------------------

void CInstAllOut::LoadBin(CArchive& ar, int16_t fileVersion)
{
    // Three layouts. From version 145 every record has type, flags and label. Before that, only
    // components created under the plain output id stored a type, and the flags byte came with
    // version 6. Reading a field that an old record lacks would shift everything after it.
    if (fileVersion >= 145) {
        INT type = 0;
        BYTE flags = 0;
        ar >> type >> flags >> m_label;
        CInst::SetInputType(0, ReplaceLegacyConnectorType(type));
        m_flags = flags;
    } else if (m_creationId == kModuleOutputTypeId) {
        INT type = 0;
        ar >> type;
        CInst::SetInputType(0, ReplaceLegacyConnectorType(type));
        if (fileVersion >= 6) {
            BYTE flags = 0;
            ar >> flags;
            // Before version 60 any nonzero byte is read as plain "fixed", whatever bits it has;
            // from 60 on the bits are taken as stored.
            m_flags = (fileVersion < 60 && flags != 0) ? uint8_t(kBoundaryFixed) : flags;
        }
    }
    // Before version 145 the label was kept in the name, after a marker.
    if (fileVersion < 145) {
        // The marker is six characters long, hence the 6. A name "Out{$ss$}Gain" gives the label
        // "Gain" and the name "Out"; without the marker both stay as they are.
        const CString name = GetName();
        const int marker = name.Find("{$ss$}");
        if (marker >= 0) {
            m_label = name.Mid(marker + 6);
            SetName(name.Left(marker));
        }
    }
}

void CInstAllOut::SaveBin(CArchive& ar)
{
    // Order and widths must match the branch for version 145 and later in LoadBin.
    ar << INT(OwnType()) << BYTE(m_flags) << m_label;
}

CInst* CInstAllOut::Clone(CInstCustom* target)
{
    CInst* copy = CInst::Clone(target);
    auto* output = dynamic_cast<CInstAllOut*>(copy);
    if (!output)
        return copy;
    // A copy of an open output goes back to template, so that it can take its type from its own
    // links. A fixed one whose flags name a stream kind returns to the generic type of that kind;
    // other fixed types stay as the base class copied them.
    if (!(m_flags & kBoundaryFixed))
        output->SetInputType(0, ctTemplate);
    else if (int generic = GenericStreamTypeOfFlags(m_flags))
        output->SetInputType(0, generic);
    return copy;
}

// ---- Index bookkeeping -------------------------------------------------------------------

void CInstAllOut::OnRemove()
{
    CInst::OnRemove();
    CInstCustom* module = GetParent();
    CConnectorOut* port = PortIfSet();
    if (!module || !port)
        return;
    // Only one port can be parked, so one left from an earlier removal is freed first. From here
    // until OnReinsert this component owns the port.
    delete m_removedConnector;
    m_removedConnector = port;
    // The links go while the port is still in the module; the layout comes last, when the list of
    // ports is final.
    port->DetachAllLinks();
    module->RemoveModuleOutput(port);
    module->ArrangeConnectors();
}

void CInstAllOut::OnReinsert()
{
    CInstCustom* module = GetParent();
    if (module && m_outIndex >= 0 && m_removedConnector) {
        CConnectorOut* port = m_removedConnector;
        // Cleared as the port goes back to the module, or the destructor would delete a connector
        // that the module is using again.
        m_removedConnector = nullptr;
        module->InsertModuleOutput(m_outIndex, this, port);
        module->ArrangeConnectors();
        port->ReattachAllLinks();
    }
    // Runs even when no port was parked, so the links inside the module return in either case.
    for (CConnectorIn* input : m_inputs)
        input->ReattachAllLinks();
}

// ---- Typing -----------------------------------------------------------------------------

bool CInstAllOut::IsFixedFloatPolyMono() const
{
    // The leading :: picks the free function. Without it the name would find this member, which
    // takes no arguments, and the call would not compile. The same holds for the three methods
    // below.
    return ::IsFixedFloatPolyMono(m_flags, OwnType());
}

bool CInstAllOut::IsFixedBooleanPolyMono() const
{
    return ::IsFixedBooleanPolyMono(m_flags, OwnType());
}

bool CInstAllOut::IsFixedDoublePolyMono() const
{
    return ::IsFixedDoublePolyMono(m_flags, OwnType());
}

bool CInstAllOut::IsFixedPolyMono() const
{
    return ::IsFixedPolyMono(m_flags, OwnType());
}

bool CInstAllOut::IsTemplateInput(int16_t input)
{
    // An output that is not fixed still counts as template after a link has given it a concrete
    // type, so it can change again.
    return CInst::IsTemplateInput(input) || !(m_flags & kBoundaryFixed);
}

bool CInstAllOut::IsStreamInput(int16_t input)
{
    // The flag bit is enough by itself, whatever type the input has at the moment. The boolean and
    // double versions below work alike.
    return CInst::IsStreamInput(input) || (m_flags & kBoundaryFloatStream);
}

bool CInstAllOut::IsStreamBooleanInput(int16_t input)
{
    return CInst::IsStreamBooleanInput(input) || (m_flags & kBoundaryBooleanStream);
}

bool CInstAllOut::IsStreamDoubleInput(int16_t input)
{
    return CInst::IsStreamDoubleInput(input) || (m_flags & kBoundaryDoubleStream);
}

std::vector<int> CInstAllOut::GetAllowedInputTypes(int16_t input)
{
    return input == 0 ? GetConnectorTypeOrder() : std::vector<int>();
}

void CInstAllOut::SetInputType(int index, int type, bool updateFlags)
{
    // The type is set first, as the later steps build on it. With updateFlags false the type
    // changes and m_flags keeps its bits.
    CInst::SetInputType(index, type);
    if (updateFlags)
        m_flags = type == ctTemplate ? 0 : uint8_t(kBoundaryFixed);
    if (IsGenericStreamType(type)) {
        // Replaces the plain "fixed" value written just above with the flags that belong to this
        // generic stream type.
        if (updateFlags)
            m_flags = FlagsForSetType(type);
        if (CConnectorOut* port = PortIfSet())
            port->L2R_ReLinkAll(NextTriggerId());
    }
    // An input reset to template while it is linked takes the linked type at once. This goes
    // through the base method, so m_flags is not turned to "fixed" and the output stays open.
    if (type == ctTemplate && index == 0) {
        CConnectorIn* in = GetInputConnector(0);
        const int linked = in ? in->GetLinkedType() : 0;
        if (linked != ctNone && linked != ctTemplate)
            CInst::SetInputType(0, linked);
    }
    ResolveModuleTypes();
}

void CInstAllOut::UpdateInputProperties(int16_t)
{
    CConnectorIn* in = GetInputConnector(0);
    if (!in)
        return;
    // A template input adopts the type of its link and notes the stream kind in m_flags. The other
    // branch is the way back: an open output returns to template with no flags once both its input
    // and its port have no links. A link on either side keeps the type.
    if (in->GetType() == ctTemplate) {
        const int linked = in->GetLinkedType();
        if (linked != ctNone && linked != ctTemplate) {
            in->SetType(linked);
            m_flags = uint8_t(m_flags | StreamKindBitOf(linked));
        }
    } else if (!(m_flags & kBoundaryFixed) && in->GetLinkCount() == 0) {
        CConnectorOut* port = PortIfSet();
        if (!port || port->GetLinkCount() == 0) {
            in->SetType(ctTemplate);
            m_flags = 0;
        }
    }
    ResolveModuleTypes();
}

void CInstAllOut::OnAttach()
{
    // Needs a synth, and concerns only outputs whose type and flags make them fixed poly or mono.
    if (GetSynth() && IsFixedPolyMono())
        L2R_ReLinkAll(NextTriggerId(), 0);
}

void CInstAllOut::L2R_ReLinkAll(CallId id, int16_t)
{
    // Port() is called first for its message; the index test then ends the call. A call id already
    // recorded in m_relinkCallId ends it too, which stops loops.
    CConnectorOut* port = Port("L2R_ReLinkAll");
    if (m_outIndex == -1 || !CheckNewCallId(id, &m_relinkCallId))
        return;
    // An output that is not fixed passes the relink on through the port. A fixed one turns it
    // around and sends its own type upstream under a new id.
    if (!IsFixedPolyMono()) {
        if (port)
            port->L2R_ReLinkAll(id);
        return;
    }
    if (CConnectorIn* in = GetInputConnector(0))
        in->R2L_SetInOutType(NextTriggerId(), in->GetType());
}

void CInstAllOut::R2L_SetInOutType(CallId id, int type, int16_t)
{
    // An unset index is passed over without a message here.
    if (m_outIndex == -1 || !CheckNewCallId(id, &m_typeCallId))
        return;
    CConnectorIn* in = GetInputConnector(0);
    // Only stream outputs, by current type or by flag, accept a type from downstream; others keep
    // theirs and the call ends.
    if (!in || (!IsGenericStreamType(in->GetType()) && !(m_flags & kBoundaryStreamKinds)))
        return;
    // Input and port change together before the call goes further upstream.
    in->SetType(type);
    if (CConnectorOut* port = PortIfSet())
        port->SetType(type);
    in->R2L_SetInOutType(id, type);
}

// ---- Forwarding --------------------------------------------------------------------------

bool CInstAllOut::L2R_StreamIsActive(CallId id, int16_t)
{
    CConnectorOut* port = Port("L2R_StreamIsActive");
    if (m_outIndex == -1)
        return false;
    // The port is asked once per call id, and later questions with that id get the stored answer.
    // The id is stored before asking, so a loop that comes back here reads the previous answer and
    // does not recurse.
    if (id != m_activityCallId) {
        m_activityCallId = id;
        m_activityAnswer = (port && port->L2R_StreamIsActive(id)) ? 1 : 0;
    }
    return m_activityAnswer != 0;
}

// Passes the call to the module output connector; the neutral value while the index is
// unset (with the message) or the port is missing.
#define CORVANE_TO_PORT(neutral, name, call)   \
    {                                          \
        CConnectorOut* port = Port(name);      \
        return port ? port->call : neutral;    \
    }
// Both macros expand to a whole function body, braces included, so the definitions that use them
// have none of their own.
#define CORVANE_TO_PORT_DO(name, call)         \
    {                                          \
        if (CConnectorOut* port = Port(name))  \
            port->call;                        \
    }

// The unnamed int16_t is dropped in these forwarders: the component has a single port, so there is
// nothing to choose by it.
void CInstAllOut::L2R_TriggerId(CallId id, int16_t) CORVANE_TO_PORT_DO("L2R_TriggerId", L2R_TriggerId(id))
void CInstAllOut::L2R_BusTriggerId(CString bus, CallId id, int16_t)
    CORVANE_TO_PORT_DO("L2R_BusTriggerId", L2R_BusTriggerId(bus, id))
void CInstAllOut::T_Event(CTimedEventBase* event, int16_t) CORVANE_TO_PORT_DO("T_Event", T_Event(event))
void CInstAllOut::L2R_Midi(CallId id, CMidiMessage* message, int16_t)
    CORVANE_TO_PORT_DO("L2R_Midi", L2R_Midi(id, message))
void CInstAllOut::L2R_MidiAllNotesOff(CallId id, int16_t)
    CORVANE_TO_PORT_DO("L2R_MidiAllNotesOff", L2R_MidiAllNotesOff(id))
PanelHitInfo* CInstAllOut::L2R_GetMousePositionInfo(CallId id, Gdiplus::PointF* point, int16_t)
    CORVANE_TO_PORT(nullptr, "L2R_GetMousePositionInfo", L2R_GetMousePositionInfo(id, point))
void CInstAllOut::L2R_GetGuiItems(CallId id, GuiItemList* items, int16_t)
    CORVANE_TO_PORT_DO("L2R_GetGuiItems", L2R_GetGuiItems(id, items))
void CInstAllOut::L2R_Mouse(CallId id, CMouseEvent* event, int16_t) CORVANE_TO_PORT_DO("L2R_Mouse", L2R_Mouse(id, event))
void CInstAllOut::L2R_Draw(CallId id, Gdiplus::Graphics* graphics, float zoom, int a, int b, int16_t,
                           void* extra) CORVANE_TO_PORT_DO("L2R_Draw", L2R_Draw(id, graphics, zoom, a, b, extra))
void CInstAllOut::L2R_ViewAreaChanged(CallId id, int16_t)
    CORVANE_TO_PORT_DO("L2R_ViewAreaChanged", L2R_ViewAreaChanged(id))
void CInstAllOut::L2R_GetPresetInsts(InstList* list, int16_t)
    CORVANE_TO_PORT_DO("L2R_GetPresetInsts", L2R_GetPresetInsts(list))
void CInstAllOut::L2R_SetVstParameter(CallId id, int parameter, float value, int16_t)
    CORVANE_TO_PORT_DO("L2R_SetVstParameter", L2R_SetVstParameter(id, parameter, value))
void CInstAllOut::L2R_SetNProgs(CallId id, int16_t, bool flag) CORVANE_TO_PORT_DO("L2R_SetNProgs", L2R_SetNProgs(id, flag))
void CInstAllOut::L2R_SetCurrentProg(CallId id, int16_t, int program)
    CORVANE_TO_PORT_DO("L2R_SetCurrentProg", L2R_SetCurrentProg(id, program))
void CInstAllOut::L2R_ClearCurrentProg(int16_t, int value)
    CORVANE_TO_PORT_DO("L2R_ClearCurrentProg", L2R_ClearCurrentProg(value))
void CInstAllOut::L2R_SaveCurrentProg(int16_t) CORVANE_TO_PORT_DO("L2R_SaveCurrentProg", L2R_SaveCurrentProg())
void CInstAllOut::L2R_SetLock(int lock, int16_t) CORVANE_TO_PORT_DO("L2R_SetLock", L2R_SetLock(lock))
RuleObject* CInstAllOut::L2R_GetRule(CallId id, int16_t) CORVANE_TO_PORT(nullptr, "L2R_GetRule", L2R_GetRule(id))
void CInstAllOut::L2R_ReLink(CallId id, int16_t) CORVANE_TO_PORT_DO("L2R_ReLink", L2R_ReLink(id))
void CInstAllOut::L2R_OffsetChange(CallId id, CInst* source, int16_t)
    CORVANE_TO_PORT_DO("L2R_OffsetChange", L2R_OffsetChange(id, source))
void CInstAllOut::L2R_BusReLink(CString bus, CallId id, int16_t)
    CORVANE_TO_PORT_DO("L2R_BusReLink", L2R_BusReLink(bus, id))
void CInstAllOut::L2R_BusOffsetChange(CallId id, CInst* source, CString bus, int16_t)
    CORVANE_TO_PORT_DO("L2R_BusOffsetChange", L2R_BusOffsetChange(id, source, bus))
void CInstAllOut::L2R_GetWirelessOuts(CallId id, WirelessOutList* list, int16_t)
    CORVANE_TO_PORT_DO("L2R_GetWirelessOuts", L2R_GetWirelessOuts(id, list))
int CInstAllOut::L2R_BusGetInputType(CString bus, CallId id, int16_t)
    CORVANE_TO_PORT(0, "L2R_BusGetInputType", L2R_BusGetInputType(bus, id))
void CInstAllOut::L2R_VoiceNew(CallId id, int a, int b, int c, int d, VoiceManager* manager, int16_t)
    CORVANE_TO_PORT_DO("L2R_VoiceNew", L2R_VoiceNew(id, a, b, c, d, manager))
void CInstAllOut::L2R_VoiceAttack(CallId id, int a, int b, int c, int d, int16_t)
    CORVANE_TO_PORT_DO("L2R_VoiceAttack", L2R_VoiceAttack(id, a, b, c, d))
void CInstAllOut::L2R_VoiceUpdate(CallId id, int a, int b, int c, int d, int16_t)
    CORVANE_TO_PORT_DO("L2R_VoiceUpdate", L2R_VoiceUpdate(id, a, b, c, d))
void CInstAllOut::L2R_VoiceRelease(CallId id, int a, int b, int c, int d, int16_t)
    CORVANE_TO_PORT_DO("L2R_VoiceRelease", L2R_VoiceRelease(id, a, b, c, d))
void CInstAllOut::L2R_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list, int16_t)
    CORVANE_TO_PORT_DO("L2R_GetPolyStreamEndPoints", L2R_GetPolyStreamEndPoints(id, list))
void CInstAllOut::L2R_BusGetPolyStreamEndPoints(CString bus, CallId id, PolyEndPointList* list, int16_t)
    CORVANE_TO_PORT_DO("L2R_BusGetPolyStreamEndPoints", L2R_BusGetPolyStreamEndPoints(bus, id, list))

#undef CORVANE_TO_PORT
#undef CORVANE_TO_PORT_DO
