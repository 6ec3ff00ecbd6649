/*
 * Joins two pieces of generated code through one four-lane cell, m_value: the main image writes it
 * and the poly image reads it. The end point calls drive the main side and the R2L walks drive the
 * poly side, each through offsets, compilation and data initialisation. Call ids guard these
 * walks, so a component reached twice under one id places its variables and adds its code once.
 * Registration as an end point follows the component as it is removed, put back and destroyed.
 */
#include "stream/voices/CInstStreamMonoToPoly.h"

#include "codegen/asm/image/CVar.h"
#include "codegen/asm/text/SnippetCache.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/sound/CodeBuffer.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/sound/PolySectionRecord.h"
#include "stream/base/StreamEndPointRelink.h"

namespace {

constexpr const char* kMainKey = "CInstStreamMonoToPolyM";
// The shuffle with 0 spreads lane 0, so an input of 5, 6, 7, 8 is stored as 5, 5, 5, 5. Here and
// in the poly text movaps needs a 16-byte boundary, which the alignas on m_value provides.
constexpr const char* kMainText =
    "__const p_value;movaps xmm0,in;shufps xmm0,xmm0,0;mov rax,p_value;movaps [rax],xmm0;";
constexpr const char* kPolyKey = "CInstStreamMonoToPolyP";
constexpr const char* kPolyText = "__const p_value;mov rax,p_value;movaps xmm0,[rax];movaps out,xmm0;";
constexpr int kPolySlot = 32;

std::unique_ptr<CCodeImage> CachedClone(const char* key, const char* text)
{
    // Assembly happens only when the key is not cached yet. The caller gets a clone because each
    // instance binds its own cell address and offsets into the image.
    if (!FindCachedCodeImage(CString(key)))
        AssembleIntoCache(CString(key), CString(text));
    return CloneCachedCodeImage(CString(key));
}

// The section number indexes the call-id arrays, so it has to be checked before the address of an
// element is taken.
bool ValidSection(int section)
{
    return section >= 0 && section < kCodeImageSectionCount;
}

} // namespace

CInstStreamMonoToPoly::CInstStreamMonoToPoly(int typeId, CSynth* synth, CInstCustom* parent,
                                             int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y), IStreamEndPoint(synth)
{
    // Without a synth both images stay null, which is why the methods below test them before use.
    if (synth) {
        EngineLockScope lock;
        m_mainImage = CachedClone(kMainKey, kMainText);
        m_polyImage = CachedClone(kPolyKey, kPolyText);
        // The address of the cell becomes a constant in both images, so their code is valid only
        // while this object exists.
        const uint64_t cell = uint64_t(reinterpret_cast<uintptr_t>(m_value));
        if (m_mainImage)
            m_mainImage->BindExternal("p_value", cell);
        if (m_polyImage)
            m_polyImage->BindExternal("p_value", cell);
    }
    IStreamEndPoint::Register();
    RegisterForActivation();
}

CInstStreamMonoToPoly::~CInstStreamMonoToPoly()
{
    IStreamEndPoint::Unregister();
}

// ---- Main side ------------------------------------------------------------------------------

void CInstStreamMonoToPoly::AllocateEndPointOffsets(CallId id, int* nextOffset)
{
    if (!CheckNewCallId(id, &m_mainOffsetsId) || !m_mainImage || GetInputCount() < 1)
        return;
    // The input places its variables first; only then is the offset read on the next line the one
    // for this compilation.
    GetInputConnector(0)->R2L_AllocateOffsets(id, nextOffset);
    m_mainImage->SetVariableAddress("in", GetInputConnector(0)->R2L_GetOffset(id));
}

void CInstStreamMonoToPoly::CompileEndPoint(CallId id, CompileTarget* target, int section,
                                            CodeBuffer* buffer, int* codeLength)
{
    // The id is kept per section, so a request for section 1 still adds code after section 0 was
    // compiled under the same id.
    if (!ValidSection(section) || !CheckNewCallId(id, &m_mainCompileIds[section]))
        return;
    // The input's code goes in ahead of the main image, which reads the value that code leaves
    // behind.
    if (GetInputCount() > 0)
        GetInputConnector(0)->R2L_Compile(id, target, section, buffer, codeLength);
    if (m_mainImage && buffer)
        buffer->AppendSection(*m_mainImage, section, codeLength);
}

