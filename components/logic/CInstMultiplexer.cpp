/*
 * Carries single calls and whole stream walks by different routes. A value pull, event or trigger
 * goes through SourceFor, TargetFor or Chosen after the index has been read again, so it follows
 * the current choice. The stream walks that allocate, compile and initialise go up the data input
 * whatever output they came from, so that the data is in place before an output is chosen. When
 * the index moves, UpdateSelection stores the choice and then tells the outputs that their offsets
 * differ. Most walks keep their own last call id, so that one arriving through several outputs
 * does its work once.
 */
#include "components/logic/CInstMultiplexer.h"

#include "catalogue/types/CInOutSymbol.h"
#include "catalogue/types/ConnectorType.h"
#include "components/logic/RoutingDraw.h"
#include "components/logic/RoutingServices.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/sound/DataOffset.h"
#include "engine/sound/PolySectionRecord.h"
#include "engine/protocol/services/EngineLock.h"

#include <algorithm>

// The base is constructed before m_spares, so the m_outputs handed over here already exists.
CInstMultiplexer::CInstMultiplexer(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                   int16_t y)
    : CInstRouterBase(typeId, synth, parent, x, y),
      m_spares(this, m_outputs, 6, 2, SpareOrder::FromEnd)
{
    TrackNewInstance();
}

// ---- Choice ------------------------------------------------------------------------------

bool CInstMultiplexer::UpdateSelection(CallId id)
{
    // The spare at the end cannot be chosen. With four outputs last is 2, so an index of 7 selects
    // output 2 and an index of -3 selects output 0. With the spare alone last is -1 and the choice
    // stays 0.
    const int last = GetOutputCount() - 2;
    const int v = m_inputs.empty() ? 0 : m_inputs[size_t(kIndexInput)]->R2L_GetInt(id);
    if (!StoreSelection(v, last))
        return false;
    // Without an engine the choice is still stored and reported as changed, but there is nothing
    // to repaint or to lock.
    if (!Engine())
        return true;
    RequestRepaint();
    if (IsStreamData() && m_offsetsAllocated) {
        // Readers downstream fetch the new offsets while no compile or block runs.
        EngineLockScope lock;
        // The choice is stored before this loop, so a reader that calls R2L_GetOffset from here
        // gets the offset for the new choice, and the selection update inside that call finds no
        // change and does not start the loop again.
        for (CConnectorOut* output : m_outputs)
            output->L2R_OffsetChange(id, this);
    }
    return true;
}

CConnectorOut* CInstMultiplexer::Chosen() const
{
    // One load serves both the range test and the indexing, because another thread may store a new
    // choice in between.
    const size_t chosen = m_selected.load(std::memory_order_relaxed);
    return chosen < m_outputs.size() ? m_outputs[chosen] : nullptr;
}

CConnectorIn* CInstMultiplexer::SourceFor(int16_t output, CallId id)
{
    UpdateSelection(id);
    // If the choice is 2, a pull of output 2 is answered by input 1, while a pull of output 1 gets
    // null and so the neutral answer. The size test protects the access to input 1.
    if (output < 0 || uint32_t(output) != m_selected.load(std::memory_order_relaxed) ||
        m_inputs.size() <= size_t(kDataInput))
        return nullptr;
    return m_inputs[size_t(kDataInput)];
}

// The input number is not looked at, so a caller that must tell data from index does so itself, as
// T_Event does.
CConnectorOut* CInstMultiplexer::TargetFor(int16_t, CallId id)
{
    UpdateSelection(id);
    return Chosen();
}

// ---- Triggers and downstream calls ---------------------------------------------------------

void CInstMultiplexer::L2R_TriggerId(CallId id, int16_t input)
{
    // The update comes before Chosen, so a trigger on either input leaves through the output that
    // the index names now.
    const bool changed = UpdateSelection(id);
    CConnectorOut* chosen = Chosen();
    if (input != kIndexInput) {
        if (chosen)
            chosen->L2R_TriggerId(id);
        return;
    }
    // An index trigger that leaves the clamped choice as it was stops here: with last at 2, going
    // from 5 to 9 triggers nothing downstream.
    if (!changed)
        return;
    if (chosen)
        chosen->L2R_TriggerId(id);
    if (!IsStreamData() || !m_offsetsAllocated || !MayRelink())
        return;
    for (CConnectorOut* output : m_outputs) {
        // The lock is taken anew for each output, so other threads can get it between two relinks.
        EngineLockScope lock;
        output->L2R_ReLink(id);
    }
}

