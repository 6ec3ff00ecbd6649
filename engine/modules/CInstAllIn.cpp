/*
 * Represents a module's input inside the module: output 0 of this component feeds the parts
 * within, while a matching connector, the port, sits on the module at m_inIndex. R2L_ calls that
 * reach the component are passed on to the port. m_flags keeps the kind that was asked for, while
 * the output's actual type may follow the links and is copied to the port. OnRemove parks the port
 * in m_removedConnector and OnReinsert puts it back. m_streamWalks holds one bit for each stream
 * walk currently inside.
 */
#include "engine/modules/CInstAllIn.h"

#include "catalogue/types/CInOutSymbol.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/modules/CInstCustom.h"
#include "engine/protocol/ModuleBoundary.h"

#include <new>

namespace {

// Marks one stream walk as passing through a module input for as long as it does.
class StreamWalkScope {
public:
    StreamWalkScope(uint16_t* walks, uint16_t walk) : m_walks(walks), m_walk(walk) { *m_walks |= m_walk; }
    // Clearing the bit in the destructor covers every way out of the walk. Copying is disabled
    // because a second destructor would clear the bit while the walk is still running.
    ~StreamWalkScope() { *m_walks &= uint16_t(~m_walk); }
    StreamWalkScope(const StreamWalkScope&) = delete;
    StreamWalkScope& operator=(const StreamWalkScope&) = delete;

private:
    uint16_t* m_walks;
    uint16_t m_walk;
};

// A concrete type announced to a boolean-stream input.
int AsBooleanStream(int type)
{
    switch (type) {
    case ctPoly:
        return ctPolyBoolean;
    case ctMono:
        return ctMonoBoolean;
    case ctPolyBoolean:
    case ctMonoBoolean:
        return type;
    default:
        // Types without a boolean counterpart here fall back to the generic stream: ctPoly becomes
        // ctPolyBoolean, but ctPolyDouble becomes ctStreamBoolean.
        return ctStreamBoolean;
    }
}

// A concrete type announced to a double-stream input.
int AsDoubleStream(int type)
{
    switch (type) {
    case ctPolyDouble:
    case ctMonoDouble:
    case ctMono4Double:
        // Concrete double types pass unchanged, ctMono4Double included; no single type is mapped
        // to it.
        return type;
    case ctPoly:
        return ctPolyDouble;
    case ctMono:
        return ctMonoDouble;
    default:
        return ctStreamDouble;
    }
}

} // namespace

CInst* CInstAllIn::Create(int32_t typeId, CSynth* synth, CInstCustom* parent, int32_t x, int32_t y)
{
    auto* input = new (std::nothrow) CInstAllIn(typeId, synth, parent, int16_t(x), int16_t(y));
    // The allocation does not throw, so the caller has to expect null.
    if (!input)
        return nullptr;
    const int fixedType = GetBoundaryTypeOfId(typeId, true);
    if (fixedType >= 0) {
        input->m_flags = kBoundaryFixed;
        // The base version is called on purpose: this class's SetOutputType would work out m_flags
        // anew and overwrite the value just set.
        input->CInst::SetOutputType(0, fixedType);
        input->ResolveModuleTypes();
    }
    if (parent) {
        // The current input count becomes the new index, so the input is added last. The port
        // takes its type from the output, which is why a fixed type is set before this block. Its
        // last argument runs 2, 4, 6 for index 0, 1, 2.
        const int index = parent->GetModuleInputCount();
        input->m_inIndex = index;
        auto* port = new CConnectorIn(parent, index, -1, int16_t(2 * index + 2));
        port->SetType(input->OwnType());
        parent->AppendModuleInput(input, port);
    }
    return input;
}

