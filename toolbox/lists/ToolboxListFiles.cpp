/*
 * Turns the records of the recent list and the tag files into bytes and back, and reads and
 * replaces whole files on disk. The writers run a callback over an in-memory archive, and the
 * readers run one over a copy of the bytes. A reader fills its result as it goes, so whatever was
 * read before a fault is still returned. Field order and widths must match between each writer and
 * its reader, as the records carry no lengths of their own.
 */
#include "toolbox/lists/ToolboxListFiles.h"

#include "base/CReplacingFile.h"
#include "base/Files.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CMemFile.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <functional>

namespace {

// Stands where a record's index would, so no record may be written with index -1.
constexpr int32_t kRecentEndMark = -1;
// Stands where a record's kind byte would, so no kind may use 0.
constexpr BYTE kTagEndMark = 0;
constexpr BYTE kTagComponent = 1;
constexpr BYTE kTagModule = 2;

std::vector<uint8_t> Stored(const std::function<void(CArchive&)>& write)
{
    CMemFile memory(1024);
    {
        CArchive ar(&memory, CArchive::store);
        write(ar);
        // Closing flushes the archive's buffer into the memory file; the length taken below would
        // otherwise miss the last bytes.
        ar.Close();
    }
    const size_t length = size_t(memory.GetLength());
    // Detach passes ownership of the buffer to this function, which copies and then frees it.
    BYTE* bytes = memory.Detach();
    std::vector<uint8_t> result(bytes, bytes + length);
    free(bytes);
    return result;
}

// Runs read over the bytes; a read past the end (or any other fault of the bytes) ends
// the reading where it stands.
void Loaded(const std::vector<uint8_t>& bytes, const std::function<void(CArchive&)>& read)
{
    if (bytes.empty())
        return;
    // The memory file wants a writable buffer, and the caller's bytes are const.
    std::vector<uint8_t> copy = bytes;
    CMemFile memory(copy.data(), UINT(copy.size()));
    try {
        CArchive ar(&memory, CArchive::load);
        read(ar);
    } catch (const CException&) {
    }
}

} // namespace

// Each record is index, kind, then a path or a type id. One component record makes 18 bytes: 2 for
// the version, 12 for three INTs and 4 for the end mark.
std::vector<uint8_t> WriteRecentFile(const std::vector<RecentRecord>& records)
{
    return Stored([&](CArchive& ar) {
        ar << SHORT(kToolboxListFileVersion);
        for (const RecentRecord& record : records) {
            ar << INT(record.index) << INT(record.kind);
            if (record.kind == RecentRecord::kModule)
                ar << record.path;
            else
                ar << INT(record.typeId);
        }
        ar << INT(kRecentEndMark);
    });
}

ListFileContents<RecentRecord> ReadRecentFile(const std::vector<uint8_t>& bytes)
{
    ListFileContents<RecentRecord> contents;
    Loaded(bytes, [&](CArchive& ar) {
        SHORT version = 0;
        ar >> version;
        for (;;) {
            RecentRecord record;
            INT index = 0, kind = 0;
            ar >> index;
            // Tested before the kind is read, because nothing follows the end mark.
            if (index == kRecentEndMark) {
                contents.complete = true;
                return;
            }
            ar >> kind;
            record.index = index;
            record.kind = kind;
            if (kind == RecentRecord::kModule) {
                ar >> record.path;
            } else if (kind == RecentRecord::kComponent) {
                INT typeId = 0;
                ar >> typeId;
                record.typeId = typeId;
            } else {
                // The size of an unknown kind's data cannot be told, so the next record cannot be
                // found; reading stops with complete still false.
                return;
            }
            // Reached only once the whole record is read. A file cut inside its second record
            // gives one record and complete false.
            contents.records.push_back(record);
        }
    });
    return contents;
}

// The kind byte leads each record. One component type makes 6 bytes: 2 for the version, 1 and 2
// for the record, 1 for the end mark.
std::vector<uint8_t> WriteTagFile(const std::vector<TagRecord>& records)
{
    return Stored([&](CArchive& ar) {
        ar << SHORT(kToolboxListFileVersion);
        for (const TagRecord& record : records) {
            if (record.isModule)
                ar << kTagModule << record.path;
            else
                ar << kTagComponent << SHORT(record.typeId);
        }
        ar << kTagEndMark;
    });
}

ListFileContents<TagRecord> ReadTagFile(const std::vector<uint8_t>& bytes)
{
    ListFileContents<TagRecord> contents;
    Loaded(bytes, [&](CArchive& ar) {
        SHORT version = 0;
        ar >> version;
        for (;;) {
            BYTE kind = 0;
            ar >> kind;
            TagRecord record;
            if (kind == kTagEndMark) {
                contents.complete = true;
                return;
            }
            if (kind == kTagModule) {
                ar >> record.path;
            } else if (kind == kTagComponent) {
                SHORT typeId = 0;
                ar >> typeId;
                // A new record defaults to a module, so a component has to clear the flag.
                record.isModule = false;
                record.typeId = typeId;
            } else {
                return;
            }
            contents.records.push_back(record);
        }
    });
    return contents;
}

bool IsTagFileName(const CString& tag)
{
    // FindOneOf gives the position of the first hit or -1, so 0 is a hit too: "/a" gives 0 and
    // "a:b" gives 1, and both are refused.
    return tag != "." && tag != ".." && tag.FindOneOf("/\\:") < 0;
}

bool ReplaceFileBytes(const CString& path, const std::vector<uint8_t>& bytes)
{
    CreateFolderTree(GetPathFolder(path));
    CReplacingFile file;
    // The chain stops at the first failure, so Commit, which replaces the target, runs only after
    // a complete write.
    return file.Open(NativePath(path).c_str()) && file.Write(bytes.data(), bytes.size()) && file.Commit();
}

// An empty file reads as true with no bytes; a file that does not open gives false and leaves
// bytes as it was.
bool ReadFileBytes(const CString& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}
