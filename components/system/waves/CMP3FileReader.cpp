/*
 * Decodes MP3 data with libmpg123, which pulls its bytes from the source through two static
 * callbacks. Opening fixes the sample rate and channel count; DecodeMore then refills m_frame with
 * 16-bit samples until the stream ends or changes format, and Read turns them into floats. ReadAll
 * collects blocks from Read and joins them. The decoder keeps this object's address as its handle,
 * so the reader must not move while open.
 */
#include "components/system/waves/CMP3FileReader.h"

#include <mpg123.h>

#include <algorithm>
#include <new>
#include <vector>

namespace AudioFile {

namespace {

// Where the first frame may start, counted behind any ID3v2 tag.
constexpr long kFirstFrameWindow = 32 * 1024;
constexpr uint32_t kBlockSamples = 262144; // 1 MiB of floats
// Room for 1024 blocks of 1 MiB, 1 GiB of floats, before the list itself has to grow; just the
// pointers are reserved.
constexpr size_t kReservedBlocks = 1024;

// Every rate libmpg123 decodes, mono or stereo, as signed 16-bit; the rate and channel
// count are then the stream's own, so a change shows as a new format.
bool AcceptNativeFormatsAs16Bit(mpg123_handle* decoder)
{
    // Clears the decoder's default formats first; otherwise it could still choose an encoding
    // other than the 16-bit one that m_frame is read as.
    if (mpg123_format_none(decoder) != MPG123_OK)
        return false;
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        if (mpg123_format(decoder, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16) !=
            MPG123_OK)
            return false;
    return true;
}

} // namespace

ssize_t CMP3FileReader::ReadCallback(void* self, void* buffer, size_t count)
{
    return ssize_t(static_cast<CMP3FileReader*>(self)->m_source->Read(buffer, count));
}

off_t CMP3FileReader::SeekCallback(void* self, off_t offset, int whence)
{
    IAudioByteSource& source = *static_cast<CMP3FileReader*>(self)->m_source;
    // Any origin other than the start or the current position counts as the end: offset -128 in a
    // source of 1000 bytes leads to 872.
    const int64_t base = whence == SEEK_SET ? 0
                         : whence == SEEK_CUR ? int64_t(source.Position())
                                              : int64_t(source.Size());
    const int64_t target = base + offset;
    // The sign is tested before the cast, which would turn a negative target into a huge position.
    if (target < 0 || !source.Seek(uint64_t(target)))
        return -1;
    return off_t(target);
}

bool CMP3FileReader::Open(const CString& path)
{
    Close();
    CString trimmed = path;
    trimmed.Trim();
    auto file = std::unique_ptr<CFileByteSource>(new (std::nothrow) CFileByteSource);
    if (trimmed.IsEmpty() || !file || !file->Open(trimmed))
        return false;
    return OpenSource(std::move(file));
}

bool CMP3FileReader::OpenSource(std::unique_ptr<IAudioByteSource> source)
{
    Close();
    if (!source || source->Size() == 0)
        return false;
    m_source = std::move(source);
    mpg123_init(); // a no-op in current versions; older ones need it once
    int error = MPG123_OK;
    m_decoder = mpg123_new(nullptr, &error);
    long rate = 0;
    int channels = 0, encoding = 0;
    // The order matters: flags, formats and callbacks must be set before the handle is opened, and
    // mpg123_getformat then reads up to the first frame, so data without one fails here. A null
    // decoder stops the chain at once.
    const bool ok =
        m_decoder && mpg123_param(m_decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0) == MPG123_OK &&
        mpg123_param(m_decoder, MPG123_RESYNC_LIMIT, kFirstFrameWindow, 0) == MPG123_OK &&
        AcceptNativeFormatsAs16Bit(m_decoder) &&
        mpg123_replace_reader_handle(m_decoder, &ReadCallback, &SeekCallback, nullptr) ==
            MPG123_OK &&
        mpg123_open_handle(m_decoder, this) == MPG123_OK &&
        mpg123_getformat(m_decoder, &rate, &channels, &encoding) == MPG123_OK &&
        encoding == MPG123_ENC_SIGNED_16 && rate > 0 && (channels == 1 || channels == 2);
    if (!ok) {
        Close();
        return false;
    }
    m_sampleRate = rate;
    m_channels = channels;
    return true;
}

void CMP3FileReader::Close()
{
    // The decoder goes before the source, because its callbacks reach into m_source.
    if (m_decoder) {
        mpg123_close(m_decoder);
        mpg123_delete(m_decoder);
        m_decoder = nullptr;
    }
    m_source.reset();
    m_sampleRate = 0;
    m_channels = 0;
    m_ended = false;
    m_frameCount = m_frameIndex = 0;
}

bool CMP3FileReader::DecodeMore()
{
    while (!m_ended) {
        size_t bytes = 0;
        const int result = mpg123_read(m_decoder, m_frame, sizeof m_frame, &bytes);
        // This result reports a format, not samples, and also comes at the start of a stream. The
        // same rate and channels just continue; a change ends the data, since callers were told
        // one format for the whole file.
        if (result == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(m_decoder, &rate, &channels, &encoding);
            m_ended = rate != m_sampleRate || channels != m_channels;
            continue;
        }
        if (result != MPG123_OK && result != MPG123_DONE)
            m_ended = true;
        if (result == MPG123_DONE)
            m_ended = true;
        // Samples that arrive together with the end or an error are still delivered; the next call
        // then finds m_ended set and answers false. 4608 bytes are 2304 samples.
        m_frameCount = uint32_t(bytes / sizeof(int16_t));
        m_frameIndex = 0;
        if (m_frameCount > 0)
            return true;
    }
    return false;
}

uint32_t CMP3FileReader::Read(float* buffer, uint32_t count)
{
    if (!IsOpen() || !buffer)
        return 0;
    uint32_t done = 0;
    while (done < count) {
        // What is left of a frame stays for the next Read, so callers may ask for any count
        // without losing samples.
        if (m_frameIndex >= m_frameCount && !DecodeMore())
            break;
        const uint32_t take = std::min(count - done, m_frameCount - m_frameIndex);
        // Dividing by 32768 maps -32768 to exactly -1 and 16384 to 0.5; the largest value, 32767,
        // stays just below 1.
        for (uint32_t i = 0; i < take; ++i)
            buffer[done + i] = float(m_frame[m_frameIndex + i]) * (1.0f / 32768.0f);
        done += take;
        m_frameIndex += take;
    }
    return done;
}

uint32_t CMP3FileReader::ReadAll(SampleBuffer& out, uint32_t maximum)
{
    // Emptied first, so every early return leaves the caller with a null buffer.
    out.reset();
    if (!IsOpen())
        return 0;
    try {
        std::vector<SampleBuffer> blocks;
        blocks.reserve(kReservedBlocks);
        uint64_t total = 0;
        uint32_t lastCount = 0;
        do {
            // The loop goes on only while total is below maximum, so the subtraction cannot wrap.
            // With a maximum of 300000 the first block asks for 262144 samples and the second for
            // 37856.
            const uint32_t want = uint32_t(std::min<uint64_t>(kBlockSamples, maximum - total));
            SampleBuffer block(AllocateSamplesUnzeroed(want));
            // Running out of memory here ends the collecting; the blocks gathered so far are still
            // joined and returned.
            if (!block)
                break;
            lastCount = Read(block.get(), want);
            total += lastCount;
            if (total > kMaxSampleBufferFloats)
                return 0; // would not fit a memory block
            if (lastCount > 0)
                blocks.push_back(std::move(block));
        } while (lastCount == kBlockSamples && total < maximum);
        SampleBuffer result(AllocateSamples(total));
        if (!result)
            return 0;
        uint64_t at = 0;
        for (size_t i = 0; i < blocks.size(); ++i) {
            // Every block but the last is full, because a short one ends the loop above. A total
            // of 600000 is copied as 262144, 262144 and 75712.
            const uint64_t n = std::min<uint64_t>(kBlockSamples, total - at);
            std::copy_n(blocks[i].get(), n, result.get() + at);
            at += n;
        }
        out = std::move(result);
        return uint32_t(total);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

} // namespace AudioFile
