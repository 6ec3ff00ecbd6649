/*
 * Routes one of several data inputs to a single output, according to an integer read from input 0.
 * Pulls and downstream calls that go through SourceFor or TargetFor refresh the stored choice
 * first and then reach only the connector it selects. Set-up walks such as offset allocation visit
 * the data inputs whatever the choice, while code is compiled for the chosen one alone. Many
 * handlers remember the last call id so that they act once per walk. The data type comes from a
 * link and falls back to the template type when nothing is linked.
 */
#include "components/logic/CInstSelector.h"

#include "catalogue/types/CInOutSymbol.h"
#include "catalogue/types/ConnectorType.h"
#include "components/logic/RoutingDraw.h"
#include "components/logic/RoutingServices.h"
#include "engine/protocol/services/EngineLock.h"

// The id passed in is ignored in favour of kTypeId, so a component created under the older id
// carries the current one too.
CInstSelector::CInstSelector(int, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstRouterBase(kTypeId, synth, parent, x, y),
      m_spares(this, m_inputs, 0, 3, SpareOrder::FromEnd)
{
    TrackNewInstance();
}

// ---- Choice ------------------------------------------------------------------------------

bool CInstSelector::UpdateSelection(CallId id)
{
    // The highest choice, counted from zero: the index input and the spare are not choices. With
    // five inputs there are three data inputs, so last is 2, and choice 2 is input 3.
    const int last = GetInputCount() - 3;
    const int v = m_inputs.empty() ? 0 : m_inputs[size_t(kIndexInput)]->R2L_GetInt(id);
    if (!StoreSelection(v, last))
        return false;
    RequestRepaint();
    return true;
}

CConnectorIn* CInstSelector::Chosen() const
{
    // The stored choice may point past the list after inputs have gone, hence the range check;
    // callers must expect null.
    const size_t chosen = size_t(ChosenIndex());
    return chosen < m_inputs.size() ? m_inputs[chosen] : nullptr;
}

CConnectorIn* CInstSelector::SourceFor(int16_t, CallId id)
{
    UpdateSelection(id);
    return Chosen();
}

CConnectorOut* CInstSelector::TargetFor(int16_t input, CallId id)
{
    UpdateSelection(id);
    // Null tells the caller to drop the call, either because it came in at an input that is not
    // chosen or because there is no output.
    return input == ChosenIndex() ? Output() : nullptr;
}

void CInstSelector::SendOffsetChange(CallId id)
{
    // Before the offsets are allocated there is nothing for readers to fetch again, so the call
    // does nothing.
    if (CConnectorOut* output = Output(); output && IsStreamData() && m_offsetsAllocated) {
        EngineLockScope lock;
        output->L2R_OffsetChange(id, this);
    }
}

// ---- Triggers and downstream calls ---------------------------------------------------------

void CInstSelector::L2R_TriggerId(CallId id, int16_t input)
{
    // Refreshed for a trigger on a data input as well, so the comparison with ChosenIndex below
    // uses the current choice.
    const bool changed = UpdateSelection(id);
    CConnectorOut* output = Output();
    if (!output)
        return;
    if (input == kIndexInput) {
        if (!changed)
            return;
        // A change of choice is a new event for the receivers and gets a fresh id; a trigger from
        // the chosen data input further down keeps the id it came with.
        output->L2R_TriggerId(NextTriggerId());
        if (!Engine())
            return;
        SendOffsetChange(id);
        // The offset change has already gone out at this point, so the relink that follows finds
        // the readers told of the new source. L2R_ReLink keeps the same order.
        if (IsStreamData() && m_offsetsAllocated && MayRelink()) {
            EngineLockScope lock;
            output->L2R_ReLink(NextTriggerId());
        }
        return;
    }
    if (input == ChosenIndex())
        output->L2R_TriggerId(id);
}

void CInstSelector::T_Event(CTimedEventBase* event, int16_t input)
{
    if (CConnectorOut* target = TargetFor(input, NextTriggerId()))
        target->T_Event(event);
}

void CInstSelector::L2R_OffsetChange(CallId id, CInst* source, int16_t input)
{
    // Each id is handled once, which also stops the call from circling when links form a loop.
    if (!CheckNewCallId(id, &m_offsetChangeCallId))
        return;
    if (CConnectorOut* target = TargetFor(input, id))
        target->L2R_OffsetChange(id, source);
}

void CInstSelector::L2R_BusOffsetChange(CallId id, CInst* source, CString bus, int16_t input)
{
    if (CConnectorOut* target = TargetFor(input, id))
        target->L2R_BusOffsetChange(id, source, bus);
}

void CInstSelector::L2R_ReLink(CallId id, int16_t)
{
    // The id is recorded even when one of the later conditions ends the call. The input number
    // plays no part, so a relink passes on from an unchosen input too.
    if (!CheckNewCallId(id, &m_relinkCallId) || !m_offsetsAllocated || !MayRelink())
        return;
    if (CConnectorOut* output = Output()) {
        output->L2R_OffsetChange(id, this);
        output->L2R_ReLink(id);
    }
}

void CInstSelector::L2R_BusGetPolyStreamEndPoints(CString bus, CallId id, PolyEndPointList* list, int16_t)
{
    if (CConnectorOut* output = Output())
        output->L2R_BusGetPolyStreamEndPoints(bus, id, list);
}

// ---- Requests of the output ------------------------------------------------------------------

void CInstSelector::R2L_ReleaseMouseCapture(CallId id, int16_t output)
{
    if (CConnectorIn* in = SourceFor(output, id))
        in->R2L_ReleaseMouseCapture(id);
}

void CInstSelector::R2L_BusGetNames(CallId id, BusNameList* names, int16_t)
{
    // Starts at 1 because input 0 carries the choice and not data; the other loops over the inputs
    // do the same.
    for (size_t k = 1; k < m_inputs.size(); ++k)
        m_inputs[k]->R2L_BusGetNames(id, names);
}

void CInstSelector::R2L_BusAllocateOffsets(CString bus, CallId id, OffsetAllocator* allocator, int16_t)
{
    // Goes to the data inputs whatever the choice, whereas R2L_BusCompile below asks the chosen
    // one alone.
    for (size_t k = 1; k < m_inputs.size(); ++k)
        m_inputs[k]->R2L_BusAllocateOffsets(bus, id, allocator);
}

void CInstSelector::R2L_BusCompile(CString bus, CallId id, CompileTarget* target, int section,
                                   CodeBuffer* buffer, int* codeLength, int16_t)
{
    // Uses the choice as last stored and does not read the index input again.
    if (CConnectorIn* in = Chosen())
        in->R2L_BusCompile(bus, id, target, section, buffer, codeLength);
}

void CInstSelector::R2L_BusInitData(CString bus, CallId id, void* data, int16_t)
{
    for (size_t k = 1; k < m_inputs.size(); ++k)
        m_inputs[k]->R2L_BusInitData(bus, id, data);
}

void CInstSelector::R2L_BusInitSound(CString bus, CallId id, PolySectionRecord* record, int16_t)
{
    for (size_t k = 1; k < m_inputs.size(); ++k)
        m_inputs[k]->R2L_BusInitSound(bus, id, record);
}

int CInstSelector::R2L_BusGetOffset(CString bus, CallId id, int16_t output)
{
    // The index input is read with an id of its own, while the caller's id goes on unchanged to
    // the chosen source.
    CConnectorIn* in = SourceFor(output, NextTriggerId());
    return in ? in->R2L_BusGetOffset(bus, id) : 0;
}

// ---- Stream -------------------------------------------------------------------------------

int CInstSelector::R2L_GetOffset(CallId id, int16_t output)
{
    CConnectorIn* in = SourceFor(output, NextTriggerId());
    return in ? in->R2L_GetOffset(id) : 0;
}

void CInstSelector::R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t)
{
    if (!IsStreamData() || !CheckNewCallId(id, &m_allocCallId))
        return;
    // Unchosen inputs get their offsets as well, so a later change of choice can move the output
    // to memory that is already allocated.
    for (size_t k = 1; k < m_inputs.size(); ++k)
        m_inputs[k]->R2L_AllocateOffsets(id, nextOffset);
    m_offsetsAllocated = true;
}