void CInstStreamMonoToPoly::InitEndPointData(CallId id, CSoundProcess* process)
{
    if (!CheckNewCallId(id, &m_mainInitId) || GetInputCount() < 1)
        return;
    GetInputConnector(0)->R2L_InitData(id, process);
}

void CInstStreamMonoToPoly::L2R_OffsetChange(CallId id, CInst*, int16_t)
{
    if (!m_mainImage || GetInputCount() < 1 || !CheckNewCallId(id, &m_offsetChangeId))
        return;
    m_mainImage->SetVariableAddress("in", GetInputConnector(0)->R2L_GetOffset(id));
}

// ---- Poly side ------------------------------------------------------------------------------

void CInstStreamMonoToPoly::R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t)
{
    if (!nextOffset || !CheckNewCallId(id, &m_polyOffsetsId))
        return;
    if (m_polyImage)
        m_polyImage->SetVariableAddress("out", *nextOffset);
    // R2L_GetOffset reports this start of the slot to readers. With *nextOffset at 64, the output
    // lies at 64 and the next component starts at 96.
    m_polyOffset = *nextOffset;
    *nextOffset += kPolySlot;
}

void CInstStreamMonoToPoly::R2L_Compile(CallId id, CompileTarget*, int section, CodeBuffer* buffer,
                                        int* codeLength, int16_t)
{
    if (!ValidSection(section) || !CheckNewCallId(id, &m_polyCompileIds[section]))
        return;
    if (m_polyImage && buffer)
        buffer->AppendSection(*m_polyImage, section, codeLength);
}

void CInstStreamMonoToPoly::R2L_InitData(CallId id, CSoundProcess* process, int16_t)
{
    // This comes before the guard, so the process is taken over on every call, even a repeated
    // one.
    SetSoundProcess(process);
    if (!CheckNewCallId(id, &m_polyInitId) || !m_polyImage || !process)
        return;
    if (CVar* out = m_polyImage->FindVariable("out")) {
        for (int lane = 0; lane < CSoundProcess::kLaneCount; ++lane)
            out->InitLane(&m_varOwner, process->GetData(), lane);
    }
}

int CInstStreamMonoToPoly::R2L_InitSound(CallId id, PolySectionRecord* record, int16_t)
{
    // The guard keeps the output variable from being listed twice when several paths lead here
    // under one id.
    if (!CheckNewCallId(id, &m_soundInitId) || !m_polyImage || !record)
        return 0;
    if (CVar* out = m_polyImage->FindVariable("out"))
        record->variables.push_back(out);
    return 0;
}

// This walk and the one from the right share m_endPointWalkId and both spread to either side. A
// walk that comes back through the other side therefore ends here instead of going round for ever.
void CInstStreamMonoToPoly::L2R_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list, int16_t)
{
    if (!CheckNewCallId(id, &m_endPointWalkId))
        return;
    if (GetOutputCount() > 0)
        GetOutputConnector(0)->L2R_GetPolyStreamEndPoints(id, list);
    if (GetInputCount() > 0)
        GetInputConnector(0)->R2L_GetPolyStreamEndPoints(id, list);
}

void CInstStreamMonoToPoly::R2L_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list, int16_t)
{
    if (!CheckNewCallId(id, &m_endPointWalkId))
        return;
    if (GetInputCount() > 0)
        GetInputConnector(0)->R2L_GetPolyStreamEndPoints(id, list);
    if (GetOutputCount() > 0)
        GetOutputConnector(0)->L2R_GetPolyStreamEndPoints(id, list);
}

// ---- Leaving and re-joining -------------------------------------------------------------------

void CInstStreamMonoToPoly::OnRemove()
{
    // The end point leaves the engine's list before the base is removed, and OnReinsert takes the
    // two steps in the opposite order.
    IStreamEndPoint::Unregister();
    CInst::OnRemove();
}

void CInstStreamMonoToPoly::OnReinsert()
{
    CInst::OnReinsert();
    IStreamEndPoint::Register();
}

void CInstStreamMonoToPoly::Unregister()
{
    IStreamEndPoint::Unregister();
}

void CInstStreamMonoToPoly::Register()
{
    IStreamEndPoint::Register();
}

void CInstStreamMonoToPoly::L2R_ReLink(CallId id, int16_t)
{
    RelinkMainOutput(Engine(), id);
}
