#include "components/logic/CInstModMatrix.h"

#include "catalogue/types/CInOutSymbol.h"
#include "catalogue/types/ConnectorType.h"
#include "components/logic/RoutingDraw.h"
#include "components/logic/RoutingServices.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/sound/CodeBuffer.h"
#include "engine/sound/DataOffset.h"
#include "engine/protocol/services/EngineLock.h"

#include <algorithm>
#include <utility>

namespace {

// The three instructions of the mix, each an opcode with an [rbp + disp32] operand
// (the stream code addresses the data block through rbp; the same bytes read [ebp + d]
// on the 32-bit target).
constexpr BYTE kLoadXmm0[3] = {0x0F, 0x28, 0x85};  // movaps xmm0, [rbp + d]
constexpr BYTE kAddXmm0[3] = {0x0F, 0x58, 0x85};   // addps xmm0, [rbp + d]
constexpr BYTE kStoreXmm0[3] = {0x0F, 0x29, 0x85}; // movaps [rbp + d], xmm0

// The sum of one destination is 16 bytes: four floats.
constexpr int kDestinationBytes = 16;

bool AppendRbpOperation(CodeBuffer* buffer, const BYTE (&opcode)[3], int offset, int* length)
{
    const uint32_t d = uint32_t(offset);
    const BYTE bytes[7] = {opcode[0], opcode[1], opcode[2], BYTE(d), BYTE(d >> 8), BYTE(d >> 16),
                           BYTE(d >> 24)};
    return buffer->Append(bytes, 7, length);
}

bool IsMixableType(int type)
{
    return ConnectorTypeIs(type, ctkSingleStream) || ConnectorTypeIs(type, ctkBooleanStream);
}

bool IsConcrete(int type)
{
    return type != ctTemplate && type != ctNone;
}

} // namespace

CInstModMatrix::CInstModMatrix(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y),
      m_spareInputs(this, m_inputs, 0, 3, SpareOrder::FromFront),
      m_spareOutputs(this, m_outputs, 6, 2, SpareOrder::FromFront)
{
    TrackNewInstance();
}

// ---- Routes ----------------------------------------------------------------------------------

ModRoutes CInstModMatrix::GetRoutes() const
{
    EngineLockScope lock;
    return m_routes;
}

CString CInstModMatrix::GetText() const
{
    EngineLockScope lock;
    return m_text;
}

void CInstModMatrix::InstallRoutes(ModRoutes routes)
{
    EngineLockScope lock;
    std::swap(m_routes, routes);
}

bool CInstModMatrix::ReadRoutes(CallId id)
{
    m_routesDirty = true;
    const CString text = m_inputs[size_t(kTextInput)]->R2L_GetString(id);
    InstallRoutes(ModRoutes::Parse(text, SourceCount(), DestinationCount()));
    m_routesDirty = false;
    {
        EngineLockScope lock;
        if (text == m_text)
            return false;
        m_text = text;
    }
    if (Engine())
        RequestRoutingRepaint(*this);
    return true;
}

void CInstModMatrix::L2R_TriggerId(CallId id, int16_t input)
{
    if (input != kTextInput || !ReadRoutes(id))
        return;
    if (m_offsetsAllocated && HasStreamType() && MayRelinkNow(*this)) {
        for (CConnectorOut* output : m_outputs) {
            EngineLockScope lock;
            output->L2R_OffsetChange(id, this);
            output->L2R_ReLink(id);
        }
    }
}

// ---- Stream ----------------------------------------------------------------------------------

bool CInstModMatrix::HasStreamType() const
{
    return ConnectorTypeIs(m_outputType, ctkStream);
}

void CInstModMatrix::R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t)
{
    if (!nextOffset || !HasStreamType() || !CheckNewCallId(id, &m_allocCallId))
        return;
    m_outputOffsets.clear();
    for (size_t j = 0; j < m_outputs.size(); ++j) {
        m_outputOffsets.push_back(*nextOffset);
        AdvanceOffset(nextOffset, kDestinationBytes);
    }
    for (size_t k = 1; k < m_inputs.size(); ++k)
        m_inputs[k]->R2L_AllocateOffsets(id, nextOffset);
    m_offsetsAllocated = true;
}

int CInstModMatrix::R2L_GetOffset(CallId, int16_t output)
{
    return output >= 0 && size_t(output) < m_outputOffsets.size() ? m_outputOffsets[size_t(output)] : 0;
}

bool CInstModMatrix::EmitDestination(int destination, const std::vector<int>& sources, CallId id,
                                     CodeBuffer* buffer, int* codeLength)
{
    bool first = true;
    for (int s : sources) {
        const int offset = m_inputs[size_t(s) + 1]->R2L_GetOffset(id);
        if (!AppendRbpOperation(buffer, first ? kLoadXmm0 : kAddXmm0, offset, codeLength))
            return false;
        first = false;
    }
    return AppendRbpOperation(buffer, kStoreXmm0, R2L_GetOffset(id, int16_t(destination)), codeLength);
}

