/*
 * Produces a one-sample impulse per voice and can also start a voice block by itself.
 * OnPolyStreamsCompiled collects the end points downstream, and a later trigger starts a block on
 * those. One block runs at a time: m_running is set by the trigger and cleared when the block
 * reports its end through SoundProcessEnded.
 */
#include "stream/voices/CInstStreamPolyImpulse.h"

#include "engine/protocol/CConnectorOut.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/protocol/IPolyStreamEndPoint.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kKey = "CInstStreamPolyImpulse";
// The value is copied out before it is cleared, so the output runs 1, 0, 0 and so on.
constexpr const char* kText =
    "float freq=1.0;movaps xmm0,freq;movaps out0,xmm0;xorps xmm0,xmm0;movaps freq,xmm0;";
constexpr uint32_t kAllBits = 0xFFFFFFFFu;

} // namespace

CInstStreamPolyImpulse::CInstStreamPolyImpulse(int typeId, CSynth* synth, CInstCustom* parent,
                                               int16_t x, int16_t y)
    : CInstStreamBase(typeId, synth, parent, x, y), IPolyStreamStartPoint(synth)
{
    if (!UseCachedCode(kKey))
        CompileAndCacheCode(kKey, kText);
    IPolyStreamStartPoint::Register();
}

CInstStreamPolyImpulse::~CInstStreamPolyImpulse()
{
    IPolyStreamStartPoint::Unregister();
    EngineLockScope lock;
    // Blocks still running would otherwise report their end to an object that is gone.
    for (CSoundProcess* block : m_blocks)
        block->RemoveEndPoint(this);
}

void CInstStreamPolyImpulse::OnPolyStreamsCompiled(CallId id)
{
    PolyEndPointList found;
    for (CConnectorOut* output : m_outputs)
        output->L2R_GetPolyStreamEndPoints(id, &found);
    m_endPoints.assign(found.begin(), found.end());
}

void CInstStreamPolyImpulse::L2R_TriggerId(CallId id, int16_t)
{
    if (m_running || !GetSynth())
        return;
    EngineLockScope lock;
    m_running = true;
    // The block must hold every section it runs, however large.
    int size = kBlockSize;
    // End points of 90000 and 150000 bytes give 150000; with none the size stays at kBlockSize.
    for (IPolyStreamEndPoint* endPoint : m_endPoints)
        size = std::max(size, endPoint->GetDataSize());
    auto* block = new CSoundProcess(GetSynth(), size);
    for (int lane = 0; lane < CSoundProcess::kLaneCount; ++lane)
        std::memcpy(block->GetData() + CSoundProcess::kIsPolyOffset + 4 * lane, &kAllBits, 4);
    block->ActivateVoiceSlot(0, true);
    // The voice is released as soon as it is active, so it does not wait for a note-off.
    block->ReleaseVoiceSlot(0);
    m_blocks.push_back(block);
    block->AddEndPoint(this);
    for (IPolyStreamEndPoint* endPoint : m_endPoints) {
        endPoint->StartVoiceLane(id, block, 0);
        endPoint->AddVoiceBlock(block);
    }
}

void CInstStreamPolyImpulse::SoundProcessEnded(CSoundProcess* block)
{
    m_running = false;
    m_blocks.erase(std::remove(m_blocks.begin(), m_blocks.end(), block), m_blocks.end());
}
