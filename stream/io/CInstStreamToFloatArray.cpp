/*
 * Generated stream code writes each channel into a ring buffer through addresses bound in the
 * constructor, and a trigger turns that ring into plain arrays. The code and the object share
 * m_buffer, m_position and m_size, so SetRecordSize and L2R_TriggerId take the engine lock around
 * their access to them. A trigger copies the ring, unrolls it into m_outputs and then triggers the
 * outputs, whose arrays R2L_GetFloatArray hands out.
 */
#include "stream/io/CInstStreamToFloatArray.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineLock.h"
#include "stream/base/StreamEndPointRelink.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Channel i lands at i * size + position, because eax grows by the size after each store: with
// size 1000 and position 5, channel 2 goes to float 2005. The pushed rax brings the bare position
// back for the increment. The wrap tests for equality with the size, so the position has to stay
// below it.
std::string CodeText(int channels)
{
    std::string text =
        "__const p_buffer;__const p_counter;__const p_nSamples;push rbx;push rcx;push rdx;"
        "mov rbx,p_counter;mov rcx,p_buffer;mov rdx,p_nSamples;mov eax,[rbx];push rax;";
    for (int i = 0; i < channels; ++i)
        text += "fld in" + std::to_string(i) + "[0];fstp [rcx+eax*4];add eax,[rdx];";
    text += "pop rax;inc eax;cmp eax,[rdx];jnz skipReset;xor eax,eax;skipReset:mov [rbx],eax;"
            "pop rdx;pop rcx;pop rbx;";
    return text;
}

} // namespace

CInstStreamToFloatArray::CInstStreamToFloatArray(int typeId, CSynth* synth, CInstCustom* parent,
                                                 int16_t x, int16_t y)
    : CInstStreamBase(typeId, synth, parent, x, y), IStreamEndPoint(synth),
      m_channels(std::clamp(GetInputCount() - 2, 1, kMaxChannels))
{
    // Sized for the longest record at once, so a size change never moves the storage whose address
    // the code holds.
    m_buffer.assign(size_t(m_channels) * kMaxSize, 0.0f);
    m_readCopy.assign(size_t(m_channels) * kMaxSize, 0.0f);
    for (int i = 0; i < m_channels; ++i)
        m_outputs[size_t(i)].assign(size_t(m_size), 0.0f);
    CString key;
    key.Format("CInstStreamToFloatArray%d", m_channels);
    // The text depends on the channel count alone, so that count makes the cache key; the
    // addresses belong to one object and are bound afterwards.
    if (!UseCachedCode(key))
        CompileAndCacheCode(key, CString(CodeText(m_channels).c_str()));
    if (CCodeImage* image = GetCodeImage()) {
        image->BindExternal("p_buffer", uint64_t(reinterpret_cast<uintptr_t>(m_buffer.data())));
        image->BindExternal("p_counter", uint64_t(reinterpret_cast<uintptr_t>(&m_position)));
        image->BindExternal("p_nSamples", uint64_t(reinterpret_cast<uintptr_t>(&m_size)));
    }
    if (synth) {
        EngineLockScope lock;
        IStreamEndPoint::Register();
    }
    TrackNewInstance();
    RegisterForActivation();
}

CInstStreamToFloatArray::~CInstStreamToFloatArray()
{
    IStreamEndPoint::Unregister();
}

void CInstStreamToFloatArray::CompileEndPoint(CallId id, CompileTarget* target, int section,
                                              CodeBuffer* buffer, int* codeLength)
{
    CInstStreamBase::R2L_Compile(id, target, section, buffer, codeLength, 0);
}

void CInstStreamToFloatArray::AllocateEndPointOffsets(CallId id, int* nextOffset)
{
    CInstStreamBase::R2L_AllocateOffsets(id, nextOffset, 0);
}

void CInstStreamToFloatArray::InitEndPointData(CallId id, CSoundProcess* process)
{
    CInstStreamBase::R2L_InitData(id, process, 0);
}

void CInstStreamToFloatArray::Unregister()
{
    IStreamEndPoint::Unregister();
    CInstStreamBase::Unregister();
}

void CInstStreamToFloatArray::Register()
{
    CInstStreamBase::Register();
    IStreamEndPoint::Register();
}

void CInstStreamToFloatArray::L2R_ReLink(CallId id, int16_t)
{
    RelinkMainOutput(Engine(), id);
}

void CInstStreamToFloatArray::SetRecordSize(int size)
{
    const int clamped = std::clamp(size, 1, kMaxSize);
    for (int i = 0; i < m_channels; ++i)
        m_outputs[size_t(i)].assign(size_t(clamped), 0.0f);
    // Both change under one lock: going from 1000 to 100 with the position left at 500 would step
    // past the equality test that wraps it.
    EngineLockScope lock;
    m_position = 0;
    m_size = clamped;
}

void CInstStreamToFloatArray::OnAttach()
{
    CInst::OnAttach();
    SetRecordSize(GetInputConnector(int16_t(m_channels))->R2L_GetInt(NextTriggerId()));
}

std::vector<float>* CInstStreamToFloatArray::R2L_GetFloatArray(CallId, int16_t output)
{
    if (output < 0 || output >= m_channels)
        return nullptr;
    return &m_outputs[size_t(output)];
}

void CInstStreamToFloatArray::L2R_TriggerId(CallId id, int16_t input)
{
    RenewCallId(&id);
    if (input == m_channels) {
        SetRecordSize(GetInputConnector(input)->R2L_GetInt(id));
        return;
    }
    if (input != m_channels + 1)
        return;
    int size;
    int position;
    {
        EngineLockScope lock;
        size = m_size;
        position = std::clamp(int(m_position), 0, size - 1);
        // Channels are packed by the current size, so the live samples fill the front of the
        // buffer: 2 channels of 1024 take 8192 bytes. The reordering below works on this copy,
        // outside the lock.
        std::memcpy(m_readCopy.data(), m_buffer.data(), sizeof(float) * size_t(m_channels) * size_t(size));
    }
    for (int i = 0; i < m_channels; ++i) {
        std::vector<float>& out = m_outputs[size_t(i)];
        if (int(out.size()) != size)
            continue; // sized with the size, never here
        const float* channel = m_readCopy.data() + size_t(i) * size_t(size);
        // The position is the next slot to be overwritten, hence the oldest sample. With size 4
        // and position 1, slots 1, 2, 3 come first and slot 0 last.
        std::copy(channel + position, channel + size, out.begin());
        std::copy(channel, channel + position, out.begin() + (size - position));
    }
    // A separate loop, so the filling is over before the first receiver runs and reads several
    // outputs.
    for (int i = 0; i < m_channels; ++i)
        GetOutputConnector(int16_t(i))->L2R_TriggerId(id);
}