void CInstModMatrix::R2L_Compile(CallId id, CompileTarget* target, int section, CodeBuffer* buffer,
                                 int* codeLength, int16_t)
{
    if (!HasStreamType() || section < 0 || section > 3 || !CheckNewCallId(id, &m_compileCallId[section]))
        return;
    // The compile walk holds the engine lock: the tables cannot change under it.
    EngineLockScope lock;
    for (size_t s = 0; s < m_routes.bySource.size() && s + 1 < m_inputs.size(); ++s)
        if (!m_routes.bySource[s].empty())
            m_inputs[s + 1]->R2L_Compile(id, target, section, buffer, codeLength);
    if (!buffer || !codeLength)
        return;
    const int destinations = std::min(int(m_routes.byDestination.size()), DestinationCount());
    for (int d = 0; d < destinations; ++d) {
        const std::vector<int>& sources = m_routes.byDestination[size_t(d)];
        if (!sources.empty() && !EmitDestination(d, sources, id, buffer, codeLength))
            return;
    }
    if (section != 1)
        return;
    bool zeroLoaded = false;
    for (int d = 0; d < destinations; ++d) {
        if (!m_routes.byDestination[size_t(d)].empty())
            continue;
        if (!zeroLoaded &&
            !AppendRbpOperation(buffer, kLoadXmm0, CSoundProcess::kZeroVectorOffset, codeLength))
            return;
        zeroLoaded = true;
        if (!AppendRbpOperation(buffer, kStoreXmm0, R2L_GetOffset(id, int16_t(d)), codeLength))
            return;
    }
}

void CInstModMatrix::R2L_InitData(CallId id, CSoundProcess* process, int16_t)
{
    SetSoundProcess(process);
    if (!HasStreamType() || !CheckNewCallId(id, &m_initDataCallId))
        return;
    for (size_t k = 1; k + 1 < m_inputs.size(); ++k)
        m_inputs[k]->R2L_InitData(id, process);
}

int CInstModMatrix::R2L_InitSound(CallId id, PolySectionRecord* record, int16_t)
{
    if (!HasStreamType())
        return 0;
    for (size_t k = 1; k + 1 < m_inputs.size(); ++k)
        m_inputs[k]->R2L_InitSound(id, record);
    return 0;
}

void CInstModMatrix::L2R_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list, int16_t)
{
    if (HasStreamType() && CheckNewCallId(id, &m_polyEndPointsCallId))
        CollectRoutedEndPoints(m_outputs, std::span(m_inputs).subspan(1), id, list, true);
}

void CInstModMatrix::R2L_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list, int16_t)
{
    if (HasStreamType() && CheckNewCallId(id, &m_polyEndPointsCallId))
        CollectRoutedEndPoints(m_outputs, std::span(m_inputs).subspan(1), id, list, false);
}

void CInstModMatrix::L2R_ReLink(CallId id, int16_t)
{
    if (!CheckNewCallId(id, &m_relinkCallId))
        return;
    // The relinks downstream take the engine lock themselves; holding it here keeps the
    // tables as they are while the routed outputs are walked.
    EngineLockScope lock;
    for (size_t d = 0; d < m_routes.byDestination.size() && d + 1 < m_outputs.size(); ++d) {
        if (m_routes.byDestination[d].empty())
            continue;
        m_outputs[d]->L2R_OffsetChange(id, this);
        m_outputs[d]->L2R_ReLink(id);
    }
}

bool CInstModMatrix::L2R_StreamIsActive(CallId id, int16_t)
{
    if (!CheckNewCallId(id, &m_activeCallId))
        return m_active;
    m_active = std::any_of(m_outputs.begin(), m_outputs.end(),
                           [&](CConnectorOut* output) { return output->L2R_StreamIsActive(id); });
    return m_active;
}

void CInstModMatrix::R2L_SetInOutType(CallId id, int type, int16_t)
{
    if (m_outputs.empty() || !CheckNewCallId(id, &m_setTypeCallId))
        return;
    const int current = m_outputs[0]->GetType();
    if (!IsSameStreamKind(current, type))
        return;
    for (size_t k = 1; k + 1 < m_inputs.size(); ++k) {
        m_inputs[k]->SetType(type);
        m_inputs[k]->R2L_SetInOutType(id, type);
    }
    for (size_t j = 0; j + 1 < m_outputs.size(); ++j)
        m_outputs[j]->SetType(type);
    m_outputType = type;
    m_inputType = type;
}

// ---- Link changes and types -----------------------------------------------------------------

void CInstModMatrix::EnsureSpares(bool force)
{
    m_spareInputs.Ensure(m_inputType, force);
    m_spareOutputs.Ensure(m_inputType, force);
}

void CInstModMatrix::Trim()
{
    m_spareInputs.Trim();
    m_spareOutputs.Trim();
}

