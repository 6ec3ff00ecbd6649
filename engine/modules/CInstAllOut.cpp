/*
 * Joins a component inside a module to the module's output connector outside. Downstream calls
 * that enter the single input leave through the connector at m_outIndex, which is looked up in the
 * parent module on every call, so the index must be set before anything can pass. The typing state
 * is the input's type together with m_flags, and most changes to it end in ResolveModuleTypes,
 * where the module settles one type for both sides. Recorded call ids end walks that come round a
 * loop. While the component is removed, it holds the connector itself.
 */
#include "engine/modules/CInstAllOut.h"

#include "catalogue/types/CInOutSymbol.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/modules/CInstCustom.h"
#include "engine/protocol/ModuleBoundary.h"

#include <new>

namespace {

// The right edge of a new module output connector before the module arranges it.
constexpr int16_t kNewPortX = 5;

} // namespace

CInst* CInstAllOut::Create(int32_t typeId, CSynth* synth, CInstCustom* parent, int32_t x, int32_t y)
{
    auto* output = new (std::nothrow) CInstAllOut(typeId, synth, parent, int16_t(x), int16_t(y));
    if (!output)
        return nullptr;
    const int fixedType = GetBoundaryTypeOfId(typeId, false);
    if (fixedType >= 0) {
        // The base version sets the type alone. The override would also derive the flags and look
        // for a module output connector, which is not there yet.
        output->CInst::SetInputType(0, fixedType);
        output->m_flags = kBoundaryFixed;
        output->ResolveModuleTypes();
    }
    output->TrackNewInstance();
    if (parent) {
        // The count is read before the append, so it is the index the new entry gets. With two
        // outputs present the index is 2 and the connector sits at y = 2 * 2 + 2 = 6, the row
        // ArrangeConnectors would give it.
        const int index = parent->GetModuleOutputCount();
        output->m_outIndex = index;
        auto* port = new CConnectorOut(parent, index, kNewPortX, int16_t(2 * index + 2));
        port->SetType(output->OwnType());
        parent->AppendModuleOutput(output, port);
    }
    return output;
}

CInstAllOut::CInstAllOut(int creationId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : ComponentForwarding(kModuleOutputTypeId, synth, parent, x, y), m_creationId(int16_t(creationId))
{
}

CInstAllOut::~CInstAllOut()
{
    // Holds a connector only between OnRemove and OnReinsert. At other times the pointer is null
    // and the module's list has the connector.
    delete m_removedConnector;
}

int CInstAllOut::OwnType() const
{
    return m_inputs.empty() ? 0 : m_inputs.front()->GetType();
}

CConnectorOut* CInstAllOut::PortIfSet() const
{
    // The silent lookup, for typing and removal, which may run while the index is still -1.
    CInstCustom* module = GetParent();
    return (module && m_outIndex >= 0) ? module->GetOutputConnector(int16_t(m_outIndex)) : nullptr;
}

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
    CInstCustom* module = GetParent();
    // A module without a parent has no level around it in which its outputs could be linked, so
    // nothing is resolved there.
    if (module && module->GetParent())
        module->ResolveOutputTypes();
}

// ---- Persistence -----------------------------------------------------------------------

void CInstAllOut::LoadBin(CArchive& ar, int16_t fileVersion)
{
    // From version 145 every id stores type, flags and label. Before that only the generic id
    // stored a type, with flags from version 6 on; a typed id keeps what Create gave it.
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
            // Before version 60 any nonzero byte meant just "fixed", so its single bits must not
            // be read as stream kinds.
            m_flags = (fileVersion < 60 && flags != 0) ? uint8_t(kBoundaryFixed) : flags;
        }
    }
    // Before version 145 the label was kept in the name, after a marker.
    if (fileVersion < 145) {
        const CString name = GetName();
        const int marker = name.Find("{$ss$}");
        if (marker >= 0) {
            // The marker is six characters long: "Out{$ss$}Left" has it at 3, so the label is
            // "Left" from position 9 and the name becomes "Out".
            m_label = name.Mid(marker + 6);
            SetName(name.Left(marker));
        }
    }
}

void CInstAllOut::SaveBin(CArchive& ar)
{
    // The order and widths must stay as LoadBin reads them for version 145 and later.
    ar << INT(OwnType()) << BYTE(m_flags) << m_label;
}