void CInstSelector::R2L_Compile(CallId id, CompileTarget* target, int section, CodeBuffer* buffer,
                                int* codeLength, int16_t)
{
    // The range check must precede the call id check, because section indexes an array of four
    // ids. With one id per section, the same walk id can compile sections 0 to 3 once each.
    if (!IsStreamData() || section < 0 || section > 3 || !CheckNewCallId(id, &m_compileCallId[section]))
        return;
    // The choice may have moved since the offsets were handed out: readers downstream
    // fetch the chosen input's offset again before its code is written.
    if (section == 2 && UpdateSelection(id))
        SendOffsetChange(id);
    if (CConnectorIn* in = Chosen())
        in->R2L_Compile(id, target, section, buffer, codeLength);
}

void CInstSelector::R2L_InitData(CallId id, CSoundProcess* process, int16_t)
{
    // Done ahead of the guard, so the process is also set when the data is not a stream or the id
    // has been seen before.
    SetSoundProcess(process);
    if (!IsStreamData() || !CheckNewCallId(id, &m_initDataCallId))
        return;
    UpdateSelection(NextTriggerId());
    for (size_t k = 1; k < m_inputs.size(); ++k)
        m_inputs[k]->R2L_InitData(id, process);
}

int CInstSelector::R2L_InitSound(CallId id, PolySectionRecord* record, int16_t)
{
    if (!IsStreamData() || !CheckNewCallId(id, &m_initSoundCallId))
        return 0;
    UpdateSelection(NextTriggerId());
    CConnectorIn* chosen = Chosen();
    // The chosen input is initialised first and its result is the one returned. The rest follow in
    // the loop, which skips the chosen input so that it is not called twice, and their results are
    // dropped.
    const int answer = chosen ? chosen->R2L_InitSound(id, record) : 0;
    for (size_t k = 1; k < m_inputs.size(); ++k)
        if (m_inputs[k] != chosen)
            m_inputs[k]->R2L_InitSound(id, record);
    return answer;
}

