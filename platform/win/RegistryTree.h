#pragma once
// The keys and values of one registry root, in memory and in the text form of its
// settings file. Key paths use '\' between names; names of keys and values compare
// without regard to ASCII case, as registry names do, and keep the case they were
// created with.
#include "platform/win/WinTypes.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

struct RegistryValue {
    std::string name;
    DWORD type = 0;
    std::vector<BYTE> data;
};

class RegistryTree {
public:
    // The path with empty names dropped ("a\\b\" is "a\b"); "" is the root key.
    static std::string NormalizePath(std::string_view path);
    // sub below base, normalized.
    static std::string JoinPath(std::string_view base, std::string_view sub);

    bool HasKey(std::string_view path) const;
    // Creates the key and any missing parent; true when something was created.
    bool CreateKey(std::string_view path);
    bool HasSubkeys(std::string_view path) const;
    // Removes a key that has no subkeys (never the root); true when it was removed.
    bool DeleteKey(std::string_view path);
    // The names of the key's direct subkeys, in case-insensitive order.
    std::vector<std::string> SubkeyNames(std::string_view path) const;

    const RegistryValue* FindValue(std::string_view path, std::string_view name) const;
    // Sets a value of an existing key; true when the stored value changed.
    bool SetValue(std::string_view path, std::string_view name, DWORD type,
                  std::vector<BYTE> data);
    bool DeleteValue(std::string_view path, std::string_view name);

    // One line per key and per value; every line names its key in full, so a damaged
    // line costs only itself.
    std::string ToText() const;
    // Lines that do not parse are skipped; everything readable is kept.
    static RegistryTree FromText(std::string_view text);

private:
    struct Key {
        std::string path; // as created
        std::vector<RegistryValue> values;
    };
    const Key* Find(std::string_view path) const;
    Key* Find(std::string_view path);

    std::map<std::string, Key> m_keys{{"", Key{}}}; // by lower-cased path; "" is the root
};