CInstAllIn::CInstAllIn(int creationId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : ComponentForwarding(kModuleInputTypeId, synth, parent, x, y), m_creationId(int16_t(creationId))
{
}

CInstAllIn::~CInstAllIn()
{
    // This is non-null only while the input is removed. Once reinserted, the port belongs to the
    // module again and the delete does nothing.
    delete m_removedConnector;
}

int CInstAllIn::OwnType() const
{
    return m_outputs.empty() ? 0 : m_outputs.front()->GetType();
}

CConnectorIn* CInstAllIn::PortIfSet() const
{
    CInstCustom* module = GetParent();
    // Stays silent when there is no module or index, for callers to which a missing port is a
    // normal case. Port reports an unset index instead.
    return (module && m_inIndex >= 0) ? module->GetInputConnector(int16_t(m_inIndex)) : nullptr;
}

CConnectorIn* CInstAllIn::Port(const char* operation)
{
    if (m_inIndex == -1) {
        ShowUnsetBoundaryIndex("CInstAllIn", operation, "m_inIndex==-1");
        return nullptr;
    }
    return PortIfSet();
}

void CInstAllIn::ResolveModuleTypes()
{
    CInstCustom* module = GetParent();
    // Types are resolved only for a module that itself lies in another one.
    if (module && module->GetParent())
        module->ResolveInputTypes();
}

// ---- Persistence -----------------------------------------------------------------------

void CInstAllIn::LoadBin(CArchive& ar, int16_t fileVersion)
{
    // The fields and their order mirror SaveBin. The base SetOutputType is used throughout, so
    // loading neither follows links nor recomputes the flags read from the file.
    if (fileVersion >= 145) {
        INT type = 0;
        BYTE flags = 0;
        ar >> type >> flags >> m_label;
        CInst::SetOutputType(0, ReplaceLegacyConnectorType(type));
        m_flags = flags;
    } else if (m_creationId == kModuleInputTypeId) {
        // Older files stored data only for inputs created with the common type id, with the type
        // in one byte. For other ids nothing is read and the type set by Create stays.
        BYTE type = 0;
        ar >> type;
        CInst::SetOutputType(0, ReplaceLegacyConnectorType(type));
        if (fileVersion >= 6) {
            BYTE flags = 0;
            ar >> flags;
            // Before version 60 any non-zero byte just meant fixed: a 3 in version 40 becomes
            // kBoundaryFixed, while in version 60 it is kept as 3.
            m_flags = (fileVersion < 60 && flags != 0) ? uint8_t(kBoundaryFixed) : flags;
        }
        if (fileVersion >= 11)
            ar >> m_label;
    }
    // Before version 127 the label held what is now the name.
    if (fileVersion < 127 && !m_label.IsEmpty()) {
        // The old name is saved before SetName replaces it and then becomes the label, so the two
        // are swapped. With an empty label the name stays as it is.
        CString name = GetName();
        SetName(m_label);
        m_label = name;
    }
}

void CInstAllIn::SaveBin(CArchive& ar)
{
    // The casts fix the width of each field; LoadBin reads the same widths in the same order from
    // version 145 on.
    ar << INT(OwnType()) << BYTE(m_flags) << m_label;
}

CInst* CInstAllIn::Clone(CInstCustom* target)
{
    CInst* copy = CInst::Clone(target);
    auto* input = dynamic_cast<CInstAllIn*>(copy);
    if (!input)
        return copy;
    // A type that came from the original's links must not stick to the copy, so an unfixed input
    // starts again as a template and a fixed stream input returns to its generic type. Other fixed
    // types stay as the base clone left them.
    if (!(m_flags & kBoundaryFixed))
        input->SetOutputType(0, ctTemplate);
    else if (int generic = GenericStreamTypeOfFlags(m_flags))
        input->SetOutputType(0, generic);
    return copy;
}

// ---- Index bookkeeping -------------------------------------------------------------------

void CInstAllIn::OnRemove()
{
    CInst::OnRemove();
    CInstCustom* module = GetParent();
    CConnectorIn* port = PortIfSet();
    if (!module || !port)
        return;
    // Only one parked port can be held, so an earlier one is freed first. The port is kept rather
    // than deleted so that OnReinsert can restore it together with its links.
    delete m_removedConnector;
    m_removedConnector = port;
    port->DetachAllLinks();
    module->RemoveModuleInput(port);
    module->ArrangeConnectors();
}

void CInstAllIn::OnReinsert()
{
    CInstCustom* module = GetParent();
    if (module && m_inIndex >= 0 && m_removedConnector) {
        CConnectorIn* port = m_removedConnector;
        // Ownership returns to the module here; leaving the pointer set would make the destructor
        // delete a connector in use.
        m_removedConnector = nullptr;
        module->InsertModuleInput(m_inIndex, this, port);
        module->ArrangeConnectors();
        // Links are reattached only after the port is back in the module's list and arranged.
        port->ReattachAllLinks();
    }
    // The output's links are restored even when no port was parked.
    for (CConnectorOut* output : m_outputs)
        output->ReattachAllLinks();
}

// ---- Typing -----------------------------------------------------------------------------

bool CInstAllIn::IsFixedFloatPolyMono() const
{
    // The leading :: selects the free function, which the member of the same name would otherwise
    // hide.
    return ::IsFixedFloatPolyMono(m_flags, OwnType());
}

bool CInstAllIn::IsFixedBooleanPolyMono() const
{
    return ::IsFixedBooleanPolyMono(m_flags, OwnType());
}

bool CInstAllIn::IsFixedDoublePolyMono() const
{
    return ::IsFixedDoublePolyMono(m_flags, OwnType());
}

bool CInstAllIn::IsFixedPolyMono() const
{
    return ::IsFixedPolyMono(m_flags, OwnType());
}

bool CInstAllIn::IsTemplateOutput(int16_t output)
{
    // An unfixed input still counts as a template while its output carries a concrete type taken
    // from a link.
    return CInst::IsTemplateOutput(output) || !(m_flags & kBoundaryFixed);
}

bool CInstAllIn::IsStreamOutput(int16_t output)
{
    // The flag keeps the answer true after R2L_SetInOutType has put a concrete type on the output.
    // The boolean and double versions below work the same way.
    return CInst::IsStreamOutput(output) || (m_flags & kBoundaryFloatStream);
}

bool CInstAllIn::IsStreamBooleanOutput(int16_t output)
{
    return CInst::IsStreamBooleanOutput(output) || (m_flags & kBoundaryBooleanStream);
}

bool CInstAllIn::IsStreamDoubleOutput(int16_t output)
{
    return CInst::IsStreamDoubleOutput(output) || (m_flags & kBoundaryDoubleStream);
}

std::vector<int> CInstAllIn::GetAllowedOutputTypes(int16_t output)
{
    return output == 0 ? GetConnectorTypeOrder() : std::vector<int>();
}

void CInstAllIn::SetOutputType(int index, int type)
{
    // The flags follow the type asked for, not the one applied below. Asking for ctTemplate on an
    // output linked to a ctPoly input applies ctPoly, yet the flags are those for ctTemplate.
    m_flags = FlagsForSetType(type);
    int applied = type;
    CConnectorOut* out = GetOutputConnector(0);
    if (type == ctTemplate && index == 0 && out) {
        const int linked = out->L2R_GetConnectedType(NextTriggerId());
        if (linked != ctNone && linked != ctTemplate)
            applied = linked;
    }
    CInst::SetOutputType(index, applied);
    if (IsGenericStreamType(type) && index == 0 && out) {
        out->L2R_ReLinkAll(NextTriggerId());
        CConnectorIn* port = PortIfSet();
        // Relinking may already have given the output a concrete type. Only if it is still generic
        // is the generic type sent on through the port.
        if (out->GetType() == type && port)
            port->R2L_SetInOutType(NextTriggerId(), type);
    }
    ResolveModuleTypes();
}

void CInstAllIn::UpdateOutputProperties(int16_t)
{
    CConnectorOut* out = GetOutputConnector(0);
    if (!out)
        return;
    if (out->GetType() == ctTemplate) {
        const int linked = out->L2R_GetConnectedType(NextTriggerId());
        if (linked != ctNone && linked != ctTemplate) {
            out->SetType(linked);
            // The stream kind of the adopted type is added to the flags, so later checks see it
            // even if the concrete type changes.
            m_flags = uint8_t(m_flags | StreamKindBitOf(linked));
        }
    } else if (out->GetLinkCount() == 0) {
        CConnectorIn* port = PortIfSet();
        // With no links left on the output, a stream input drops its concrete type and returns to
        // the generic one, on the port as well.
        if (const int generic = GenericStreamTypeOfFlags(m_flags)) {
            out->SetType(generic);
            if (port) {
                port->SetType(generic);
                port->R2L_SetInOutType(NextTriggerId(), generic);
            }
        } else if (!(m_flags & kBoundaryFixed) && (!port || port->GetLinkCount() == 0)) {
            // An unfixed input becomes a template again only when the port is unlinked too: after
            // taking ctPoly it keeps that type as long as a link outside the module remains.
            out->SetType(ctTemplate);
            m_flags = 0;
        }
    }
    ResolveModuleTypes();
}

void CInstAllIn::R2L_SetInOutType(CallId id, int type, int16_t)
{
    if (m_inIndex == -1) {
        ShowUnsetBoundaryIndex("CInstAllIn", "R2L_SetInOutType", "m_inIndex==-1");
        return;
    }
    // A call id that is turned down ends here, before any type changes. The same id travels on
    // through the port below, so the whole announcement is judged as one call.
    if (!CheckNewCallId(id, &m_typeCallId))
        return;
    CConnectorOut* out = GetOutputConnector(0);
    if (!out)
        return;
    const int current = out->GetType();
    int taken = 0;
    // The flag is tested beside the current type because the output may already hold a concrete
    // type from an earlier announcement and must still accept a new one. An input of no stream
    // kind leaves its type alone.
    if (current == ctStream || (m_flags & kBoundaryFloatStream))
        taken = type;
    else if (current == ctStreamBoolean || (m_flags & kBoundaryBooleanStream))
        taken = AsBooleanStream(type);
    else if (current == ctStreamDouble || (m_flags & kBoundaryDoubleStream))
        taken = AsDoubleStream(type);
    else
        return;
    out->SetType(taken);
    if (CConnectorIn* port = PortIfSet()) {
        // The converted type goes to the port, not the announced one: ctPoly reaching a double
        // stream input travels on as ctPolyDouble.
        port->SetType(taken);
        port->R2L_SetInOutType(id, taken);
    }
}

// ---- Forwarding --------------------------------------------------------------------------

template <class Result, class Ask, class Neutral>
Result CInstAllIn::PassUpstream(int16_t, const char* name, Ask ask, Neutral neutral)
{
    // The output index is ignored, since there is a single port to ask; the name serves the
    // message about an unset index.
    return AskOne<Result>(Port(name), ask, neutral);
}

void CInstAllIn::R2L_SetMouseCapture(CallId id, CLink*, int16_t)
{
    if (CConnectorIn* port = Port("R2L_SetMouseCapture"))
        port->R2L_SetMouseCapture(id);
}

// A stream walk that comes back to the module input it is passing through has gone
// round a loop of links and boundaries only (a stream component on a loop ends a walk it
// already serves): nothing on that loop produces a stream, so the walk ends there with
// the neutral answer instead of going round without end. One flag per walk, so that a
// walk may start another one through the same input.
#define CORVANE_STREAM_TO_PORT(walk, neutral, name, call)  \
    {                                                      \
        if (m_streamWalks & (walk))                        \
            return neutral;                                \
        StreamWalkScope scope(&m_streamWalks, (walk));     \
        CConnectorIn* port = Port(name);                   \
        return port ? port->call : neutral;                \
    }
// The form for calls without a result. Both macros expand to a whole function body, braces
// included, and set the walk's bit before the port is called, so it stays set through everything
// the call reaches.
#define CORVANE_STREAM_TO_PORT_DO(walk, name, call)        \
    {                                                      \
        if (m_streamWalks & (walk))                        \
            return;                                        \
        StreamWalkScope scope(&m_streamWalks, (walk));     \
        if (CConnectorIn* port = Port(name))               \
            port->call;                                    \
    }

// Each function tests its own bit: a second R2L_Compile arriving during the first returns at once,
// while an R2L_GetOffset started inside it still goes through.
void CInstAllIn::R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t)
    CORVANE_STREAM_TO_PORT_DO(kWalkAllocateOffsets, "R2L_AllocateOffsets", R2L_AllocateOffsets(id, nextOffset))
