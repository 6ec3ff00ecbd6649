#pragma once
// Helpers of the shell tests: a private home with its own XDG folders (so nothing
// touches the user's settings, data or cache), the run mode put back after a test, and
// whole-file reads and writes, and the head of a schematic stream.
#include "platform/mfc/CArchive.h"
#include "base/RunMode.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace shell_test {

using Bytes = std::vector<uint8_t>;

inline Bytes ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// What the export writes after the description record for a schematic without bitmaps:
// the load settings, an empty bitmap pool and the root module's type id. The root's own
// body follows.
inline void WriteFieldsAfterRecord(CArchive& ar)
{
    ar << BYTE(1) << INT(0x10000) << INT(0) << INT(0) << SHORT(1);
}

// A fresh folder that stands for the user's home: HOME and the XDG base folders point
// into it for the life of the object, and the run mode is 0 again afterwards.
class TempHome {
public:
    TempHome()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "corvane-shell-XXXXXX").string();
        m_root = mkdtemp(pattern.data()) ? pattern : std::string();
        Set("HOME", m_root);
        Set("XDG_CONFIG_HOME", (m_root / "config").string());
        Set("XDG_DATA_HOME", (m_root / "data").string());
        Set("XDG_CACHE_HOME", (m_root / "cache").string());
    }
    ~TempHome()
    {
        SetRunMode(0);
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& Root() const { return m_root; }
    // Where the registry keeps its files.
    std::filesystem::path SettingsFolder() const { return m_root / "config" / "Corvane"; }

private:
    void Set(const std::string& name, const std::string& value)
    {
        const char* old = std::getenv(name.c_str());
        m_saved.emplace(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }

    std::filesystem::path m_root;
    std::map<std::string, std::optional<std::string>> m_saved;
};

} // namespace shell_test
