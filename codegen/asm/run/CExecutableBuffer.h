#pragma once
// Memory for compiled code, never writable and executable at once: it is written while
// writable, then sealed to read and execute; to change it, it is made writable again
// (and so not executable) and sealed once more. Every buffer is known to the fault
// filter for its whole life (CodeRangeRegistry.h).
#include "platform/win/WinTypes.h"

#include <memory>

class CExecutableBuffer {
public:
    // A writable, zero-filled buffer of `size` bytes (at least 1); null when the system
    // gives no memory.
    static std::unique_ptr<CExecutableBuffer> Create(int size);
    ~CExecutableBuffer();
    CExecutableBuffer(const CExecutableBuffer&) = delete;
    CExecutableBuffer& operator=(const CExecutableBuffer&) = delete;

    BYTE* Data() { return m_data; }
    const BYTE* Data() const { return m_data; }
    int Size() const { return m_size; }
    bool IsExecutable() const { return m_executable; }

    // Readable and writable, not executable. False when the system refuses.
    bool BeginWrite();
    // Readable and executable, not writable. False when the system refuses.
    bool Seal();

private:
    CExecutableBuffer(BYTE* data, int size, size_t mapped);

    BYTE* m_data;
    int m_size;
    size_t m_mapped;
    int m_registration;
    bool m_executable = false;
};
