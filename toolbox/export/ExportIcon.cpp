#include "toolbox/export/ExportIcon.h"

#include "platform/mfc/CException.h"
#include "shell/CEmbeddedArchiveWriter.h"

#include <array>
#include <limits>

namespace {

constexpr size_t kHeaderSize = 6;
constexpr size_t kEntrySize = 16;
constexpr size_t kSizeField = 8;   // image size, within a directory entry
constexpr size_t kOffsetField = 12; // image offset from the start of the file

uint32_t Le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }

// The header's checks on the file's length alone; the image count, or null with the fault.
const char* HeaderFault(const uint8_t* header, uint64_t length, size_t& count)
{
    if (length < kHeaderSize)
        return "shorter than its header";
    count = Le16(header + 4);
    if (count == 0)
        return "no image";
    if (length < kHeaderSize + count * kEntrySize)
        return "shorter than its directory";
    return nullptr;
}

const char* DirectoryFault(const uint8_t* directory, size_t count, uint64_t length)
{
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* entry = directory + i * kEntrySize;
        const uint64_t size = Le32(entry + kSizeField), offset = Le32(entry + kOffsetField);
        if (size == 0)
            return "an image without bytes";
        if (offset + size > length)
            return "an image beyond its end";
    }
    return nullptr;
}

// Reads exactly count bytes; false at a short read or an error.
bool ReadExactly(CFile& file, uint8_t* into, size_t count)
{
    try {
        return count == 0 || file.Read(into, UINT(count)) == count;
    } catch (const CException&) {
        return false;
    }
}

} // namespace

const char* IconFileFault(const uint8_t* data, size_t size)
{
    size_t count = 0;
    if (const char* fault = HeaderFault(data, size, count))
        return fault;
    return DirectoryFault(data + kHeaderSize, count, size);
}

std::optional<std::vector<uint8_t>> ReadIcon(CFile& file)
{
    ULONGLONG length = 0;
    try {
        length = file.GetLength();
        file.SeekToBegin();
    } catch (const CException&) {
        return std::nullopt;
    }
    // An archive entry's size is a 32-bit count.
    if (length > ULONGLONG(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    std::array<uint8_t, kHeaderSize> header{};
    size_t count = 0;
    if (!ReadExactly(file, header.data(), std::min<size_t>(kHeaderSize, size_t(length))) ||
        HeaderFault(header.data(), length, count))
        return std::nullopt;
    // The directory fits the file, so its bytes may be kept; the images after it only once
    // every entry has been found inside the file.
    std::vector<uint8_t> bytes(header.begin(), header.end());
    bytes.resize(kHeaderSize + count * kEntrySize);
    if (!ReadExactly(file, bytes.data() + kHeaderSize, count * kEntrySize) ||
        DirectoryFault(bytes.data() + kHeaderSize, count, length))
        return std::nullopt;
    const size_t directoryEnd = bytes.size();
    bytes.resize(size_t(length));
    if (!ReadExactly(file, bytes.data() + directoryEnd, bytes.size() - directoryEnd))
        return std::nullopt;
    return bytes;
}

std::optional<std::vector<uint8_t>> ReadIconFile(const CString& path)
{
    CFile file;
    if (path.IsEmpty() || !file.Open(path, CFile::modeRead | CFile::shareExclusive | CFile::typeBinary))
        return std::nullopt;
    return ReadIcon(file);
}

ExportIconEntry::ExportIconEntry(const CString& iconPath)
{
    const std::optional<std::vector<uint8_t>> bytes = ReadIconFile(iconPath);
    if (!bytes)
        return;
    m_bytes.Write(bytes->data(), UINT(bytes->size()));
    m_bytes.SeekToBegin();
    m_hasIcon = true;
}

bool ExportIconEntry::AddTo(CEmbeddedArchiveWriter& writer)
{
    if (!m_hasIcon)
        return false;
    m_bytes.SeekToBegin();
    return writer.AddFileObject(&m_bytes, kIconEntryName);
}