void CInstAllIn::R2L_BusAllocateOffsets(CString bus, CallId id, OffsetAllocator* allocator, int16_t)
    CORVANE_STREAM_TO_PORT_DO(kWalkBusAllocateOffsets, "R2L_BusAllocateOffsets",
                              R2L_BusAllocateOffsets(bus, id, allocator))
void CInstAllIn::R2L_Compile(CallId id, CompileTarget* target, int section, CodeBuffer* buffer, int* codeLength,
                             int16_t)
    CORVANE_STREAM_TO_PORT_DO(kWalkCompile, "R2L_Compile", R2L_Compile(id, target, section, buffer, codeLength))
void CInstAllIn::R2L_BusCompile(CString bus, CallId id, CompileTarget* target, int section, CodeBuffer* buffer,
                                int* codeLength, int16_t)
    CORVANE_STREAM_TO_PORT_DO(kWalkBusCompile, "R2L_BusCompile",
                              R2L_BusCompile(bus, id, target, section, buffer, codeLength))
int CInstAllIn::R2L_InitSound(CallId id, PolySectionRecord* record, int16_t)
    CORVANE_STREAM_TO_PORT(kWalkInitSound, 0, "R2L_InitSound", R2L_InitSound(id, record))
void CInstAllIn::ForwardInitData(CallId id, CSoundProcess* process)
    CORVANE_STREAM_TO_PORT_DO(kWalkInitData, "R2L_InitData", R2L_InitData(id, process))
