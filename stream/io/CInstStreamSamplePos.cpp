/*
 * Feeds the main sound process's frame position to stream code through one level of indirection.
 * The text is bound to the address of m_cell, not to the position itself, so RefreshCell can aim
 * it at another process without a new binding. Registering as a listener, followed by a refresh,
 * keeps the cell current; unregistering sends it back to the zero fallback.
 */
#include "stream/io/CInstStreamSamplePos.h"

#include "engine/sound/CSoundProcess.h"
#include "engine/protocol/services/EngineServices.h"

namespace {

constexpr const char* kFloatKey = "CInstStreamSamplePos";
// The first mov gives the address of m_cell, the second its content, and fld reads the position
// there. Three fst and a final fstp fill the lanes and leave the x87 stack as it was.
constexpr const char* kFloatText =
    "__const p_sampleIndexAddress;mov rax,p_sampleIndexAddress;mov rax,[rax];fld [rax];"
    "fst out0[0];fst out0[1];fst out0[2];fstp out0[3];";
constexpr const char* kDoubleKey = "CInstStreamSamplePosDouble";
constexpr const char* kDoubleText =
    "streamdoubleout out0;__const p_sampleIndexAddress;mov rax,p_sampleIndexAddress;"
    "mov rax,[rax];fld [rax];dfst out0[0];dfst out0[1];dfst out0[2];dfstp out0[3];";

} // namespace

CInstStreamSamplePos::CInstStreamSamplePos(int typeId, CSynth* synth, CInstCustom* parent,
                                           int16_t x, int16_t y)
    : CInstStreamBase(typeId, synth, parent, x, y), IMainSoundProcessListener(synth),
      m_cell(&m_fallback)
{
    const bool isDouble = typeId == kDoubleTypeId;
    const char* key = isDouble ? kDoubleKey : kFloatKey;
    if (!UseCachedCode(key))
        CompileAndCacheCode(key, isDouble ? kDoubleText : kFloatText);
    if (GetCodeImage())
        GetCodeImage()->BindExternal("p_sampleIndexAddress",
                                     uint64_t(reinterpret_cast<uintptr_t>(&m_cell)));
    CInstStreamBase::Register();
    IMainSoundProcessListener::Register();
    RefreshCell();
}

CInstStreamSamplePos::~CInstStreamSamplePos()
{
    IMainSoundProcessListener::Unregister();
    m_cell = &m_fallback;
}

void CInstStreamSamplePos::RefreshCell()
{
    IEngineServices* synth = Engine();
    CSoundProcess* main = synth ? synth->GetMainSoundProcess() : nullptr;
    m_cell = main ? static_cast<const void*>(main->GetData() + CSoundProcess::kFramePosOffset)
                  : static_cast<const void*>(&m_fallback);
}

void CInstStreamSamplePos::Unregister()
{
    // The listener goes first, so that no change notice can aim the cell at a process again after
    // the fallback is set.
    IMainSoundProcessListener::Unregister();
    m_cell = &m_fallback;
    CInstStreamBase::Unregister();
}

void CInstStreamSamplePos::Register()
{
    CInstStreamBase::Register();
    IMainSoundProcessListener::Register();
    RefreshCell();
}