void CInstMultiplexer::T_Event(CTimedEventBase* event, int16_t input)
{
    if (input != kDataInput)
        return;
    // An event carries no call id, so a new one is drawn to read the index.
    if (CConnectorOut* target = TargetFor(input, NextTriggerId()))
        target->T_Event(event);
}

void CInstMultiplexer::L2R_GetWirelessOuts(CallId id, WirelessOutList* list, int16_t input)
{
    if (CConnectorOut* target = TargetFor(input, id))
        target->L2R_GetWirelessOuts(id, list);
}

void CInstMultiplexer::L2R_ViewAreaChanged(CallId id, int16_t input)
{
    if (CConnectorOut* target = TargetFor(input, id))
        target->L2R_ViewAreaChanged(id);
}

void CInstMultiplexer::L2R_ReLink(CallId id, int16_t input)
{
    // A relink that comes back with the id seen last ends here.
    if (!CheckNewCallId(id, &m_relinkCallId))
        return;
    if (CConnectorOut* target = TargetFor(input, id))
        target->L2R_ReLink(id);
}

void CInstMultiplexer::L2R_BusGetPolyStreamEndPoints(CString bus, CallId id, PolyEndPointList* list,
                                                     int16_t input)
{
    // The index is read under an id of its own, while the walk goes on downstream under the id it
    // came with.
    if (CConnectorOut* target = TargetFor(input, NextTriggerId()))
        target->L2R_BusGetPolyStreamEndPoints(bus, id, list);
}

// ---- Requests passed up the data input whatever the output -------------------------------

void CInstMultiplexer::R2L_ReleaseMouseCapture(CallId id, int16_t)
{
    // R2L_SetMouseCapture goes up for the chosen output only. The release goes up for every
    // output, so a capture taken before the index moved can still be let go.
    if (CConnectorIn* in = GetInput(kDataInput))
        in->R2L_ReleaseMouseCapture(id);
}

void CInstMultiplexer::R2L_BusGetNames(CallId id, BusNameList* names, int16_t)
{
    if (CConnectorIn* in = GetInput(kDataInput))
        in->R2L_BusGetNames(id, names);
}

void CInstMultiplexer::R2L_BusAllocateOffsets(CString bus, CallId id, OffsetAllocator* allocator, int16_t)
{
    if (CConnectorIn* in = GetInput(kDataInput))
        in->R2L_BusAllocateOffsets(bus, id, allocator);
}

void CInstMultiplexer::R2L_BusCompile(CString bus, CallId id, CompileTarget* target, int section,
                                      CodeBuffer* buffer, int* codeLength, int16_t)
{
    if (CConnectorIn* in = GetInput(kDataInput))
        in->R2L_BusCompile(bus, id, target, section, buffer, codeLength);
}

void CInstMultiplexer::R2L_BusInitData(CString bus, CallId id, void* data, int16_t)
{
    if (CConnectorIn* in = GetInput(kDataInput))
        in->R2L_BusInitData(bus, id, data);
}

void CInstMultiplexer::R2L_BusInitSound(CString bus, CallId id, PolySectionRecord* record, int16_t)
{
    if (CConnectorIn* in = GetInput(kDataInput))
        in->R2L_BusInitSound(bus, id, record);
}

int CInstMultiplexer::R2L_BusGetOffset(CString bus, CallId id, int16_t)
{
    CConnectorIn* in = GetInput(kDataInput);
    // The 0 stands for a missing data input. It is not the offset of m_zero, which only
    // R2L_GetOffset hands out.
    return in ? in->R2L_BusGetOffset(bus, id) : 0;
}

// ---- Stream -------------------------------------------------------------------------------

int CInstMultiplexer::R2L_GetOffset(CallId id, int16_t output)
{
    if (CConnectorIn* in = SourceFor(output, NextTriggerId()))
        return in->R2L_GetOffset(id);
    // This offset means something only after R2L_AllocateOffsets has placed m_zero.
    return m_zero.GetDataOffset();
}

