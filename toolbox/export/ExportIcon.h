#pragma once
// The icon of an exported executable. A Linux program carries no resources, so the .ico
// file itself travels in the product's archive as an entry of its own, which the plug-in
// readers pass over and the runtime takes its window's icon from.
//
// Nothing of the file is trusted: its header, image count and directory entries are
// checked against its length before anything is kept, and a file that claims more than
// it holds (or no image at all) adds no entry.
#include "platform/mfc/CFile.h"
#include "platform/mfc/CMemFile.h"
#include "platform/mfc/CString.h"
#include "shell/EmbeddedArchiveFormat.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class CEmbeddedArchiveWriter;

using embedded_archive::kIconEntryName;

// Why these bytes are not a whole icon file (a header of reserved, type and count, count
// directory entries of 16 bytes, each image inside the file), or null when they are.
const char* IconFileFault(const uint8_t* data, size_t size);

// The whole icon file read from its start, checked: the header and directory are read
// and checked first, then the rest. Nothing for a file that is not whole.
std::optional<std::vector<uint8_t>> ReadIcon(CFile& file);
// The same from a path; nothing when the file cannot be opened.
std::optional<std::vector<uint8_t>> ReadIconFile(const CString& path);

// The icon of an export's settings, ready to go into its product.
class ExportIconEntry {
public:
    // Reads and checks the file; an empty path, or a file that is not whole, gives none.
    explicit ExportIconEntry(const CString& iconPath);
    ExportIconEntry(const ExportIconEntry&) = delete;
    ExportIconEntry& operator=(const ExportIconEntry&) = delete;

    bool HasIcon() const { return m_hasIcon; }
    // Adds the entry "icon.ico" to the product being written (this object lives until the
    // writer's Write returns); false, nothing added, without an icon.
    bool AddTo(CEmbeddedArchiveWriter& writer);

private:
    CMemFile m_bytes;
    bool m_hasIcon = false;
};
