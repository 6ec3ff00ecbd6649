#pragma once
// The bytes an audio file reader reads: a file through a 64 KiB buffer, or memory (tests,
// fuzzing). Reads past the end answer fewer bytes; a seek past the end is refused. The
// size is known up front, so no header can make a reader expect more than is there.
#include "platform/mfc/CString.h"

#include "base/FileDescriptor.h"

#include <cstdint>
#include <span>
#include <vector>

class IAudioByteSource {
public:
    virtual ~IAudioByteSource() = default;
    // Up to count bytes from the position on; the position moves by what was read.
    virtual size_t Read(void* data, size_t count) = 0;
    virtual bool Seek(uint64_t position) = 0;
    virtual uint64_t Position() const = 0;
    virtual uint64_t Size() const = 0;
};

class CMemoryByteSource final : public IAudioByteSource {
public:
    // The bytes must outlive the source.
    explicit CMemoryByteSource(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    size_t Read(void* data, size_t count) override;
    bool Seek(uint64_t position) override;
    uint64_t Position() const override { return m_position; }
    uint64_t Size() const override { return m_bytes.size(); }

private:
    std::span<const uint8_t> m_bytes;
    uint64_t m_position = 0;
};

class CFileByteSource final : public IAudioByteSource {
public:
    // False when the path names no readable regular file.
    bool Open(const CString& path);

    size_t Read(void* data, size_t count) override;
    bool Seek(uint64_t position) override;
    uint64_t Position() const override { return m_position; }
    uint64_t Size() const override { return m_size; }

private:
    bool FillBuffer();

    FileDescriptor m_fd;
    std::vector<uint8_t> m_buffer;
    uint64_t m_bufferStart = 0; // file offset of m_buffer[0]
    uint64_t m_position = 0;
    uint64_t m_size = 0;
};
