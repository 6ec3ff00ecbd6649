/*
 * Gives a component its own copy of cached machine code and carries compile-time walks through the
 * graph of connectors. A component first gets a code image, then the walks place its variables in
 * a data block, append its code to a buffer and set initial values. Each walk stores the call id
 * it last saw, which stops it from visiting a component twice where links branch or form a loop.
 * Offsets must be allocated before R2L_GetOffset can answer for an output. The error mark and the
 * removal methods keep the parent module in step.
 */
#include "stream/base/CInstStreamBase.h"

#include "catalogue/types/CInOutSymbol.h"
#include "catalogue/types/ConnectorType.h"
#include "codegen/asm/image/CVar.h"
#include "codegen/asm/text/SnippetCache.h"
#include "engine/sound/DataOffset.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/modules/CInstCustom.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/sound/CodeBuffer.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/protocol/ITypeRecord.h"
#include "engine/sound/PolySectionRecord.h"
#include "platform/win/MessageBox.h"

#include <climits>
#include <cstring>

namespace {

// Only the beginning is compared, so a variable called "index" also passes for "in" and, under the
// default IsInName, gets neither a slot nor an initial value of its own.
bool HasPrefix(const CString& name, const char* prefix)
{
    return std::strncmp(name.GetString(), prefix, std::strlen(prefix)) == 0;
}

CString IndexedName(const char* prefix, int index)
{
    CString name;
    name.Format("%s%d", prefix, index);
    return name;
}

} // namespace

CInstStreamBase::CInstStreamBase(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                 int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
}

CInstStreamBase::~CInstStreamBase() = default;

// ---- Code registration ------------------------------------------------------------------

bool CInstStreamBase::UseCachedCode(const CString& key)
{
    // On either failure the current image stays as it was, so the caller can go on to
    // CompileAndCacheCode.
    if (!GetSynth())
        return false;
    EngineLockScope lock;
    std::unique_ptr<CCodeImage> clone = CloneCachedCodeImage(key);
    if (!clone)
        return false;
    m_codeImage = std::move(clone);
    return true;
}

void CInstStreamBase::CompileAndCacheCode(const CString& key, const CString& text)
{
    if (std::unique_ptr<CCodeImage> clone = CloneCodeOf(key, text))
        m_codeImage = std::move(clone);
}

// The text is ignored when the key is already cached, so two different texts must never share a
// key.
std::unique_ptr<CCodeImage> CInstStreamBase::CloneCodeOf(const CString& key, const CString& text)
{
    if (!GetSynth())
        return nullptr;
    // One lock spans lookup, assembly and cloning, so no other holder of the lock can change the
    // cache between these steps.
    EngineLockScope lock;
    const CCodeImage* cached = FindCachedCodeImage(key);
    if (!cached)
        cached = AssembleIntoCache(key, text);
    // The clone is private because the walks write this component's addresses into its variables;
    // assembly that yields no image gives null.
    return cached ? cached->Clone() : nullptr;
}

// ---- The code error mark --------------------------------------------------------------------

void CInstStreamBase::SetCodeError()
{
    if (m_codeError)
        return;
    m_codeError = true;
    // A deactivated component only records the mark here; Register passes it to the parent later.
    if (GetParent() && !m_deactivated)
        CInst::MarkError(GetParent());
}

void CInstStreamBase::ClearCodeError()
{
    if (!m_codeError)
        return;
    // The flag drops before the parent is told, since HasError reads it when the parent evaluates
    // its components again.
    m_codeError = false;
    if (GetParent())
        CInst::ClearError(GetParent());
}

// ---- Offsets ----------------------------------------------------------------------------------

int CInstStreamBase::ConnectorDataSize(int connectorType)
{
    // A double stream type has to pass the ctkStream test as well to reach the 32-byte answer.
    if (!ConnectorTypeIs(connectorType, ctkStream))
        return 0;
    return ConnectorTypeIs(connectorType, ctkDoubleStream) ? 32 : 16;
}

bool CInstStreamBase::IsOutName(const CString& name)
{
    return HasPrefix(name, "out");
}

bool CInstStreamBase::IsInName(const CString& name)
{
    return HasPrefix(name, "in");
}

bool CInstStreamBase::IsConnectorVariable(const CString& name)
{
    return IsInName(name) || IsOutName(name);
}

