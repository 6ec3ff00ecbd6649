#include "platform/win/Registry.h"

#include "platform/win/RegistryFile.h"
#include "platform/win/RegistryTree.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

struct RootInfo {
    uintptr_t handle;
    const char* name; // also the name of its settings file
};

constexpr RootInfo kRoots[] = {
    {0x80000000u, "HKEY_CLASSES_ROOT"},  {0x80000001u, "HKEY_CURRENT_USER"},
    {0x80000002u, "HKEY_LOCAL_MACHINE"}, {0x80000003u, "HKEY_USERS"},
    {0x80000005u, "HKEY_CURRENT_CONFIG"},
};

struct OpenKey {
    const RootInfo* root = nullptr;
    std::string path;
    REGSAM access = 0;

    RegistryFile File() const { return RegistryFile(root->name); }
    bool Allows(REGSAM right) const { return (access & right) == right; }
};

const RootInfo* FindRoot(uintptr_t handle)
{
    for (const RootInfo& root : kRoots)
        if (root.handle == handle)
            return &root;
    return nullptr;
}

// The handles the process holds. Numbered from a counter rather than pointers, so that a
// closed or made-up handle is recognised instead of dereferenced.
class KeyTable {
public:
    static KeyTable& Get()
    {
        static KeyTable* table = new KeyTable; // never destroyed: usable until exit
        return *table;
    }

    HKEY Add(OpenKey key)
    {
        std::lock_guard lock(m_mutex);
        do
            m_next += 4;
        while (m_next == 0 || FindRoot(m_next) || m_keys.count(m_next));
        m_keys.emplace(m_next, std::move(key));
        return reinterpret_cast<HKEY>(m_next);
    }

    bool Remove(HKEY key)
    {
        std::lock_guard lock(m_mutex);
        return m_keys.erase(reinterpret_cast<uintptr_t>(key)) > 0;
    }

    std::optional<OpenKey> Find(HKEY key) const
    {
        const auto id = reinterpret_cast<uintptr_t>(key);
        if (const RootInfo* root = FindRoot(id))
            return OpenKey{root, {}, KEY_ALL_ACCESS};
        std::lock_guard lock(m_mutex);
        const auto it = m_keys.find(id);
        if (it == m_keys.end())
            return std::nullopt;
        return it->second;
    }

private:
    mutable std::mutex m_mutex;
    std::unordered_map<uintptr_t, OpenKey> m_keys;
    uintptr_t m_next = 0x1000;
};

std::string_view Text(LPCSTR text) { return text ? std::string_view(text) : std::string_view(); }

// A root always exists; any other key may have been deleted since it was opened.
LONG CheckKeyExists(const RegistryTree& tree, const OpenKey& key)
{
    return tree.HasKey(key.path) ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

} // namespace

LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access,
                        const SECURITY_ATTRIBUTES*, PHKEY result, LPDWORD disposition)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    const std::optional<OpenKey> base = KeyTable::Get().Find(key);
    if (!base)
        return ERROR_INVALID_HANDLE;
    OpenKey opened{base->root, RegistryTree::JoinPath(base->path, Text(subKey)), access};
    if (opened.path != base->path && !base->Allows(KEY_CREATE_SUB_KEY))
        return ERROR_ACCESS_DENIED;

    bool created = false;
    const LONG status = base->File().Update([&](RegistryTree& tree, bool& changed) {
        if (const LONG exists = CheckKeyExists(tree, *base); exists != ERROR_SUCCESS)
            return exists;
        created = changed = tree.CreateKey(opened.path);
        return LONG(ERROR_SUCCESS);
    });
    if (status != ERROR_SUCCESS)
        return status;
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = KeyTable::Get().Add(std::move(opened));
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result)
{
    return RegCreateKeyExA(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                           nullptr, result, nullptr);
}

LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    const std::optional<OpenKey> base = KeyTable::Get().Find(key);
    if (!base)
        return ERROR_INVALID_HANDLE;
    OpenKey opened{base->root, RegistryTree::JoinPath(base->path, Text(subKey)), access};
    if (!base->File().Read().HasKey(opened.path))
        return ERROR_FILE_NOT_FOUND;
    *result = KeyTable::Get().Add(std::move(opened));
    return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result)
{
    return RegOpenKeyExA(key, subKey, 0, KEY_ALL_ACCESS, result);
}

