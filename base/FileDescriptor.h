#pragma once
// A POSIX file descriptor owned by a scope, and whole reads and writes over one, for the
// places that need what the class library's files do not offer (temporary files, modes,
// locks, memory files).
#include <cstddef>
#include <cstdint>
#include <sys/types.h>

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    void Reset(int fd)
    {
        Close();
        m_fd = fd;
    }
    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    // False when closing reported an error (a write that did not reach the file).
    bool Close();

private:
    int m_fd;
};

// Writes every byte; false on an error.
bool WriteFully(int fd, const void* data, size_t size);
// The same at a position of the file, leaving the descriptor's own position alone.
bool WriteFullyAt(int fd, const void* data, size_t size, uint64_t offset);
// Reads until count bytes or the end of the file; -1 on an error.
ssize_t ReadFully(int fd, void* data, size_t count);
