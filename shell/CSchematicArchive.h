#pragma once
// The container of a stored schematic: an archive stream over a memory file that holds
// the plain stream, stored as a zip with one deflated entry "schematic.lmx" when that is
// shorter, plain otherwise. A zip begins with "PK", which is how readers tell the two
// forms apart.
//
// Loading unpacks the zip's first entry (whatever its name) when the container is made;
// storing packs the stream when it is closed. A zip that cannot be read is reported to
// the debug log and leaves the stream empty, so the caller's first read fails with the
// archive's end-of-file error. The unpacked size is capped.
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CMemFile.h"
#include "platform/mfc/CString.h"

#include <memory>

class CSchematicArchive {
public:
    // The most an entry may unpack to.
    static constexpr ULONGLONG kMaxUnpackedSize = 1ull << 30;

    // Over an outer file (not owned): loading reads its bytes from the current position
    // to its end; storing replaces its contents with the stored form on closing.
    CSchematicArchive(CFile* file, bool loading);
    // Loads the zip file at path.
    static std::unique_ptr<CSchematicArchive> CSchematicArchiveFromPath(const CString& path);
    CSchematicArchive(const CSchematicArchive&) = delete;
    CSchematicArchive& operator=(const CSchematicArchive&) = delete;
    // Closes; a failure to write the outer file then goes to the debug log only.
    ~CSchematicArchive();

    // The stream the caller reads or writes the schematic through.
    CArchive& GetArchive() { return *m_archive; }
    bool IsLoading() const { return m_loading; }

    // Finishes the stream; when storing, writes the stored form into the outer file,
    // throwing the outer file's exception when that fails. Later calls do nothing.
    void Close();

private:
    explicit CSchematicArchive(const CString& path);
    void OpenArchive();
    void LoadFrom(CFile& outer);

    bool m_loading;
    CMemFile m_memory{2000000};
    CFile* m_outer = nullptr;
    std::unique_ptr<CArchive> m_archive;
    bool m_closed = false;
};