void CInstAllIn::R2L_BusInitData(CString bus, CallId id, void* data, int16_t)
    CORVANE_STREAM_TO_PORT_DO(kWalkBusInitData, "R2L_BusInitData", R2L_BusInitData(bus, id, data))
void CInstAllIn::R2L_BusInitSound(CString bus, CallId id, PolySectionRecord* record, int16_t)
    CORVANE_STREAM_TO_PORT_DO(kWalkBusInitSound, "R2L_BusInitSound", R2L_BusInitSound(bus, id, record))
int CInstAllIn::R2L_GetOffset(CallId id, int16_t)
    CORVANE_STREAM_TO_PORT(kWalkGetOffset, 0, "R2L_GetOffset", R2L_GetOffset(id))
int CInstAllIn::R2L_BusGetOffset(CString bus, CallId id, int16_t)
    CORVANE_STREAM_TO_PORT(kWalkBusGetOffset, 0, "R2L_BusGetOffset", R2L_BusGetOffset(bus, id))

#undef CORVANE_STREAM_TO_PORT
#undef CORVANE_STREAM_TO_PORT_DO

CInstModuleGui* CInstAllIn::R2L_GetModuleGui(CallId id, int16_t)
{
    // An unset index gives null here without a message.
    CConnectorIn* port = PortIfSet();
    return port ? port->R2L_GetModuleGui(id) : nullptr;
}

void CInstAllIn::R2L_InitData(CallId id, CSoundProcess* process, int16_t)
{
    // The process is stored before the loop check, so it is set even when the walk ends at this
    // input. ForwardInitData is separate because the macro takes up a whole function body.
    SetSoundProcess(process);
    ForwardInitData(id, process);
}

// The base is instantiated in this file, after PassUpstream, because the body of that member
// template is visible here.
template class ComponentForwarding<CInstAllIn, CInst>;
