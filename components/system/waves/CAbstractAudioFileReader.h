#pragma once
// A sound file delivered as interleaved 32-bit float samples, nominal range -1 to 1,
// whatever its format. Counts are of single samples, not frames. Nothing here throws:
// a file that cannot be read answers false, 0 or a null buffer.
#include "components/shared/samples/SampleBuffer.h"
#include "components/system/waves/AudioByteSource.h"
#include "platform/mfc/CString.h"

#include <cstdint>
#include <memory>

namespace AudioFile {

class CAbstractAudioFileReader {
public:
    virtual ~CAbstractAudioFileReader() = default;
    // Closes whatever is open, then opens the file; true when samples can be read.
    virtual bool Open(const CString& path) = 0;
    // The same over a source the reader takes (memory for tests and fuzzing).
    virtual bool OpenSource(std::unique_ptr<IAudioByteSource> source) = 0;
    virtual bool IsOpen() const = 0;
    virtual void Close() = 0;
    // Up to count samples into buffer; 0 at the end of the data.
    virtual uint32_t Read(float* buffer, uint32_t count) = 0;
    // The rest of the data, at most maximum samples, in a new buffer; null and 0 when
    // nothing could be read (also when the result would not fit a memory block).
    virtual uint32_t ReadAll(SampleBuffer& out, uint32_t maximum) = 0;
    virtual int GetChannels() const { return 2; }
    virtual int GetSampleRate() const { return 44100; }
};

} // namespace AudioFile
