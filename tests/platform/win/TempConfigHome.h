#pragma once
// Points XDG_CONFIG_HOME at a fresh folder for the life of a test, so that the settings
// store starts empty and nothing touches the user's own settings.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

class TempConfigHome {
public:
    TempConfigHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvane-reg-XXXXXX").string();
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            m_old = old;
        if (!mkdtemp(pattern.data()))
            std::abort(); // never fall back on the user's own settings
        m_folder = pattern;
        setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
    }
    ~TempConfigHome()
    {
        if (m_old)
            setenv("XDG_CONFIG_HOME", m_old->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    TempConfigHome(const TempConfigHome&) = delete;
    TempConfigHome& operator=(const TempConfigHome&) = delete;

    // The folder the store keeps its files in.
    std::filesystem::path Store() const { return std::filesystem::path(m_folder) / "Corvane"; }

private:
    std::string m_folder;
    std::optional<std::string> m_old;
};