void CInstMultiplexer::R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t)
{
    // The id is tested last, so a call turned away by the first two tests does not use it up.
    if (!nextOffset || !IsStreamData() || !CheckNewCallId(id, &m_allocCallId))
        return;
    if (CConnectorIn* in = GetInput(kDataInput))
        in->R2L_AllocateOffsets(id, nextOffset);
    // The zeros go after everything allocated upstream. If that leaves *nextOffset at 96, they
    // take bytes 96 to 127 and AdvanceOffset moves past them.
    m_zero.SetDataOffset(*nextOffset);
    AdvanceOffset(nextOffset, m_zero.SizeInBytes());
    // Set once both possible offsets exist, because UpdateSelection starts announcing offset
    // changes as soon as it reads true.
    m_offsetsAllocated = true;
}

void CInstMultiplexer::R2L_Compile(CallId id, CompileTarget* target, int section, CodeBuffer* buffer,
                                   int* codeLength, int16_t)
{
    // Each of the sections 0 to 3 has its own last id, so one walk id can pass once per section.
    // The range test must come before the array is indexed.
    if (!IsStreamData() || section < 0 || section > 3 || !CheckNewCallId(id, &m_compileCallId[section]))
        return;
    // No code is added for the routing itself: the choice takes effect through the offset that
    // R2L_GetOffset returns.
    if (CConnectorIn* in = GetInput(kDataInput))
        in->R2L_Compile(id, target, section, buffer, codeLength);
}

void CInstMultiplexer::R2L_InitData(CallId id, CSoundProcess* process, int16_t)
{
    // This stands before the guards, so the process is set for data that is not a stream and for
    // repeated calls too.
    SetSoundProcess(process);
    if (!IsStreamData() || !CheckNewCallId(id, &m_initDataCallId))
        return;
    if (CConnectorIn* in = GetInput(kDataInput))
        in->R2L_InitData(id, process);
    if (process && process->GetData())
        for (int lane = 0; lane < CSoundProcess::kLaneCount; ++lane)
            m_zero.InitLane(nullptr, process->GetData(), lane);
}

int CInstMultiplexer::R2L_InitSound(CallId id, PolySectionRecord* record, int16_t)
{
    if (!IsStreamData())
        return 0;
    // Each voice's block gets its own zeros; the variable is listed once.
    if (record && std::find(record->variables.begin(), record->variables.end(), &m_zero) ==
                      record->variables.end())
        record->variables.push_back(&m_zero);
    // Brings the stored choice up to date before the sources are initialised.
    UpdateSelection(NextTriggerId());
    CConnectorIn* in = GetInput(kDataInput);
    return in ? in->R2L_InitSound(id, record) : 0;
}

void CInstMultiplexer::L2R_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list, int16_t)
{
    // The upward and downward walks share one id, so a walk that entered from one side is not
    // collected again when it returns from the other.
    if (IsStreamData() && CheckNewCallId(id, &m_polyEndPointsCallId))
        CollectRoutedEndPoints(m_outputs, DataInputs(), id, list, true);
}

void CInstMultiplexer::R2L_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list, int16_t)
{
    if (IsStreamData() && CheckNewCallId(id, &m_polyEndPointsCallId))
        CollectRoutedEndPoints(m_outputs, DataInputs(), id, list, false);
}

void CInstMultiplexer::R2L_BusGetPolyStreamEndPoints(CString bus, CallId id, PolyEndPointList* list,
                                                     int16_t)
{
    // This walk runs whatever m_dataType is, and covers both directions itself: up the data input,
    // then down every output, chosen or not.
    if (!CheckNewCallId(id, &m_polyEndPointsCallId))
        return;
    if (CConnectorIn* in = GetInput(kDataInput))
        in->R2L_BusGetPolyStreamEndPoints(bus, id, list);
    for (CConnectorOut* output : m_outputs)
        output->L2R_BusGetPolyStreamEndPoints(bus, id, list);
}

bool CInstMultiplexer::L2R_StreamIsActive(CallId id, int16_t)
{
    // A repeated id gets the stored answer. If the walk loops back before the first pass has
    // finished, that is still the answer of the previous walk.
    if (!CheckNewCallId(id, &m_activeCallId))
        return m_active;
    // One active output is enough, chosen or not, and the outputs after it are not asked.
    m_active = std::any_of(m_outputs.begin(), m_outputs.end(),
                           [&](CConnectorOut* output) { return output->L2R_StreamIsActive(id); });
    return m_active;
}