void CInstModMatrix::ApplyTypes()
{
    // The mix adds four float lanes: anything else (double streams included, whose
    // 32-byte values the 16-byte sums would halve) is taken as Stream and converted.
    if ((IsConcrete(m_outputType) && !IsMixableType(m_outputType)) ||
        (IsConcrete(m_inputType) && !IsMixableType(m_inputType))) {
        m_outputType = ctStream;
        m_inputType = ctStream;
    }
    for (size_t k = 1; k < m_inputs.size(); ++k)
        m_inputs[k]->SetType(m_inputType);
    for (CConnectorOut* output : m_outputs)
        output->SetType(m_outputType);
}

void CInstModMatrix::ResetWhenUnlinked()
{
    if (m_inputs.size() == 2 && m_outputs.size() == 1 && m_inputs[1]->GetLinkCount() == 0 &&
        m_outputs[0]->GetLinkCount() == 0) {
        m_outputType = ctTemplate;
        m_inputType = ctTemplate;
        ApplyTypes();
    }
}

void CInstModMatrix::AfterLinkChange()
{
    ApplyTypes();
    Trim();
    ResetWhenUnlinked();
    ReadRoutes(NextTriggerId());
}

void CInstModMatrix::UpdateInputProperties(int16_t input)
{
    EnsureSpares(false);
    if (input == kTextInput && m_inputs[size_t(kTextInput)]->GetLinkCount() == 0)
        InstallRoutes(ModRoutes::Empty(SourceCount(), DestinationCount()));
    const int t = input >= 0 && size_t(input) < m_inputs.size() ? m_inputs[size_t(input)]->GetLinkedType()
                                                                  : int(ctTemplate);
    if (m_outputType == ctTemplate && IsConcrete(t)) {
        m_outputType = t;
        m_inputType = t;
    }
    if (t == ctTemplate && m_inputs.size() >= 3) {
        m_outputType = m_storedType;
        m_inputType = m_storedType;
    }
    AfterLinkChange();
}

void CInstModMatrix::UpdateOutputProperties(int16_t output)
{
    EnsureSpares(false);
    const int t = output >= 0 && size_t(output) < m_outputs.size()
                      ? m_outputs[size_t(output)]->L2R_GetConnectedType(NextTriggerId())
                      : int(ctTemplate);
    if (m_inputType == ctTemplate && IsConcrete(t))
        m_inputType = t;
    AfterLinkChange();
}

CConnectorIn* CInstModMatrix::GetInputConnector(int16_t index)
{
    if (index < 0 || index > kMaxSpareConnectorIndex)
        return nullptr;
    while (index >= GetInputCount() - 1) {
        const int before = GetInputCount();
        EnsureSpares(true);
        if (GetInputCount() == before)
            break;
    }
    return index < GetInputCount() ? m_inputs[size_t(index)] : nullptr;
}

CConnectorOut* CInstModMatrix::GetOutputConnector(int16_t index)
{
    if (index < 0 || index > kMaxSpareConnectorIndex)
        return nullptr;
    while (index >= GetOutputCount() - 1) {
        const int before = GetOutputCount();
        EnsureSpares(true);
        if (GetOutputCount() == before)
            break;
    }
    return index < GetOutputCount() ? m_outputs[size_t(index)] : nullptr;
}

// ---- Stored form and drawing ------------------------------------------------------------------

void CInstModMatrix::LoadBin(CArchive& ar, int16_t)
{
    INT type = 0;
    ar >> type;
    const int sources = ReadSpareCount(ar);
    const int destinations = ReadSpareCount(ar);
    CString text;
    ar >> text;
    m_outputType = m_inputType = m_storedType = type;
    for (int k = 0; k < sources; ++k)
        m_spareInputs.Append();
    for (int j = 0; j < destinations; ++j)
        m_spareOutputs.Append();
    ApplyTypes();
    m_inputs.back()->SetType(ctTemplate);
    m_outputs.back()->SetType(ctTemplate);
    EngineLockScope lock;
    m_text = text;
    m_routes = ModRoutes::Parse(text, SourceCount(), DestinationCount());
    m_routesDirty = false;
}

void CInstModMatrix::SaveBin(CArchive& ar)
{
    ar << INT(m_inputType) << INT(SourceCount()) << INT(DestinationCount()) << GetText();
}

void CInstModMatrix::Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int)
{
    if (m_routesDirty)
        ReadRoutes(NextTriggerId());
    std::vector<RoutingLine> lines;
    const ModRoutes routes = GetRoutes();
    for (size_t s = 0; s < routes.bySource.size(); ++s)
        for (int d : routes.bySource[s])
            lines.push_back({int(s) + 1, d});
    const Gdiplus::ARGB colour = m_outputs.empty() ? 0xFF000000 : m_outputs[0]->GetColour(1.0f);
    DrawRoutingBody(*this, kLabelId, graphics, x, y, zoom, colour, lines);
}

Gdiplus::RectF* CInstModMatrix::GetBoundingRect(Gdiplus::RectF* out, float zoom)
{
    return RoutingBounds(*this, out, zoom);
}
