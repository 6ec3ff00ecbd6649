/*
 * Carries a value from the stream code to the trigger side. The compiled text stores lane 0 in
 * m_cell whenever it runs; a trigger compares that with m_lastSent, and a new value is kept there
 * and announced at output 0. Since no output pulls the stream, the end-point methods start the
 * base class's walks themselves, with output 0.
 */
#include "stream/io/CInstStreamToFloat.h"

#include "engine/protocol/CConnectorOut.h"
#include "stream/base/StreamEndPointRelink.h"

namespace {

constexpr const char* kKey = "CInstStreamToFloat";
constexpr const char* kText = "__const p_floatOut;fld in0[0];mov rax,p_floatOut;fstp [rax];";

} // namespace

CInstStreamToFloat::CInstStreamToFloat(int typeId, CSynth* synth, CInstCustom* parent,
                                       int16_t x, int16_t y)
    : CInstStreamBase(typeId, synth, parent, x, y), IStreamEndPoint(synth)
{
    if (!UseCachedCode(kKey))
        CompileAndCacheCode(kKey, kText);
    if (GetCodeImage())
        GetCodeImage()->BindExternal("p_floatOut", uint64_t(reinterpret_cast<uintptr_t>(&m_cell)));
    IStreamEndPoint::Register();
    RegisterForActivation();
}

CInstStreamToFloat::~CInstStreamToFloat()
{
    IStreamEndPoint::Unregister();
}

void CInstStreamToFloat::CompileEndPoint(CallId id, CompileTarget* target, int section,
                                         CodeBuffer* buffer, int* codeLength)
{
    CInstStreamBase::R2L_Compile(id, target, section, buffer, codeLength, 0);
}

void CInstStreamToFloat::AllocateEndPointOffsets(CallId id, int* nextOffset)
{
    CInstStreamBase::R2L_AllocateOffsets(id, nextOffset, 0);
}

void CInstStreamToFloat::InitEndPointData(CallId id, CSoundProcess* process)
{
    CInstStreamBase::R2L_InitData(id, process, 0);
}

void CInstStreamToFloat::Unregister()
{
    IStreamEndPoint::Unregister();
    CInstStreamBase::Unregister();
}

void CInstStreamToFloat::Register()
{
    CInstStreamBase::Register();
    IStreamEndPoint::Register();
}

void CInstStreamToFloat::L2R_ReLink(CallId id, int16_t)
{
    RelinkMainOutput(Engine(), id);
}

float CInstStreamToFloat::R2L_GetFloat(CallId, int16_t)
{
    // Gives the value last announced, not the running m_cell, so that a reader sees what the
    // trigger was about.
    return m_lastSent;
}

void CInstStreamToFloat::L2R_TriggerId(CallId id, int16_t)
{
    RenewCallId(&id);
    const float value = m_cell;
    // The first trigger passes even for 0, which equals the initial m_lastSent.
    if (value == m_lastSent && !m_firstSend)
        return;
    // Set before the trigger goes out, because a receiver may call R2L_GetFloat while handling it.
    m_lastSent = value;
    m_firstSend = false;
    if (GetOutputCount() > 0)
        GetOutputConnector(0)->L2R_TriggerId(id);
}
