#include "base/CRegistryKey.h"

#include <cstring>

namespace {

constexpr DWORD kStringBufferSize = 255;

// Closes the key when the scope ends, whatever path it ends on.
class ScopedKey {
public:
    ScopedKey() = default;
    ~ScopedKey()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    ScopedKey(const ScopedKey&) = delete;
    ScopedKey& operator=(const ScopedKey&) = delete;

    PHKEY Out() { return &m_key; }
    HKEY Get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

bool IsPredefinedRoot(HKEY root)
{
    const auto value = reinterpret_cast<uintptr_t>(root);
    return value >= 0x80000000u && value <= 0x80000003u;
}

} // namespace

CRegistryKey::~CRegistryKey()
{
    m_subKey.Empty();
    m_root = HKEY_CURRENT_USER;
}

bool CRegistryKey::SetRoot(HKEY root)
{
    if (!IsPredefinedRoot(root))
        return false;
    m_root = root;
    return true;
}

bool CRegistryKey::Open(const CString& subKey, bool create, bool readOnly)
{
    if (subKey.IsEmpty()) {
        m_subKey.Empty();
        return true;
    }
    ScopedKey key;
    if (create) {
        if (RegCreateKeyExA(m_root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, key.Out(), nullptr) != ERROR_SUCCESS)
            return false;
    } else {
        m_lastError = RegOpenKeyExA(m_root, subKey, 0, readOnly ? KEY_QUERY_VALUE : KEY_ALL_ACCESS,
                                    key.Out());
        if (m_lastError != ERROR_SUCCESS)
            return false;
    }
    m_subKey = subKey;
    return true;
}

DWORD CRegistryKey::GetValueType(const CString& name)
{
    ScopedKey key;
    m_lastError = RegOpenKeyExA(m_root, m_subKey, 0, KEY_QUERY_VALUE, key.Out());
    if (m_lastError != ERROR_SUCCESS)
        return 0;
    DWORD type = 0;
    m_lastError = RegQueryValueExA(key.Get(), name, nullptr, &type, nullptr, nullptr);
    return m_lastError == ERROR_SUCCESS ? type : 0;
}

bool CRegistryKey::ReadBytes(const CString& name, void* data, DWORD size) const
{
    ScopedKey key;
    if (RegOpenKeyExA(m_root, m_subKey, 0, KEY_READ, key.Out()) != ERROR_SUCCESS)
        return false;
    std::memset(data, 0, size);
    DWORD length = size;
    return RegQueryValueExA(key.Get(), name, nullptr, nullptr, static_cast<LPBYTE>(data),
                            &length) == ERROR_SUCCESS;
}

int32_t CRegistryKey::ReadBinaryInt(const CString& name, int32_t defaultValue) const
{
    uint8_t bytes[4];
    if (!ReadBytes(name, bytes, sizeof bytes))
        return defaultValue;
    return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                   uint32_t(bytes[3]) << 24);
}

int32_t CRegistryKey::ReadDword(const CString& name, int32_t defaultValue) const
{
    return ReadBinaryInt(name, defaultValue);
}

double CRegistryKey::ReadDouble(const CString& name, double defaultValue) const
{
    double value = 0;
    return ReadBytes(name, &value, sizeof value) ? value : defaultValue;
}

CString CRegistryKey::ReadString(const CString& name, const CString& defaultValue)
{
    const DWORD type = GetValueType(name);
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return defaultValue;
    ScopedKey key;
    m_lastError = RegOpenKeyExA(m_root, m_subKey, 0, KEY_READ, key.Out());
    if (m_lastError != ERROR_SUCCESS)
        return defaultValue;
    char buffer[kStringBufferSize + 1] = {};
    DWORD length = kStringBufferSize;
    if (RegQueryValueExA(key.Get(), name, nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer),
                         &length) != ERROR_SUCCESS)
        return defaultValue;
    // Stored with its terminating zero, or without one when written by hand.
    return CString(buffer);
}

bool CRegistryKey::WriteValue(const CString& name, DWORD type, const void* data,
                              DWORD size) const
{
    ScopedKey key;
    if (RegOpenKeyExA(m_root, m_subKey, 0, KEY_WRITE, key.Out()) != ERROR_SUCCESS)
        return false;
    return RegSetValueExA(key.Get(), name, 0, type, static_cast<const BYTE*>(data), size) ==
           ERROR_SUCCESS;
}

bool CRegistryKey::WriteBinaryInt(const CString& name, int32_t value) const
{
    const auto v = uint32_t(value);
    const uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return WriteValue(name, REG_BINARY, bytes, sizeof bytes);
}

bool CRegistryKey::WriteDouble(const CString& name, double value) const
{
    return WriteValue(name, REG_BINARY, &value, sizeof value);
}

bool CRegistryKey::WriteString(const CString& name, const CString& text) const
{
    if (text.GetLength() >= int(kStringBufferSize))
        return false;
    return WriteValue(name, REG_SZ, text.GetString(), DWORD(text.GetLength() + 1));
}
