/*
 * Checks how library names turn into paths and which file is then loaded, using a probe library
 * whose exported function returns a number that differs between copies. The fixture makes a
 * temporary folder holding a library under a name of its own. The tests then make that folder, or
 * one with a same-named copy of the probe, the working directory, to show that it takes no part in
 * the search.
 */
#include "platform/win/Library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* kProbe = "libcorvane_probe.so";

// Changes the working directory for one scope.
class WorkingDirectory {
public:
    // The working directory belongs to the whole process, so the old one is read before the
    // change, and the destructor puts it back even when an ASSERT leaves the test early.
    explicit WorkingDirectory(const fs::path& folder) : m_old(fs::current_path())
    {
        fs::current_path(folder);
    }
    ~WorkingDirectory() { fs::current_path(m_old); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    fs::path m_old;
};

// Answers -1 for a missing symbol, which cannot be mistaken for the markers 1 and 2 that the tests
// expect.
int MarkerOf(HMODULE module)
{
    auto marker = reinterpret_cast<int (*)()>(GetProcAddress(module, "corvane_probe_marker"));
    return marker ? marker() : -1;
}

class Library : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_moduleFolder = fs::canonical(CORVANE_TEST_BINARY_DIR);
        // mkdtemp replaces the X's in place, so it needs a writable string, and pattern holds the
        // real folder name only afterwards.
        std::string pattern = (fs::temp_directory_path() / "corvane-lib-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_elsewhere = pattern;
        // A loadable library that exists only outside the module folder.
        fs::copy_file(m_moduleFolder / kProbe, m_elsewhere / "libonly_elsewhere.so");
    }
    void TearDown() override { fs::remove_all(m_elsewhere); }

    fs::path m_moduleFolder;
    fs::path m_elsewhere;
};

TEST_F(Library, NamesResolveAgainstTheModuleFolderNeverTheWorkingDirectory)
{
    const std::string folder = m_moduleFolder.string();
    struct Case {
        std::string name;
        std::string resolved;
    };
    // A bare name gets the module folder only if the file is there; otherwise it is left as it is.
    // A relative name with a separator gets the folder in front whether or not the file exists,
    // and backslashes become slashes, so even a drive path ends up below the module folder.
    const Case cases[] = {
        {folder + "/" + kProbe, folder + "/" + kProbe},
        {kProbe, folder + "/" + kProbe},               // present beside the program
        {"libm.so.6", "libm.so.6"},                    // absent: the loader's search
        {"sub/x.so", folder + "/sub/x.so"},
        {"sub\\x.so", folder + "/sub/x.so"},
        {"./x.so", folder + "/./x.so"},
        {"C:\\Driver\\drv.dll", folder + "/C:/Driver/drv.dll"},
        {"", ""},
    };
    WorkingDirectory cwd(m_elsewhere);
    for (const Case& c : cases)
        EXPECT_EQ(ResolveLibraryPath(c.name), c.resolved) << c.name;
}

TEST_F(Library, LoadsByPathAndByNameButNotFromTheWorkingDirectory)
{
    struct Case {
        std::string name;
        fs::path cwd;
        int marker; // 0: must not load
    };
    const fs::path sub = m_moduleFolder / "probe_sub"; // holds a same-named marker-2 copy
    // In the rows that run in sub, a copy with marker 2 lies in the working directory under the
    // same name, so a result of 1 proves that the module folder was used.
    const Case cases[] = {
        {(m_moduleFolder / kProbe).string(), m_elsewhere, 1},
        {kProbe, sub, 1},
        {std::string("./") + kProbe, sub, 1},
        {std::string("probe_sub/") + kProbe, m_elsewhere, 2},
        {std::string("probe_sub\\") + kProbe, m_elsewhere, 2},
        {"libonly_elsewhere.so", m_elsewhere, 0},
        {"./libonly_elsewhere.so", m_elsewhere, 0},
        {"missing.dll", m_elsewhere, 0},
    };
    for (const Case& c : cases) {
        WorkingDirectory cwd(c.cwd);
        HMODULE module = LoadLibraryA(c.name.c_str());
        if (c.marker == 0) {
            EXPECT_EQ(module, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(module, nullptr) << c.name;
        EXPECT_EQ(MarkerOf(module), c.marker) << c.name;
        EXPECT_TRUE(FreeLibrary(module)) << c.name;
    }
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
    EXPECT_EQ(LoadLibraryA(""), nullptr);
}

TEST_F(Library, SymbolLookups)
{
    HMODULE system = LoadLibraryA("libm.so.6");
    ASSERT_NE(system, nullptr);
    auto cosine = reinterpret_cast<double (*)(double)>(GetProcAddress(system, "cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(GetProcAddress(system, "no_such_symbol"), nullptr);
    // The number 12 takes the place of the name pointer, so it must be refused without being read
    // as a string.
    EXPECT_EQ(GetProcAddress(system, reinterpret_cast<LPCSTR>(uintptr_t(12))), nullptr); // ordinal
    EXPECT_EQ(GetProcAddress(nullptr, "cos"), nullptr);
    EXPECT_TRUE(FreeLibrary(system));
    EXPECT_FALSE(FreeLibrary(nullptr));
}

} // namespace