int CInstStreamBase::R2L_GetOffset(CallId, int16_t output)
{
    if (output >= 0 && size_t(output) < m_outOffsets.size())
        return m_outOffsets[size_t(output)];
    const ITypeRecord* record = GetTypeRecord();
    CString text;
    text.Format("CInstStreamBase::R2L_GetOffset> error: outIndex[=%d]>=m_outOffsets.GetSize()"
                "[=%d]\r\nTypeId=%d\r\nModule=%s",
                int(output), int(m_outOffsets.size()), record ? record->GetTypeId() : 0,
                GetParent() ? GetParent()->GetName() : GetName());
    AfxMessageBox(text.GetString());
    return 0;
}

// Outputs get their offsets before the walk goes upstream, so a feedback link leading back here
// finds them already listed.
void CInstStreamBase::R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t)
{
    if (!nextOffset || !CheckNewCallId(id, &m_offsetsId))
        return;
    m_outOffsets.clear();
    for (int i = 0; i < GetOutputCount(); ++i) {
        if (m_codeImage)
            m_codeImage->SetVariableAddress(IndexedName("out", i), *nextOffset);
        m_outOffsets.push_back(*nextOffset);
        AdvanceOffset(nextOffset, ConnectorDataSize(m_outputs[size_t(i)]->GetType()));
    }
    for (CConnectorIn* input : m_inputs)
        input->R2L_AllocateOffsets(id, nextOffset);
    if (!m_codeImage)
        return;
    // Connector variables are passed over: the "out" ones were placed above, and the "in" ones
    // share slots that belong to the sources.
    for (int v = 0; v < m_codeImage->GetVariableCount(); ++v) {
        CVar* var = m_codeImage->GetVariable(v);
        if (!var || IsConnectorVariable(var->GetName()))
            continue;
        m_codeImage->SetVariableAddress(var->GetName(), *nextOffset);
        AdvanceOffset(nextOffset, var->SizeInBytes());
    }
    // This comes last because the sources have placed their outputs only once the upstream walk is
    // done.
    for (int i = 0; i < GetInputCount(); ++i)
        m_codeImage->SetVariableAddress(IndexedName("in", i),
                                        m_inputs[size_t(i)]->R2L_GetOffset(id));
}

// ---- Code, data and sound-init walks ---------------------------------------------------------

void CInstStreamBase::R2L_Compile(CallId id, CompileTarget* target, int section,
                                  CodeBuffer* buffer, int* codeLength, int16_t)
{
    // Each section has its own stored id, so one call id can compile several sections; the range
    // test must come first because section indexes that array.
    if (section < 0 || section >= kCodeImageSectionCount ||
        !CheckNewCallId(id, &m_compileIds[section]))
        return;
    // Upstream code goes into the buffer first, so a source has written its output before this
    // code reads it.
    for (CConnectorIn* input : m_inputs)
        input->R2L_Compile(id, target, section, buffer, codeLength);
    if (m_codeImage && buffer)
        buffer->AppendSection(*m_codeImage, section, codeLength);
}

void CInstStreamBase::R2L_InitData(CallId id, CSoundProcess* process, int16_t output)
{
    // This stands before the id check, so the process is set even on a repeated visit.
    SetSoundProcess(process);
    if (!CheckNewCallId(id, &m_initDataId))
        return;
    for (CConnectorIn* input : m_inputs)
        input->R2L_InitData(id, process);
    if (m_codeImage && process) {
        for (int v = 0; v < m_codeImage->GetVariableCount(); ++v) {
            CVar* var = m_codeImage->GetVariable(v);
            // An "in" variable lies in its source's slot, and initialising it here would overwrite
            // the source's value.
            if (!var || IsInName(var->GetName()))
                continue;
            for (int lane = 0; lane < CSoundProcess::kLaneCount; ++lane)
                var->InitLane(&m_varOwner, process->GetData(), lane);
        }
    }
    // InitLane runs even without a code image or a process, so an override must cope with a null
    // process. It gets the output by which the walk first arrived.
    for (int lane = 0; lane < CSoundProcess::kLaneCount; ++lane)
        InitLane(id, process, lane, output);
}

int CInstStreamBase::R2L_InitSound(CallId id, PolySectionRecord* record, int16_t)
{
    if (!CheckNewCallId(id, &m_soundInitId))
        return 0;
    for (CConnectorIn* input : m_inputs)
        input->R2L_InitSound(id, record);
    if (m_codeImage && record) {
        for (int v = 0; v < m_codeImage->GetVariableCount(); ++v) {
            CVar* var = m_codeImage->GetVariable(v);
            // The record receives raw pointers into this component's image, so it must not be used
            // after that image is replaced or destroyed.
            if (var && !IsInName(var->GetName()))
                record->variables.push_back(var);
        }
    }
    return 0;
}

