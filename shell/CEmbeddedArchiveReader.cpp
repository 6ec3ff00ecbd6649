#include "shell/CEmbeddedArchiveReader.h"

#include "shell/EmbeddedArchiveFormat.h"

#include <cstring>

namespace {

using namespace embedded_archive;

bool ReadAt(CFile& file, ULONGLONG position, void* buffer, UINT count)
{
    file.Seek(LONGLONG(position), CFile::begin);
    return file.Read(buffer, count) == count;
}

bool ReadInt32At(CFile& file, ULONGLONG position, int32_t& value)
{
    uint8_t bytes[4];
    if (!ReadAt(file, position, bytes, 4))
        return false;
    value = int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                    uint32_t(bytes[3]) << 24);
    return true;
}

enum class EntryKind { Schematic, Library, Other };

EntryKind KindOf(const CString& name)
{
    if (name.Right(4) == kSchematicEnding)
        return EntryKind::Schematic;
    if (name.Right(4) == ".dll" || name.Right(3) == ".so")
        return EntryKind::Library;
    return EntryKind::Other;
}

} // namespace

CEmbeddedArchiveReader::CEmbeddedArchiveReader(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
        m_fault = "the file cannot be read";
        return;
    }
    try {
        Read(file);
    } catch (const CException&) {
        // A file that fails while it is read holds nothing usable; what was read stays.
        m_fault = "the file cannot be read";
    }
    file.Abort();
}

void CEmbeddedArchiveReader::Read(CFile& file)
{
    const ULONGLONG length = file.GetLength();
    char magic[4];
    if (length < ULONGLONG(kTrailerSize) || !ReadAt(file, length - 4, magic, 4) ||
        std::memcmp(magic, kMagic, 4) != 0) {
        m_fault = "the file carries no archive";
        return;
    }
    std::vector<Record> records;
    if (!ReadDirectory(file, length, records)) {
        m_damaged = true;
        m_fault = "the archive's directory is damaged";
        return;
    }
    for (const Record& record : records)
        ReadEntry(file, length, record);
}

bool CEmbeddedArchiveReader::ReadDirectory(CFile& file, ULONGLONG length,
                                           std::vector<Record>& records)
{
    int32_t count = 0;
    if (!ReadInt32At(file, length - 8, count))
        return false;
    // Every record takes at least its fixed fields.
    if (count < 0 || ULONGLONG(count) > (length - kTrailerSize) / kRecordFixedSize)
        return false;
    records.reserve(size_t(count));
    ULONGLONG back = kTrailerSize; // bytes from the end already consumed
    for (int32_t i = 0; i < count; ++i) {
        if (length - back < ULONGLONG(kRecordFixedSize))
            return false;
        int32_t nameLength = 0;
        if (!ReadInt32At(file, length - back - 4, nameLength) || nameLength < 0 ||
            ULONGLONG(nameLength) > length - back - kRecordFixedSize)
            return false;
        const ULONGLONG nameAt = length - back - 4 - ULONGLONG(nameLength);
        std::vector<char> name(size_t(nameLength) + 1, '\0');
        Record record{};
        if (!ReadAt(file, nameAt, name.data(), UINT(nameLength)) ||
            !ReadInt32At(file, nameAt - 4, record.size) ||
            !ReadInt32At(file, nameAt - 8, record.offset))
            return false;
        record.name = name.data(); // the name ends at its first zero byte
        records.push_back(std::move(record));
        back += ULONGLONG(nameLength) + kRecordFixedSize;
    }
    CheckLayout(records, length, length - back);
    return true;
}

void CEmbeddedArchiveReader::CheckLayout(const std::vector<Record>& records, ULONGLONG length,
                                         ULONGLONG directoryStart)
{
    constexpr const char* kMisplaced = "the archive's entries are not where its directory says";
    if (records.empty())
        return;
    // The records were collected last written first: walk them in the order written.
    ULONGLONG end = 0;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (it->offset < 0 || it->size < 0 ||
            ULONGLONG(it->offset) + ULONGLONG(it->size) > length) {
            m_fault = "an archive entry lies outside the file";
            return;
        }
        if (it != records.rbegin() && ULONGLONG(it->offset) != end) {
            m_fault = kMisplaced;
            return;
        }
        end = ULONGLONG(it->offset) + ULONGLONG(it->size);
    }
    if (end != directoryStart)
        m_fault = kMisplaced;
}

void CEmbeddedArchiveReader::ReadEntry(CFile& file, ULONGLONG length, const Record& record)
{
    const EntryKind kind = KindOf(record.name);
    if (record.offset < 0 || record.size < 0 ||
        ULONGLONG(record.offset) + ULONGLONG(record.size) > length)
        return;
    if (kind == EntryKind::Schematic && record.size == 0)
        return;
    std::vector<uint8_t> payload(size_t(record.size));
    if (!ReadAt(file, ULONGLONG(record.offset), payload.data(), UINT(payload.size())))
        return;
    if (kind == EntryKind::Other) {
        InverseTransformPayload(payload.data(), payload.size(), 0);
        m_otherEntries[record.name] = std::move(payload);
        return;
    }
    if (kind == EntryKind::Schematic) {
        InverseTransformPayload(payload.data(), payload.size(), 0);
        auto memory = std::make_unique<CMemFile>(1024);
        memory->Write(payload.data(), UINT(payload.size()));
        memory->SeekToBegin();
        m_memoryFiles.push_back(std::move(memory));
        return;
    }
    MemoryDllPtr module(LoadDllFromMemory(payload.data(), payload.size()));
    m_libraries.byName[record.name] = module.get();
    if (module)
        m_libraries.loaded.push_back(std::move(module));
}
