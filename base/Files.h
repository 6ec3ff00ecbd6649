#pragma once
// File and folder operations used everywhere: existence tests, folder creation and
// copying, whole-file reads, the zip test, free disk space and path splitting. Paths are
// joined with '/'; '/' and '\' both separate when a path is split. Where the system
// denies write sharing, an advisory shared flock stands for it: a writer that holds an
// exclusive flock keeps readers out.
#include "platform/mfc/CFile.h"
#include "platform/mfc/CString.h"

#include <cstdint>
#include <string>
#include <vector>

// The characters no file name may hold.
inline constexpr const char* kForbiddenFileNameCharacters = "\\/:*?\"<>|";

// The path as the file system takes it: stored paths may use '\' as separator.
std::string NativePath(const CString& path);

bool FolderExists(const CString& path);
// An existing file that is not a folder.
bool FileExists(const CString& path);
// True when nobody holds the file locked for writing. Throws std::runtime_error
// ("Assumed existing file, actually doesn't exist") for a missing file or a folder.
bool IsFileNotLocked(const CString& path);

// Creates the folder and every missing parent; true only when it already existed.
bool CreateFolderTree(const CString& path);
// Copies the files and, recursively, the subfolders of source into the existing target;
// a file already in the target is replaced only with overwrite. Errors of single files
// are ignored.
void CopyFolderContents(const CString& source, const CString& target, bool overwrite);
// Appends every folder below folder, depth first, with its level (1 for a direct
// subfolder); a folder reached again through a link is listed once. depth is the
// caller's counter, 0 on entry; it ends at -1.
void CollectSubfolders(const CString& folder, std::vector<CString>& paths,
                       std::vector<int>& depths, int& depth);

// The file (or open file, read from position 0 and left there) begins with "PK".
bool IsZipFile(const CString& path);
bool IsZipStream(CFile* file);

// Reads at most count bytes from the start of the file in one read; count becomes the
// number read, or 0xFFFFFFFF when buffer is null, count is 0 or the file cannot be read.
void ReadFileToBuffer(const CString& path, void* buffer, uint32_t& count);
// The longest file ReadTextFile takes: what a CString can hold.
inline constexpr uint64_t kMaxTextFileBytes = 2147483647;
// Appends the file's text (each 100-byte chunk up to its first zero byte); false, text
// untouched, when the file cannot be opened or is longer than kMaxTextFileBytes.
bool ReadTextFile(const CString& path, CString& text);

// Free bytes of the volume holding path: kilobytes (capped at 2147483647), megabytes from
// them, and gigabytes as a float. False, outputs untouched, when the volume is unknown.
bool GetFreeDiskSpace(const CString& path, int32_t& kilobytes, int32_t& megabytes,
                      float& gigabytes);

// The text before the last separator (empty without one).
CString GetPathFolder(const CString& path);
// The text after the last separator (the whole path without one).
CString GetPathFileName(const CString& path);
// Cuts path before its last '.', wherever it stands, and answers the removed part with
// the dot; empty, path untouched, when there is no dot.
CString CutFileExtension(CString& path);
