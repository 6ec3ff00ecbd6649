#pragma once
// The two small files of the toolbox, as bytes: recent.dat (the recent items, newest
// first) and a tag file (the module entries and component types carrying one tag). Both
// begin with the version 157 and are read record by record: the records before the first
// one that does not read count, and Complete says whether the end mark was reached.
#include "platform/mfc/CString.h"

#include <cstdint>
#include <vector>

struct RecentRecord {
    static constexpr int32_t kModule = 0;
    static constexpr int32_t kComponent = 1;

    int32_t index = 0; // the item's place in the toolbox's list when written
    int32_t kind = kModule;
    CString path;      // kModule
    int32_t typeId = 0; // kComponent
};

struct TagRecord {
    bool isModule = true;
    CString path;      // a module entry's file
    int16_t typeId = 0; // a component type
};

template <class Record> struct ListFileContents {
    std::vector<Record> records;
    bool complete = false;
};

inline constexpr int16_t kToolboxListFileVersion = 157;

std::vector<uint8_t> WriteRecentFile(const std::vector<RecentRecord>& records);
ListFileContents<RecentRecord> ReadRecentFile(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> WriteTagFile(const std::vector<TagRecord>& records);
ListFileContents<TagRecord> ReadTagFile(const std::vector<uint8_t>& bytes);

// A tag names a file in the tag folder only when the name cannot leave it: no slash,
// backslash or colon, not "." or "..".
bool IsTagFileName(const CString& tag);

// Whole-file helpers: the write goes through a temporary file renamed over the target
// (its folder made when missing); false leaves the old file as it was.
bool ReplaceFileBytes(const CString& path, const std::vector<uint8_t>& bytes);
bool ReadFileBytes(const CString& path, std::vector<uint8_t>& bytes);
