#pragma once
// Writes a product file: a copy of a template file with an archive appended (see
// EmbeddedArchiveFormat.h). Entries added from a file object are stored transformed,
// entries added by path as they are, named by that path.
//
// The product is built in a temporary file beside the destination and renamed onto it
// at the end, so the destination is either the complete product or left as it was, and
// the rename never crosses file systems. The product gets the template's file mode. On
// every failure the temporary file is removed.
#include "platform/mfc/CFile.h"
#include "platform/mfc/CString.h"

#include <cstdint>
#include <vector>

struct CEmbeddedArchiveEntry {
    CString name;
    int32_t size = 0;
    int32_t offset = 0;
    // Not owned; null for an entry whose name is the path of the file to copy.
    CFile* source = nullptr;
};

class CEmbeddedArchiveWriter {
public:
    enum Result : int {
        kWritten = 0,
        kNoEntries = 1,
        kCopyFailed = 2,        // the template could not be copied, or the product not put in place
        kWriteFailed = 3,       // a write, or a read of an entry's bytes, failed
        kEntryFileMissing = 4,  // the file of a path entry could not be opened
    };

    // workFolder is where the original platform made its working copy; the copy is now
    // made beside the destination, so the folder is not used.
    CEmbeddedArchiveWriter(const CString& templatePath, const CString& workFolder);

    // Adds the file under its path with its current length; false, nothing added, when it
    // cannot be opened or is too large for the archive.
    bool AddFilePath(const CString& path);
    // Adds the object's bytes from its current position (the caller seeks it to its start
    // and keeps it open until Write returns); false for a null object.
    bool AddFileObject(CFile* file, const CString& name);

    int Write(const CString& destination);

private:
    CString m_templatePath;
    std::vector<CEmbeddedArchiveEntry> m_entries;
};
