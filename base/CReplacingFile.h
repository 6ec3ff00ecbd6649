#pragma once
// Writes a file so that a reader never sees it half written and a failed save loses
// nothing: the bytes go to a temporary file beside the target, and only Commit (after
// every write and an fsync succeeded) renames it over the target, keeping an existing
// file's mode. Anything short of a successful Commit removes the temporary file and
// leaves the old file as it was. Writes are buffered; WriteAt patches bytes already
// written (a header whose sizes are known only at the end).
#include "base/FileDescriptor.h"
#include "platform/mfc/CString.h"

#include <cstdint>
#include <string>
#include <vector>

class CReplacingFile {
public:
    CReplacingFile() = default;
    ~CReplacingFile() { Discard(); }
    CReplacingFile(const CReplacingFile&) = delete;
    CReplacingFile& operator=(const CReplacingFile&) = delete;

    // Creates the temporary file in the target's folder; false when it cannot.
    bool Open(const CString& target);
    bool IsOpen() const { return m_fd.IsOpen(); }
    // Appends; false once any write has failed (the file is then only discarded).
    bool Write(const void* data, size_t size);
    // Overwrites bytes at offset, which must lie within what was written.
    bool WriteAt(uint64_t offset, const void* data, size_t size);
    uint64_t Size() const { return m_size; }
    // Flushes, fsyncs and renames over the target. True only when the target now holds
    // every byte written.
    bool Commit();
    // Closes and removes the temporary file; the target is untouched.
    void Discard();

    // The temporary file's path while open (tests look for leftovers).
    const std::string& TemporaryPath() const { return m_tempPath; }

private:
    bool Flush();

    FileDescriptor m_fd;
    std::string m_target;
    std::string m_tempPath;
    std::vector<uint8_t> m_buffer;
    uint64_t m_size = 0;
    uint64_t m_flushed = 0;
    bool m_failed = false;
};
