#pragma once
// Windows result codes, as the registry, loader and last-error paths answer them. Plain
// int constants so that both LONG results and DWORD last-error values compare cleanly.

inline constexpr int ERROR_SUCCESS = 0;
inline constexpr int ERROR_FILE_NOT_FOUND = 2;
inline constexpr int ERROR_ACCESS_DENIED = 5;
inline constexpr int ERROR_INVALID_HANDLE = 6;
inline constexpr int ERROR_OUTOFMEMORY = 14;
inline constexpr int ERROR_INVALID_PARAMETER = 87;
inline constexpr int ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr int ERROR_MOD_NOT_FOUND = 126;
inline constexpr int ERROR_PROC_NOT_FOUND = 127;
inline constexpr int ERROR_BAD_EXE_FORMAT = 193;
inline constexpr int ERROR_MORE_DATA = 234;
inline constexpr int ERROR_NO_MORE_ITEMS = 259;
inline constexpr int ERROR_CANTREAD = 1012;
inline constexpr int ERROR_CANTWRITE = 1013;
inline constexpr int ERROR_KEY_DELETED = 1018;
inline constexpr int ERROR_DLL_INIT_FAILED = 1114;
