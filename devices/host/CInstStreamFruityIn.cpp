#include "devices/host/CInstStreamFruityIn.h"

#include "catalogue/StringResources.h"
#include "devices/code/FieldAddress.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/EngineLock.h"

namespace {

// Left and right at the counter into all four lanes of outputs 0 and 1, then the next
// counter; both the read and the store mask it, so no read leaves the rings.
const char kCodeText[] =
    "__const p_counter;__const p_buffer0;__const p_buffer1;"
    "mov rax,p_counter;mov eax,[rax];and eax,16383;push rcx;"
    "mov rcx,p_buffer0;fld [rax*4+rcx];fst out0[0];fst out0[1];fst out0[2];fstp out0[3];"
    "mov rcx,p_buffer1;fld [rax*4+rcx];fst out1[0];fst out1[1];fst out1[2];fstp out1[3];"
    "inc eax;and eax,16383;mov rcx,p_counter;mov [rcx],eax;pop rcx;";

static_assert(CInstStreamFruityIn::kRingLength == 16384, "the code text masks with 16383");

} // namespace

const char* CInstStreamFruityIn::GetCodeText()
{
    return kCodeText;
}

CInstStreamFruityIn::CInstStreamFruityIn(int typeId, CSynth* synth, CInstCustom* parent,
                                         int16_t x, int16_t y)
    : CInstStreamBase(typeId, synth, parent, x, y)
{
    const CString key("CInstStreamFruityIn");
    if (!UseCachedCode(key))
        CompileAndCacheCode(key, kCodeText);
    if (CCodeImage* image = GetCodeImage()) {
        image->BindExternal("p_counter", FieldAddress(&m_counter));
        image->BindExternal("p_buffer0", FieldAddress(m_rings[0]));
        image->BindExternal("p_buffer1", FieldAddress(m_rings[1]));
    }
    SetSlot();
}

// The slot is cleared even while the engine closes, so it never holds a component that
// has gone.
CInstStreamFruityIn::~CInstStreamFruityIn()
{
    ClearSlot();
}

CString CInstStreamFruityIn::GetTypeName()
{
    return LoadStringResource(20566);
}

CString CInstStreamFruityIn::GetTypeDescription()
{
    return LoadStringResource(20567);
}

void CInstStreamFruityIn::Register()
{
    CInstStreamBase::Register();
    SetSlot();
}

void CInstStreamFruityIn::Unregister()
{
    ClearSlot();
    CInstStreamBase::Unregister();
}

std::span<float> CInstStreamFruityIn::Ring(int channel)
{
    if (channel < 0 || channel > 1)
        return {};
    return m_rings[channel];
}

void CInstStreamFruityIn::SetSlot()
{
    if (IEngineServices* synth = Engine()) {
        EngineLockScope lock; // a feeder reads the slot on the audio thread
        synth->SetHostAudioIn(this);
    }
}

void CInstStreamFruityIn::ClearSlot()
{
    if (IEngineServices* synth = Engine()) {
        EngineLockScope lock;
        synth->ClearHostAudioIn(this);
    }
}
