#pragma once
// The class library's file in memory. It grows in steps of its growth size; a file
// with growth size 0 (an attached buffer, or after Close) cannot grow and throws
// CMemoryException when asked to. Buffers it allocates come from malloc, so a buffer
// taken with Detach is released with free().
#include "platform/mfc/CFile.h"

#include <cstddef>

class CMemFile : public CFile {
public:
    explicit CMemFile(UINT growBytes = 1024);
    // Over the caller's buffer (see Attach).
    CMemFile(BYTE* buffer, UINT bufferSize, UINT growBytes = 0);
    ~CMemFile() override;

    // Uses the caller's buffer, which stays the caller's. With growBytes 0 the file
    // holds the buffer's bytes and cannot grow; otherwise it starts empty and, once it
    // outgrows the buffer, continues in a buffer of its own.
    void Attach(BYTE* buffer, UINT bufferSize, UINT growBytes = 0);
    // Hands the buffer to the caller (see above) and leaves the file empty.
    BYTE* Detach();

    // A memory file has no name to open.
    BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr) override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    // Any position from the start on; reading there gives nothing, writing fills the
    // gap with zeros.
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetLength() const override { return m_size; }
    void SetLength(ULONGLONG newLength) override;
    ULONGLONG GetPosition() const override { return m_position; }
    void Flush() override {}
    // Frees an owned buffer; the file is then empty and cannot grow.
    void Close() override;
    void Abort() override { Close(); }

private:
    void Grow(size_t needed);
    void Release();

    BYTE* m_buffer = nullptr;
    size_t m_capacity = 0;
    size_t m_size = 0;
    size_t m_position = 0;
    UINT m_growBytes;
    bool m_owned = false;
};
