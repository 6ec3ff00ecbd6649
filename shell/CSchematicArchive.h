#pragma once
// The container of a stored schematic: an archive stream over a memory file that holds
// the plain stream, stored as a zip with one deflated entry "schematic.lmx" when that is
// shorter, plain otherwise. A zip begins with "PK", which is how readers tell the two
// forms apart.
//
// Loading unpacks the zip's first entry (whatever its name) when the container is made;
// storing packs the stream when it is closed. A zip that cannot be read leaves the stream
// empty, so the caller's first read fails with the archive's end-of-file error; what went
// wrong goes to the debug log, or is only kept for a caller that reports it itself. The
// unpacked size is capped.
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CMemFile.h"
#include "platform/mfc/CString.h"

#include <memory>
#include <string>

class CSchematicArchive {
public:
    // The most an entry may unpack to.
    static constexpr ULONGLONG kMaxUnpackedSize = 1ull << 30;

    // Whether a zip that cannot be unpacked is written to the debug log or only kept.
    enum class Failures { Logged, Kept };

    // Over an outer file (not owned): loading reads its bytes from the current position
    // to its end; storing replaces its contents with the stored form on closing.
    CSchematicArchive(CFile* file, bool loading, Failures failures = Failures::Logged);
    // Loads the zip file at path.
    static std::unique_ptr<CSchematicArchive> CSchematicArchiveFromPath(const CString& path);
    CSchematicArchive(const CSchematicArchive&) = delete;
    CSchematicArchive& operator=(const CSchematicArchive&) = delete;
    // Closes; a failure to write the outer file then goes to the debug log only.
    ~CSchematicArchive();

    // The stream the caller reads or writes the schematic through.
    CArchive& GetArchive() { return *m_archive; }
    bool IsLoading() const { return m_loading; }
    // Why the zip could not be unpacked; empty when it was (and when storing).
    const std::string& UnpackFailure() const { return m_unpackFailure; }

    // Finishes the stream; when storing, writes the stored form into the outer file,
    // throwing the outer file's exception when that fails. Later calls do nothing.
    void Close();

private:
    explicit CSchematicArchive(const CString& path);
    void OpenArchive();
    void LoadFrom(CFile& outer);
    void ReportUnpackFailure(Failures failures) const;

    bool m_loading;
    CMemFile m_memory{2000000};
    CFile* m_outer = nullptr;
    std::unique_ptr<CArchive> m_archive;
    bool m_closed = false;
    std::string m_unpackFailure;
};