void CInstMultiplexer::R2L_SetInOutType(CallId id, int type, int16_t)
{
    if (!CheckNewCallId(id, &m_setTypeCallId))
        return;
    // The last output, the spare, keeps its type. Writing j + 1 avoids subtracting from an
    // unsigned size, which would wrap round on an empty list.
    for (size_t j = 0; j + 1 < m_outputs.size(); ++j)
        m_outputs[j]->SetType(type);
    if (CConnectorIn* in = GetInput(kDataInput)) {
        in->SetType(type);
        in->R2L_SetInOutType(id, type);
    }
    // The new type replaces whatever was there, whereas AdoptType accepts one only while the type
    // is ctTemplate.
    m_dataType = type;
}

// ---- Link changes and types -----------------------------------------------------------------

void CInstMultiplexer::ApplyDataType()
{
    // The loop includes the spare, which is why UpdateInputProperties and LoadBin set it back to
    // ctTemplate afterwards.
    for (CConnectorOut* output : m_outputs)
        output->SetType(m_dataType);
    if (CConnectorIn* in = GetInput(kDataInput))
        in->SetType(m_dataType);
}

void CInstMultiplexer::ResetWhenUnlinked()
{
    CConnectorIn* in = GetInput(kDataInput);
    // A single output means that only the spare is left. With no link on either side the type
    // returns to ctTemplate, the one state from which AdoptType takes a new type.
    if (m_outputs.size() == 1 && m_outputs[0]->GetLinkCount() == 0 && (!in || in->GetLinkCount() == 0)) {
        m_dataType = ctTemplate;
        ApplyDataType();
    }
}

void CInstMultiplexer::UpdateInputProperties(int16_t)
{
    CConnectorIn* in = GetInput(kDataInput);
    const int t = in ? in->GetLinkedType() : ctTemplate;
    if (AdoptType(t))
        ApplyDataType();
    // The order matters from here on: outputs are ensured with the type just adopted,
    // ResetWhenUnlinked counts them after trimming, and UpdateSelection clamps to the final count.
    m_spares.Ensure(m_dataType, false);
    m_spares.Trim();
    ResetWhenUnlinked();
    UpdateSelection(NextTriggerId());
    m_outputs.back()->SetType(ctTemplate);
}

void CInstMultiplexer::UpdateOutputProperties(int16_t output)
{
    m_spares.Ensure(m_dataType, false);
    const int t = output >= 0 && size_t(output) < m_outputs.size()
                      ? m_outputs[size_t(output)]->L2R_GetConnectedType(NextTriggerId())
                      : int(ctTemplate);
    AdoptType(t);
    // Applied even when AdoptType refuses, because a newly linked output must take a type that was
    // settled earlier.
    ApplyDataType();
    m_spares.Trim();
    ResetWhenUnlinked();
    UpdateSelection(NextTriggerId());
}

CConnectorOut* CInstMultiplexer::GetOutputConnector(int16_t index)
{
    return m_spares.ForLink(index, m_dataType);
}

// ---- Stored form and drawing ------------------------------------------------------------------

int CInstMultiplexer::RoutedCount() const
{
    // With four outputs SaveBin writes 3, and LoadBin passes that 3 to AppendRouted.
    return GetOutputCount() - 1;
}

void CInstMultiplexer::AppendRouted(int count)
{
    m_spares.Append(count);
}

CConnectorBase* CInstMultiplexer::Spare() const
{
    return m_outputs.back();
}

void CInstMultiplexer::Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int)
{
    // Painting uses the stored choice and does not pull the index input.
    const RoutingLine path{1, GetSelected()};
    const Gdiplus::ARGB colour = m_outputs.empty() ? 0xFF000000 : m_outputs[0]->GetColour(1.0f);
    DrawRoutingBody(*this, kLabelId, graphics, x, y, zoom, colour, {&path, 1});
}

Gdiplus::RectF* CInstMultiplexer::GetBoundingRect(Gdiplus::RectF* out, float zoom)
{
    return RoutingBounds(*this, out, zoom);
}