CInst* CInstAllOut::Clone(CInstCustom* target)
{
    CInst* copy = CInst::Clone(target);
    auto* output = dynamic_cast<CInstAllOut*>(copy);
    if (!output)
        return copy;
    // The base copy carries over a type adopted from a link. Setting ctTemplate clears the flags
    // too, so the copy can adopt a type from its own links.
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
    // The module's removal takes this component out of its list as well, so the ArrangeConnectors
    // below renumbers the others and leaves m_outIndex at the old place for OnReinsert.
    delete m_removedConnector;
    m_removedConnector = port;
    port->DetachAllLinks();
    module->RemoveModuleOutput(port);
    module->ArrangeConnectors();
}

void CInstAllOut::OnReinsert()
{
    CInstCustom* module = GetParent();
    if (module && m_outIndex >= 0 && m_removedConnector) {
        CConnectorOut* port = m_removedConnector;
        // Cleared because the module's list takes the connector back; the destructor would
        // otherwise delete one in use.
        m_removedConnector = nullptr;
        module->InsertModuleOutput(m_outIndex, this, port);
        module->ArrangeConnectors();
        port->ReattachAllLinks();
    }
    for (CConnectorIn* input : m_inputs)
        input->ReattachAllLinks();
}

// ---- Typing -----------------------------------------------------------------------------

bool CInstAllOut::IsFixedFloatPolyMono() const
{
    // The global prefix picks the free function on flags and type; the plain name would find this
    // member.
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
    // An input that adopted a type from a link still counts as generic, as adopting does not set
    // the fixed bit. That lets it fall back to ctTemplate when its links go.
    return CInst::IsTemplateInput(input) || !(m_flags & kBoundaryFixed);
}

bool CInstAllOut::IsStreamInput(int16_t input)
{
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
    CInst::SetInputType(index, type);
    if (updateFlags)
        m_flags = type == ctTemplate ? 0 : uint8_t(kBoundaryFixed);
    if (IsGenericStreamType(type)) {
        if (updateFlags)
            m_flags = FlagsForSetType(type);
        // Makes the consumers outside relink, so that one with a concrete type can announce it
        // back through R2L_SetInOutType.
        if (CConnectorOut* port = PortIfSet())
            port->L2R_ReLinkAll(NextTriggerId());
    }
    if (type == ctTemplate && index == 0) {
        CConnectorIn* in = GetInputConnector(0);
        const int linked = in ? in->GetLinkedType() : 0;
        // Adopts through the base version, so the flags stay 0 and the input remains generic under
        // its new type.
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
    if (in->GetType() == ctTemplate) {
        const int linked = in->GetLinkedType();
        if (linked != ctNone && linked != ctTemplate) {
            in->SetType(linked);
            m_flags = uint8_t(m_flags | StreamKindBitOf(linked));
        }
    } else if (!(m_flags & kBoundaryFixed) && in->GetLinkCount() == 0) {
        // Falls back to generic only when neither side has a link; a missing connector counts as
        // unlinked.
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
    if (GetSynth() && IsFixedPolyMono())
        L2R_ReLinkAll(NextTriggerId(), 0);
}

void CInstAllOut::L2R_ReLinkAll(CallId id, int16_t)
{
    CConnectorOut* port = Port("L2R_ReLinkAll");
    // The index is tested first, so a call that cannot pass does not use up its id.
    if (m_outIndex == -1 || !CheckNewCallId(id, &m_relinkCallId))
        return;
    if (!IsFixedPolyMono()) {
        if (port)
            port->L2R_ReLinkAll(id);
        return;
    }
    // The walk turns round here and runs upstream, so it gets an id of its own.
    if (CConnectorIn* in = GetInputConnector(0))
        in->R2L_SetInOutType(NextTriggerId(), in->GetType());
}

void CInstAllOut::R2L_SetInOutType(CallId id, int type, int16_t)
{
    if (m_outIndex == -1 || !CheckNewCallId(id, &m_typeCallId))
        return;
    CConnectorIn* in = GetInputConnector(0);
    // The stream bits outlast the first concrete type, so a later announcement can still replace
    // it.
    if (!in || (!IsGenericStreamType(in->GetType()) && !(m_flags & kBoundaryStreamKinds)))
        return;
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
    if (id != m_activityCallId) {
        // Recorded before asking: a walk that returns here round a loop gets the stored answer and
        // does not recurse.
        m_activityCallId = id;
        m_activityAnswer = (port && port->L2R_StreamIsActive(id)) ? 1 : 0;
    }
    return m_activityAnswer != 0;
}

template <class Result, class Ask, class Neutral>
Result CInstAllOut::PassDownstream(int16_t, const char* name, Ask ask, Neutral neutral)
{
    return AskOne<Result>(Port(name), ask, neutral);
}

// Emits the forwarding methods the header declares extern, in the one file that has the body of
// PassDownstream.
template class ComponentForwarding<CInstAllOut, CInst>;