// ---- Re-link, offset change and type adoption --------------------------------------------------

void CInstStreamBase::L2R_ReLink(CallId id, int16_t)
{
    if (!CheckNewCallId(id, &m_reLinkId))
        return;
    for (CConnectorOut* output : m_outputs)
        output->L2R_ReLink(id);
}

void CInstStreamBase::L2R_OffsetChange(CallId id, CInst*, int16_t input)
{
    if (!m_codeImage || input < 0 || input >= GetInputCount() ||
        !CheckNewCallId(id, &m_offsetChangeId))
        return;
    CConnectorIn* connector = m_inputs[size_t(input)];
    CString name = connector->GetLabel();
    // A variable named after the connector's label wins; otherwise input 1, for example, is bound
    // through "in1".
    if (name.IsEmpty() || !m_codeImage->FindVariable(name))
        name = IndexedName("in", input);
    if (m_codeImage->FindVariable(name))
        m_codeImage->SetVariableAddress(name, connector->R2L_GetOffset(id));
}

void CInstStreamBase::R2L_SetInOutType(CallId id, int type, int16_t index)
{
    // A type that is not a stream returns without storing the id, so a later stream offer in the
    // same walk still counts.
    if (id == m_typeAdoptionId || !ConnectorTypeIs(type, ctkStream))
        return;
    m_typeAdoptionId = id;
    // The component protocol's adoption: generic connectors take the offered family and
    // the inputs pass it upstream.
    CInst::R2L_SetInOutType(id, type, index);
}

// ---- Activity and the poly end-point walk ------------------------------------------------------

bool CInstStreamBase::L2R_StreamIsActive(CallId id, int16_t)
{
    if (id == m_activeQueryId)
        return m_activeAnswer;
    m_activeQueryId = id;
    // False is stored before asking onward, so a loop that comes back here gets an answer and
    // ends; the outputs then decide the real one.
    m_activeAnswer = false;
    for (CConnectorOut* output : m_outputs) {
        if (output->L2R_StreamIsActive(id)) {
            m_activeAnswer = true;
            break;
        }
    }
    return m_activeAnswer;
}

// Both end-point walks share one id and each continues to both sides, so they spread through the
// connected components and visit each once, whichever side they arrive from.
void CInstStreamBase::L2R_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list, int16_t)
{
    if (!CheckNewCallId(id, &m_endPointWalkId))
        return;
    for (CConnectorOut* output : m_outputs)
        output->L2R_GetPolyStreamEndPoints(id, list);
    for (CConnectorIn* input : m_inputs)
        input->R2L_GetPolyStreamEndPoints(id, list);
}

void CInstStreamBase::R2L_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list, int16_t)
{
    if (!CheckNewCallId(id, &m_endPointWalkId))
        return;
    for (CConnectorIn* input : m_inputs)
        input->R2L_GetPolyStreamEndPoints(id, list);
    for (CConnectorOut* output : m_outputs)
        output->L2R_GetPolyStreamEndPoints(id, list);
}

// ---- Leaving and re-joining -------------------------------------------------------------------

void CInstStreamBase::OnRemove()
{
    // Deactivation runs while the links are still attached; OnReinsert mirrors this by restoring
    // the links first.
    Unregister();
    CInst::OnRemove();
}

void CInstStreamBase::OnReinsert()
{
    CInst::OnReinsert();
    Register();
}

void CInstStreamBase::Unregister()
{
    // Set first, so HasError already answers false when the parent evaluates again. The mark
    // itself is kept for Register to restore.
    m_deactivated = true;
    if (m_codeError && GetParent())
        CInst::ClearError(GetParent());
    ForgetDataBlock(m_codeImage.get());
    CInst::Unregister();
}

void CInstStreamBase::ForgetDataBlock(CCodeImage* image)
{
    // The null test is part of the loop condition, so a component without an image passes through
    // unharmed.
    for (int v = 0; image && v < image->GetVariableCount(); ++v) {
        if (CVar* var = image->GetVariable(v))
            var->ClearStorage();
    }
}

void CInstStreamBase::RunOtherCodeImage(std::unique_ptr<CCodeImage>& other)
{
    m_codeImage.swap(other);
    // After the swap, other holds the image that was running, and its variables must drop their
    // storage because they no longer belong to the running code.
    ForgetDataBlock(other.get());
}

void CInstStreamBase::Register()
{
    // Cleared before the parent is marked, so HasError reports the kept mark again.
    m_deactivated = false;
    if (m_codeError && GetParent())
        CInst::MarkError(GetParent());
    CInst::Register();
}
