// The probe: the compiled code of the main output records one stream value per sample
// into the probe record of its data block; a connector chooses what is recorded and
// copies what was.
#include "engine/protocol/CConnectorBase.h"
#include "engine/protocol/CInst.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/EngineLock.h"

#include <cstdint>
#include <cstring>

namespace {

// Byte offsets inside the probe record.
constexpr int kProbedOffset = 0;
constexpr int kWidth = 4;
constexpr int kWritePosition = 8;
constexpr int kMinimum = 16;
constexpr int kMaximum = 48;
constexpr int kRing = 80;
constexpr int kRingEntries = 256;
constexpr int kLanes = 4;

static_assert(CSoundProcess::kProbeOffset + kRing + kRingEntries * 32 <=
                  CSoundProcess::kEngineAreaSize,
              "the probe record lies inside the engine area");

int32_t ReadInt(const BYTE* record, int at)
{
    int32_t value;
    std::memcpy(&value, record + at, sizeof value);
    return value;
}

void WriteInt(BYTE* record, int at, int32_t value)
{
    std::memcpy(record + at, &value, sizeof value);
}

template <class T>
bool CopyHistory(CConnectorBase& connector, bool doubleWidth, T lanes[4][256], T* minimum,
                 T* maximum)
{
    CInst* owner = connector.GetOwner();
    IEngineServices* engine = owner ? owner->Engine() : nullptr;
    if (!engine)
        return false;
    EngineLockScope lock; // the audio thread writes the record under it
    CSoundProcess* process = engine->GetMainSoundProcess();
    const BYTE* record = process ? connector.FindProbeRecord(process, doubleWidth) : nullptr;
    if (!record)
        return false;
    const int newest = ReadInt(record, kWritePosition);
    for (int k = 0; k < kRingEntries; ++k) {
        const BYTE* entry = record + kRing + ((newest + 1 + k) % kRingEntries) * kLanes * int(sizeof(T));
        for (int j = 0; j < kLanes; ++j)
            std::memcpy(&lanes[j][k], entry + j * int(sizeof(T)), sizeof(T));
    }
    if (minimum)
        std::memcpy(minimum, record + kMinimum, kLanes * sizeof(T));
    if (maximum)
        std::memcpy(maximum, record + kMaximum, kLanes * sizeof(T));
    return true;
}

} // namespace

BYTE* CConnectorBase::FindProbeRecord(CSoundProcess* process, bool doubleWidth)
{
    if (!process || !BelongsToSoundProcess(process))
        return nullptr;
    const int offset = R2L_GetOffset(m_owner ? m_owner->NextTriggerId() : 0);
    const int valueSize = doubleWidth ? 32 : 16;
    // The recorder reads the whole value with aligned loads: an offset that is not
    // aligned, or whose value does not lie wholly inside the block, is never probed.
    if (offset < 0 || offset % 16 != 0 || offset > process->GetDataSize() - valueSize)
        return nullptr;
    BYTE* record = process->GetData() + CSoundProcess::kProbeOffset;
    const int32_t width = doubleWidth ? 1 : 0;
    if (ReadInt(record, kProbedOffset) != offset || ReadInt(record, kWidth) != width) {
        WriteInt(record, kWidth, width);
        WriteInt(record, kWritePosition, -1);
        WriteInt(record, kProbedOffset, offset);
        return nullptr;
    }
    const int32_t position = ReadInt(record, kWritePosition);
    return position >= 0 && position < kRingEntries ? record : nullptr;
}

bool CConnectorBase::CopyHistoryFloat(float lanes[4][256], float* minimum, float* maximum)
{
    return CopyHistory(*this, false, lanes, minimum, maximum);
}

bool CConnectorBase::CopyHistoryDouble(double lanes[4][256], double* minimum, double* maximum)
{
    return CopyHistory(*this, true, lanes, minimum, maximum);
}