void CInstSelector::L2R_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list, int16_t)
{
    // This walk shares its stored id with the R2L variants below, so a walk that has passed
    // through in one direction is not collected again when it returns from the other side.
    if (IsStreamData() && CheckNewCallId(id, &m_polyEndPointsCallId))
        CollectRoutedEndPoints(m_outputs, DataInputs(), id, list, true);
}

void CInstSelector::R2L_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list, int16_t)
{
    if (IsStreamData() && CheckNewCallId(id, &m_polyEndPointsCallId))
        CollectRoutedEndPoints(m_outputs, DataInputs(), id, list, false);
}

void CInstSelector::R2L_BusGetPolyStreamEndPoints(CString bus, CallId id, PolyEndPointList* list, int16_t)
{
    if (!CheckNewCallId(id, &m_polyEndPointsCallId))
        return;
    for (size_t k = 1; k < m_inputs.size(); ++k)
        m_inputs[k]->R2L_BusGetPolyStreamEndPoints(bus, id, list);
    if (CConnectorOut* output = Output())
        output->L2R_BusGetPolyStreamEndPoints(bus, id, list);
}

bool CInstSelector::L2R_StreamIsActive(CallId id, int16_t)
{
    // A repeated id gets the remembered answer. If a loop leads back here before the output has
    // replied, that is the answer of the previous walk.
    if (!CheckNewCallId(id, &m_activeCallId))
        return m_active;
    CConnectorOut* output = Output();
    m_active = output && output->L2R_StreamIsActive(id);
    return m_active;
}

