#pragma once
// Runs of the editor program and of the example export in the tests: each with a home and
// XDG folders of its own under the test's scratch folder, what it prints kept.
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace editor_test {

namespace fs = std::filesystem;

inline std::string Quoted(const std::string& word)
{
    std::string out = "'";
    for (const char c : word)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// An environment variable set for one scope, put back after it.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* before = std::getenv(name))
            m_before = before;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (m_before)
            setenv(m_name.c_str(), m_before->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_before;
};

struct Outcome {
    int exit = -1;
    std::string err;
};

// Runs program with the words, a fresh home under folder, and what it prints in err.
inline Outcome RunIn(const ScratchFolder& folder, const std::string& program, const std::vector<std::string>& words)
{
    const std::string home = folder / "home";
    fs::create_directories(home);
    std::string command = "HOME=" + Quoted(home) + " XDG_CONFIG_HOME=" + Quoted(home + "/config") +
                          " XDG_DATA_HOME=" + Quoted(home + "/data") + " XDG_CACHE_HOME=" + Quoted(home + "/cache") +
                          " LSAN_OPTIONS=suppressions=" + Quoted(CORVANE_LSAN_SUPPRESSIONS) + " " + Quoted(program);
    for (const std::string& w : words)
        command += " " + Quoted(w);
    command += " >" + Quoted(folder / "out.txt") + " 2>" + Quoted(folder / "err.txt");
    const int status = std::system(command.c_str());
    Outcome outcome;
    outcome.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.err = ReadText(folder / "err.txt");
    return outcome;
}

// The example synth exported once for the whole program: the bundle, then the VST 2 library.
struct Products {
    ScratchFolder folder{"corvane-editor-products"};
    std::string vst3, vst2;
    Products()
    {
        EXPECT_EQ(RunIn(folder, CORVANE_EXPORT_EXAMPLES, {folder.Path().string()}).exit, 0);
        std::istringstream lines(ReadText(folder / "out.txt"));
        std::getline(lines, vst3);
        std::getline(lines, vst2);
    }
};

inline const Products& ExampleProducts()
{
    static Products products;
    return products;
}

} // namespace editor_test
