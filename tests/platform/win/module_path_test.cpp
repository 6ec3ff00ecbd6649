/*
 * Checks that GetModuleFileNameA reports the real file of a module, with a null handle standing
 * for the program itself, and treats short buffers as Windows does.
 */
#include "platform/win/Library.h"
#include "platform/win/ModulePath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(ModulePath, NullHandleIsTheDeliverableThisCodeIsLinkedInto)
{
    // In a test the deliverable is the test program itself.
    const std::string self = fs::canonical("/proc/self/exe").string();
    EXPECT_EQ(GetOwnModulePath(), self);
    EXPECT_EQ(GetOwnModuleFolder(), fs::canonical(CORVANE_TEST_BINARY_DIR).string());

    const auto length = DWORD(self.size());
    struct Case {
        DWORD size;
        DWORD answer;
        std::string text;
    };
    // The length leaves out the terminator, so a buffer of exactly length bytes is one too small:
    // it gets length - 1 characters and a zero, and the answer equals the buffer size. A size of 1
    // has room for the terminator alone.
    const Case cases[] = {
        {260 + length, length, self},
        {length + 1, length, self},
        {length, length, self.substr(0, length - 1)}, // cut, terminated, answers the size
        {1, 1, ""},
    };
    for (const Case& c : cases) {
        std::string buffer(c.size, 'x');
        EXPECT_EQ(GetModuleFileNameA(nullptr, buffer.data(), c.size), c.answer) << c.size;
        EXPECT_EQ(std::string(buffer.c_str()), c.text) << c.size;
    }
    char untouched = 'x';
    EXPECT_EQ(GetModuleFileNameA(nullptr, &untouched, 0), 0u);
    EXPECT_EQ(untouched, 'x');
}

TEST(ModulePath, LoadedLibraryAnswersItsRealFile)
{
    const fs::path real = fs::canonical(fs::path(CORVANE_TEST_BINARY_DIR) / "probe_sub" /
                                        "libcorvane_probe.so");
    // The process id keeps test runs at the same time from sharing one link.
    const fs::path link = fs::temp_directory_path() / ("corvane-probe-link-" +
                                                       std::to_string(getpid()) + ".so");
    fs::remove(link);
    fs::create_symlink(real, link);
    HMODULE module = LoadLibraryA(link.c_str());
    ASSERT_NE(module, nullptr);
    char path[4096];
    const DWORD length = GetModuleFileNameA(module, path, sizeof path);
    // Loaded through the link, the library must still report the file that the link points to.
    EXPECT_EQ(std::string(path, length), real.string());
    EXPECT_TRUE(FreeLibrary(module));
    fs::remove(link);
}

} // namespace
