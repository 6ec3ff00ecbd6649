/*
 * Gives a test a directory of its own, which disappears with its contents when the object is
 * destroyed. Write takes a bare name and returns the full path, which is the form Read expects.
 */
#pragma once
// A temporary folder for the audio file tests, and files written into it.
#include "platform/mfc/CString.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class TempAudioFolder {
public:
    TempAudioFolder()
    {
        // mkdtemp overwrites the X characters in place, so it needs a writable string.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "corvane-audio-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~TempAudioFolder()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would delete the folder while the other object still used it.
    TempAudioFolder(const TempAudioFolder&) = delete;
    TempAudioFolder& operator=(const TempAudioFolder&) = delete;

    std::string Path(const std::string& name) const { return m_path + "/" + name; }
    const std::string& Root() const { return m_path; }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        const std::string path = Path(name);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

    static std::vector<uint8_t> Read(const std::string& path)
    {
        // A file that cannot be opened reads as empty.
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    // Names in the folder (leftover temporary files show here).
    std::vector<std::string> Names() const
    {
        // Directory order is unspecified; sort before comparing several names.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    std::string m_path;
};