LSTATUS RegCloseKey(HKEY key)
{
    if (FindRoot(reinterpret_cast<uintptr_t>(key)))
        return ERROR_SUCCESS;
    return KeyTable::Get().Remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegFlushKey(HKEY key)
{
    return KeyTable::Get().Find(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size)
{
    const std::optional<OpenKey> open = KeyTable::Get().Find(key);
    if (!open)
        return ERROR_INVALID_HANDLE;
    if (!open->Allows(KEY_QUERY_VALUE))
        return ERROR_ACCESS_DENIED;
    if (data && !size)
        return ERROR_INVALID_PARAMETER;

    const RegistryTree tree = open->File().Read();
    if (const LONG exists = CheckKeyExists(tree, *open); exists != ERROR_SUCCESS)
        return exists;
    const RegistryValue* value = tree.FindValue(open->path, Text(name));
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    if (type)
        *type = value->type;
    if (!size)
        return ERROR_SUCCESS;
    const auto needed = DWORD(value->data.size());
    const bool fits = *size >= needed;
    *size = needed;
    if (!data)
        return ERROR_SUCCESS;
    if (!fits)
        return ERROR_MORE_DATA;
    std::copy(value->data.begin(), value->data.end(), data);
    return ERROR_SUCCESS;
}

LSTATUS RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    const std::optional<OpenKey> open = KeyTable::Get().Find(key);
    if (!open)
        return ERROR_INVALID_HANDLE;
    if (!open->Allows(KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    if (!data && size > 0)
        return ERROR_INVALID_PARAMETER;

    std::vector<BYTE> bytes(data, data + (data ? size : 0));
    return open->File().Update([&](RegistryTree& tree, bool& changed) {
        if (const LONG exists = CheckKeyExists(tree, *open); exists != ERROR_SUCCESS)
            return exists;
        changed = tree.SetValue(open->path, Text(name), type, std::move(bytes));
        return LONG(ERROR_SUCCESS);
    });
}

LSTATUS RegDeleteValueA(HKEY key, LPCSTR name)
{
    const std::optional<OpenKey> open = KeyTable::Get().Find(key);
    if (!open)
        return ERROR_INVALID_HANDLE;
    if (!open->Allows(KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;

    return open->File().Update([&](RegistryTree& tree, bool& changed) {
        if (const LONG exists = CheckKeyExists(tree, *open); exists != ERROR_SUCCESS)
            return exists;
        changed = tree.DeleteValue(open->path, Text(name));
        return LONG(changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    });
}

LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey)
{
    const std::optional<OpenKey> base = KeyTable::Get().Find(key);
    if (!base)
        return ERROR_INVALID_HANDLE;
    if (!subKey)
        return ERROR_INVALID_PARAMETER;
    const std::string path = RegistryTree::JoinPath(base->path, subKey);
    if (path.empty())
        return ERROR_ACCESS_DENIED; // a root cannot be deleted

    return base->File().Update([&](RegistryTree& tree, bool& changed) {
        if (!tree.HasKey(path))
            return LONG(ERROR_FILE_NOT_FOUND);
        changed = tree.DeleteKey(path);
        return LONG(changed ? ERROR_SUCCESS : ERROR_ACCESS_DENIED);
    });
}

LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD, LPSTR cls,
                      LPDWORD clsSize, FILETIME*)
{
    const std::optional<OpenKey> open = KeyTable::Get().Find(key);
    if (!open)
        return ERROR_INVALID_HANDLE;
    if (!open->Allows(KEY_ENUMERATE_SUB_KEYS))
        return ERROR_ACCESS_DENIED;
    if (!name || !nameSize)
        return ERROR_INVALID_PARAMETER;

    const RegistryTree tree = open->File().Read();
    if (const LONG exists = CheckKeyExists(tree, *open); exists != ERROR_SUCCESS)
        return exists;
    const std::vector<std::string> names = tree.SubkeyNames(open->path);
    if (index >= names.size())
        return ERROR_NO_MORE_ITEMS;
    const std::string& found = names[index];
    if (found.size() >= *nameSize)
        return ERROR_MORE_DATA;
    std::memcpy(name, found.c_str(), found.size() + 1);
    *nameSize = DWORD(found.size());
    if (cls && clsSize && *clsSize > 0)
        cls[0] = '\0';
    if (clsSize)
        *clsSize = 0;
    return ERROR_SUCCESS;
}

LSTATUS RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD nameSize)
{
    return RegEnumKeyExA(key, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
}
