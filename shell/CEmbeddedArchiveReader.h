#pragma once
// Reads the archive appended to a file (see EmbeddedArchiveFormat.h): the schematic
// entries become memory files, the library entries libraries loaded from memory, any
// other entry (the executable's icon) its bytes.
//
// Nothing read from the file is trusted before it has been checked against the file's
// length. A directory that cannot be walked (an entry count or a name length that does
// not fit) rejects the whole archive; an entry whose data lies outside the file, and a
// schematic entry without bytes, is skipped; a library entry that cannot be loaded stays
// in the map with a null module. Errors are never thrown: Fault() says what was found,
// and the caller decides whether what could be read is enough.
#include "platform/mfc/CMemFile.h"
#include "platform/mfc/CString.h"
#include "base/MemoryDll.h"

#include <map>
#include <cstdint>
#include <memory>
#include <vector>

// The libraries of an archive by entry name (byte-wise order), and the owner of every
// module loaded, those shadowed by a later entry of the same name included.
struct EmbeddedLibraries {
    std::map<CString, MemoryDllModule*> byName;
    std::vector<MemoryDllPtr> loaded;
};

class CEmbeddedArchiveReader {
public:
    // Reads the archive at the end of the file at path; an unreadable file, or one
    // without an archive, gives no entries.
    explicit CEmbeddedArchiveReader(const CString& path);

    // The schematic entries, the last written first; the caller may take them.
    std::vector<std::unique_ptr<CMemFile>>& MemoryFiles() { return m_memoryFiles; }
    EmbeddedLibraries& Libraries() { return m_libraries; }
    // The bytes of the entries that are neither schematic nor library (the executable's
    // icon), by name; the plug-ins pass over them.
    const std::map<CString, std::vector<uint8_t>>& OtherEntries() const { return m_otherEntries; }
    // The directory could not be walked, so nothing was read.
    bool IsDamaged() const { return m_damaged; }
    // What is wrong with the file, the first thing found: it cannot be read, carries no
    // archive, or the archive is damaged. Null for an intact archive. Payloads are
    // written one after another and end where the directory begins, so a directory that
    // places them anywhere else lies about them.
    const char* Fault() const { return m_fault; }

private:
    struct Record {
        CString name;
        int32_t size;
        int32_t offset;
    };

    void Read(CFile& file);
    bool ReadDirectory(CFile& file, ULONGLONG length, std::vector<Record>& records);
    void CheckLayout(const std::vector<Record>& records, ULONGLONG length,
                     ULONGLONG directoryStart);
    void ReadEntry(CFile& file, ULONGLONG length, const Record& record);

    std::vector<std::unique_ptr<CMemFile>> m_memoryFiles;
    EmbeddedLibraries m_libraries;
    std::map<CString, std::vector<uint8_t>> m_otherEntries;
    bool m_damaged = false;
    const char* m_fault = nullptr;
};
