/*
 * Finds the "smpl" chunk of a RIFF WAVE source and returns its first loop, or nothing when the
 * header, the chunk or the loop is missing. ReadSampleLoopFile only opens the file and hands it to
 * ReadSampleLoop, which moves the source's read position.
 */
#include "components/system/waves/SampleLoop.h"

#include "components/system/waves/RiffChunks.h"

#include <algorithm>
#include <cstring>

namespace {

// manufacturer, product, sample period, MIDI unity note, pitch fraction, SMPTE format,
// SMPTE offset, loop count, sampler data size
constexpr uint32_t kSmplHeaderSize = 36;
constexpr uint32_t kLoopCountOffset = 28;
// cue point id, type, start, end, fraction, play count
constexpr uint32_t kLoopRecordSize = 24;
constexpr uint32_t kLoopStartOffset = 8;
constexpr uint32_t kLoopEndOffset = 12;

bool IsWaveRiff(IAudioByteSource& source, uint64_t& riffEnd)
{
    uint8_t header[12];
    if (!source.Seek(0) || source.Read(header, sizeof header) != sizeof header)
        return false;
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
        return false;
    riffEnd = uint64_t(ReadLe32(header + 4)) + 8;
    return true;
}

} // namespace

std::optional<SampleLoop> ReadSampleLoop(IAudioByteSource& source)
{
    uint64_t riffEnd = 0;
    if (!IsWaveRiff(source, riffEnd))
        return std::nullopt;
    const uint64_t end = std::min(riffEnd, source.Size());
    const std::optional<RiffChunk> chunk = FindRiffChunk(source, 12, end, "smpl");
    if (!chunk || chunk->size < kSmplHeaderSize + kLoopRecordSize)
        return std::nullopt;
    // The chunk's size is only a claim, so the 60 bytes needed are also measured against the real
    // end.
    if (chunk->bodyOffset + kSmplHeaderSize + kLoopRecordSize > end)
        return std::nullopt;
    uint8_t body[kSmplHeaderSize + kLoopRecordSize];
    if (!source.Seek(chunk->bodyOffset) || source.Read(body, sizeof body) != sizeof body)
        return std::nullopt;
    if (ReadLe32(body + kLoopCountOffset) == 0)
        return std::nullopt;
    const uint8_t* record = body + kSmplHeaderSize;
    // The record's end is the last looped frame itself, so frames 0 to 99 give start 0 and end
    // 100. Adding 1 before the cast keeps the sum unsigned, where 0xFFFFFFFF wraps to 0.
    return SampleLoop{int32_t(ReadLe32(record + kLoopStartOffset)),
                      int32_t(ReadLe32(record + kLoopEndOffset) + 1u)};
}

std::optional<SampleLoop> ReadSampleLoopFile(const CString& path)
{
    CFileByteSource source;
    if (!source.Open(path))
        return std::nullopt;
    return ReadSampleLoop(source);
}
