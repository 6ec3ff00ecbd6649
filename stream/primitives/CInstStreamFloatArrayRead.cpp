/*
 * Reads a private float table from stream code, while Copy() refreshes that table from the array
 * input. The two sides share only the table's address, bound once as p_buffer.
 */
#include "stream/primitives/CInstStreamFloatArrayRead.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/services/EngineLock.h"

#include <algorithm>

namespace {

// The index is rounded first and masked after, so 2048 wraps to 0 and no input reads outside the
// table. The x87 stack gives back the last load first, hence the stores run from lane 3 down to 0.
constexpr PrimitiveVariant kRow = {
    1129, 0, nullptr,
    "int mask = 2047;int tmp;__const p_buffer;cvtps2dq xmm0,in1;pand xmm0,mask;movaps tmp,xmm0;"
    "push rcx;mov rcx,p_buffer;mov eax,tmp[0];fld [rcx+rax*4];mov eax,tmp[1];fld [rcx+rax*4];"
    "mov eax,tmp[2];fld [rcx+rax*4];mov eax,tmp[3];fld [rcx+rax*4];pop rcx;fstp out0[3];"
    "fstp out0[2];fstp out0[1];fstp out0[0];"};

constexpr PrimitiveFamily kFamily{"CInstStreamFloatArrayRead", {&kRow, 1}, kRow};

} // namespace

const PrimitiveFamily& CInstStreamFloatArrayRead::Family()
{
    return kFamily;
}

CInstStreamFloatArrayRead::CInstStreamFloatArrayRead(int typeId, CSynth* synth,
                                                     CInstCustom* parent, int16_t x, int16_t y)
    : CInstStreamPrimitive(Family(), typeId, synth, parent, x, y)
{
    m_table->fill(0.0f);
    // The code keeps this raw address, so m_table must not be reallocated while the component
    // lives; Copy() therefore overwrites it in place.
    BindConst("p_buffer", m_table->data());
    TrackNewInstance();
}

void CInstStreamFloatArrayRead::OnAttach()
{
    CInstStreamPrimitive::OnAttach();
    Copy();
}

void CInstStreamFloatArrayRead::L2R_TriggerId(CallId, int16_t)
{
    Copy();
}

void CInstStreamFloatArrayRead::Copy()
{
    if (GetInputCount() == 0)
        return;
    const std::vector<float>* array = GetInputConnector(0)->R2L_GetFloatArray(NextTriggerId());
    if (!array || array->empty())
        return;
    // An array of 3000 values is cut to 2048; one of 100 replaces entries 0 to 99 only.
    const size_t count = std::min(array->size(), kTableSize);
    EngineLockScope lock;
    std::copy_n(array->begin(), count, m_table->begin());
}