void CInstSelector::R2L_SetInOutType(CallId id, int type, int16_t)
{
    CConnectorOut* output = Output();
    if (!output || !CheckNewCallId(id, &m_setTypeCallId))
        return;
    const int current = output->GetType();
    // A type of another stream kind is refused here, and inputs, output and m_dataType stay as
    // they were.
    if (!IsSameStreamKind(current, type))
        return;
    // The bound leaves out the last input, the spare. With five inputs, 1 to 3 are changed and
    // input 4 keeps its type.
    for (size_t k = 1; k + 1 < m_inputs.size(); ++k) {
        m_inputs[k]->SetType(type);
        m_inputs[k]->R2L_SetInOutType(id, type);
    }
    output->SetType(type);
    m_dataType = type;
}

// ---- Link changes and types -----------------------------------------------------------------

void CInstSelector::ApplyDataType()
{
    for (size_t k = 1; k < m_inputs.size(); ++k)
        m_inputs[k]->SetType(m_dataType);
    if (CConnectorOut* output = Output())
        output->SetType(m_dataType);
}

void CInstSelector::ResetWhenUnlinked()
{
    CConnectorOut* output = Output();
    // Two inputs means only the index and the spare are left. The type is given up only when
    // neither the spare nor the output has a link, so a type still in use on either side survives.
    if (m_inputs.size() == 2 && m_inputs[1]->GetLinkCount() == 0 && (!output || output->GetLinkCount() == 0)) {
        m_dataType = ctTemplate;
        ApplyDataType();
    }
}

void CInstSelector::UpdateInputProperties(int16_t input)
{
    // The order matters: the list is brought up to size before the input is looked up, the type is
    // applied to the whole list, and ResetWhenUnlinked counts the inputs only after Trim.
    m_spares.Ensure(m_dataType, false);
    if (input > 0) {
        // A link sets the type only while it is still the template type; later links do not change
        // it. Input 0 is left out because it carries the choice.
        const int t = size_t(input) < m_inputs.size() ? m_inputs[size_t(input)]->GetLinkedType() : int(ctTemplate);
        if (m_dataType == ctTemplate && t != ctTemplate && t != ctNone)
            m_dataType = t;
    }
    ApplyDataType();
    m_spares.Trim();
    ResetWhenUnlinked();
    UpdateSelection(NextTriggerId());
}

void CInstSelector::UpdateOutputProperties(int16_t)
{
    CConnectorOut* output = Output();
    const int t = output ? output->L2R_GetConnectedType(NextTriggerId()) : int(ctTemplate);
    if (AdoptType(t))
        ApplyDataType();
    ResetWhenUnlinked();
    UpdateSelection(NextTriggerId());
    // ApplyDataType and the reset may have given the spare the data type, so it is set back to the
    // template type last. The list must not be empty here.
    m_inputs.back()->SetType(ctTemplate);
}

CConnectorIn* CInstSelector::GetInputConnector(int16_t index)
{
    return m_spares.ForLink(index, m_dataType);
}

// ---- Stored form and drawing ------------------------------------------------------------------

int CInstSelector::RoutedCount() const
{
    // Leaves out the index input and the spare: five inputs give three routed ones.
    return GetInputCount() - 2;
}

void CInstSelector::AppendRouted(int count)
{
    m_spares.Append(count);
}

CConnectorBase* CInstSelector::Spare() const
{
    return m_inputs.back();
}

void CInstSelector::Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int)
{
    // Drawn from the stored choice, without pulling the index input. Without an output the colour
    // falls back to opaque black.
    const RoutingLine path{ChosenIndex(), 0};
    CConnectorOut* output = Output();
    DrawRoutingBody(*this, kLabelId, graphics, x, y, zoom, output ? output->GetColour(1.0f) : 0xFF000000, {&path, 1});
}

Gdiplus::RectF* CInstSelector::GetBoundingRect(Gdiplus::RectF* out, float zoom)
{
    return RoutingBounds(*this, out, zoom);
}
