#pragma once
// One registry key, named by a root and a sub-key path, with typed reads that fall back
// to defaults and typed writes. No key handle is kept: every operation opens the key,
// does one thing and closes it again, so values written by other processes are seen.
#include "platform/mfc/CString.h"
#include "platform/win/Registry.h"

#include <cstdint>

class CRegistryKey {
public:
    CRegistryKey() = default;
    ~CRegistryKey();
    CRegistryKey(const CRegistryKey&) = default;
    CRegistryKey& operator=(const CRegistryKey&) = default;

    // Only the four predefined roots HKEY_CLASSES_ROOT .. HKEY_USERS are taken; any other
    // value answers false and keeps the old root.
    bool SetRoot(HKEY root);
    HKEY GetRoot() const { return m_root; }

    // Remembers subKey when it can be opened (or, with create, created). An empty text
    // makes later operations act on the root itself.
    bool Open(const CString& subKey, bool create, bool readOnly);
    const CString& GetSubKey() const { return m_subKey; }

    // The registry type of a value, 0 when the key or value is missing.
    DWORD GetValueType(const CString& name);

    // The stored bytes (at most 4, or 8 for a double, zero-extended when shorter) whatever
    // the value's type; the default when the key or value is missing or the value longer.
    int32_t ReadBinaryInt(const CString& name, int32_t defaultValue) const;
    int32_t ReadDword(const CString& name, int32_t defaultValue) const;
    double ReadDouble(const CString& name, double defaultValue) const;
    // REG_SZ or REG_EXPAND_SZ (not expanded) of at most 254 characters; else the default.
    CString ReadString(const CString& name, const CString& defaultValue);

    // Integers and booleans are written as 4-byte REG_BINARY, doubles as 8-byte.
    bool WriteBinaryInt(const CString& name, int32_t value) const;
    bool WriteDouble(const CString& name, double value) const;
    // Refuses texts of 255 characters or more.
    bool WriteString(const CString& name, const CString& text) const;

    // The Windows error code of the last plain Open or GetValueType (0 for success).
    LONG GetLastError() const { return m_lastError; }

private:
    // The stored bytes of a value of at most size bytes, zero-filled; false when it
    // cannot be read.
    bool ReadBytes(const CString& name, void* data, DWORD size) const;
    bool WriteValue(const CString& name, DWORD type, const void* data, DWORD size) const;

    LONG m_lastError = ERROR_SUCCESS;
    HKEY m_root = HKEY_CURRENT_USER;
    CString m_subKey;
};
