#pragma once
// The registry functions the system calls, over a settings store of our own (see
// RegistryFile.h). Key handles are our own numbered objects: a handle names a root, a
// key path and its access rights, and is checked on every call (a stale or foreign
// handle answers ERROR_INVALID_HANDLE; one whose key was deleted, ERROR_KEY_DELETED).
// Each call re-reads the store, so values written by other processes are seen at once.
#include "platform/win/WinError.h"
#include "platform/win/WinTypes.h"

#include <cstdint>

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LSTATUS = LONG;
using LPDWORD = DWORD*;
using LPBYTE = BYTE*;
struct SECURITY_ATTRIBUTES;
struct FILETIME;

// The predefined roots, with their handle values.
#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(uintptr_t(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(uintptr_t(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(uintptr_t(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(uintptr_t(0x80000003u)))
#define HKEY_CURRENT_CONFIG (reinterpret_cast<HKEY>(uintptr_t(0x80000005u)))

// Value types. Data is kept exactly as written, whatever the type.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;
inline constexpr DWORD REG_QWORD = 11;

// Access rights; a handle only does what it was opened for.
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Opens or creates subKey (and its missing parents) below key. cls, options and
// security are accepted and ignored; disposition may be null.
LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR cls, DWORD options,
                        REGSAM access, const SECURITY_ATTRIBUTES* security, PHKEY result,
                        LPDWORD disposition);
LSTATUS RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result);
// ERROR_FILE_NOT_FOUND when the key does not exist. A null or empty subKey opens a new
// handle to key itself.
LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LSTATUS RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result);
LSTATUS RegCloseKey(HKEY key);
// Changes reach the store before each call returns, so there is nothing left to flush.
LSTATUS RegFlushKey(HKEY key);

// A null or empty name is the key's default value. With data null, *size receives the
// size; with a buffer smaller than the value, ERROR_MORE_DATA and *size the size needed.
LSTATUS RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD size);
LSTATUS RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                       DWORD size);
LSTATUS RegDeleteValueA(HKEY key, LPCSTR name);
// Deletes a key without subkeys (ERROR_ACCESS_DENIED for one that has some, or a root).
LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey);

// The index-th direct subkey in case-insensitive name order; ERROR_NO_MORE_ITEMS past
// the last. *nameSize is the buffer size in characters on entry and the name's length
// on success; ERROR_MORE_DATA when the name and its terminator do not fit. Keys have no
// class here (an empty class is answered) and no write time (lastWrite is left alone).
LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved,
                      LPSTR cls, LPDWORD clsSize, FILETIME* lastWrite);
LSTATUS RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD nameSize);
