#include "base/MemoryDll.h"

#include "platform/win/WinError.h"
#include "ShellTestSupport.h"

#include <cstring>
#include <elf.h>
#include <gtest/gtest.h>

namespace {

using shell_test::Bytes;
using AddFunction = int (*)(int, int);

// The ELF records of this build's objects, and the class a library of the other build has.
#if defined(__x86_64__)
using Ehdr = Elf64_Ehdr;
using Phdr = Elf64_Phdr;
constexpr uint8_t kOtherClass = ELFCLASS32;
#else
using Ehdr = Elf32_Ehdr;
using Phdr = Elf32_Phdr;
constexpr uint8_t kOtherClass = ELFCLASS64;
#endif

Bytes ProbeImage(const char* path = CORVANE_PROBE_LIBRARY)
{
    Bytes image = shell_test::ReadBytes(path);
    EXPECT_GT(image.size(), sizeof(Ehdr));
    return image;
}

TEST(MemoryDll, LoadsFromMemoryAndFindsExportsIgnoringCase)
{
    const Bytes image = ProbeImage();
    MemoryDllPtr module(LoadDllFromMemory(image.data(), image.size()));
    ASSERT_TRUE(module);
    EXPECT_EQ(GetMemoryDllError(), ERROR_SUCCESS);
    for (const char* name : {"CorvaneProbeAdd", "corvaneprobeadd", "CORVANEPROBEADD"}) {
        auto add = reinterpret_cast<AddFunction>(GetMemoryDllProc(module.get(), name));
        ASSERT_NE(add, nullptr) << name;
        EXPECT_EQ(add(2, 3), 45) << name; // the constructor ran
    }
    const auto* data = static_cast<const int*>(GetMemoryDllProc(module.get(), "Corvane_Probe_Data"));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(*data, 7);
    EXPECT_EQ(GetMemoryDllProc(module.get(), "CorvaneProbe"), nullptr);
    EXPECT_EQ(GetMemoryDllError(), ERROR_PROC_NOT_FOUND);
    EXPECT_EQ(GetMemoryDllProc(nullptr, "CorvaneProbeAdd"), nullptr);
    FreeDllFromMemory(nullptr);
}

TEST(MemoryDll, EveryLoadIsALibraryOfItsOwn)
{
    const Bytes a = ProbeImage();
    const Bytes b = ProbeImage(CORVANE_PROBE_LIBRARY_B);
    MemoryDllPtr first(LoadDllFromMemory(a.data(), a.size()));
    MemoryDllPtr second(LoadDllFromMemory(b.data(), b.size()));
    ASSERT_TRUE(first && second);
    auto addA = reinterpret_cast<AddFunction>(GetMemoryDllProc(first.get(), "CorvaneProbeAdd"));
    auto addB = reinterpret_cast<AddFunction>(GetMemoryDllProc(second.get(), "CorvaneProbeAdd"));
    EXPECT_EQ(addA(0, 0), 40);
    EXPECT_EQ(addB(0, 0), 50);
    // Unloading and loading again, over and over, always gives the image asked for.
    for (int round = 0; round < 3; ++round) {
        first.reset(LoadDllFromMemory(round % 2 ? a.data() : b.data(), round % 2 ? a.size() : b.size()));
        ASSERT_TRUE(first);
        auto add = reinterpret_cast<AddFunction>(GetMemoryDllProc(first.get(), "CorvaneProbeAdd"));
        EXPECT_EQ(add(0, 0), round % 2 ? 40 : 50);
    }
}

TEST(MemoryDll, RefusesWhatIsNotASharedObjectOfThisBuild)
{
    const Bytes image = ProbeImage();
    auto patched = [&](size_t offset, std::initializer_list<uint8_t> bytes) {
        Bytes copy = image;
        size_t at = offset;
        for (uint8_t b : bytes)
            if (at < copy.size())
                copy[at++] = b;
        return copy;
    };
    const Bytes cases[] = {
        {},
        Bytes(image.begin(), image.begin() + 16),
        shell_test::ToBytes("MZ this is not an ELF image at all, just text........."),
        patched(offsetof(Ehdr, e_machine), {EM_AARCH64 & 0xFF, EM_AARCH64 >> 8}),
        patched(EI_CLASS, {kOtherClass}),
        patched(offsetof(Ehdr, e_type), {ET_EXEC, 0}),
    };
    for (const Bytes& bad : cases) {
        EXPECT_EQ(LoadDllFromMemory(bad.data(), bad.size()), nullptr);
        EXPECT_EQ(GetMemoryDllError(), ERROR_BAD_EXE_FORMAT);
    }
    // The header is right but segments are cut off: refused before the loader maps them.
    Ehdr header;
    std::memcpy(&header, image.data(), sizeof header);
    size_t loadEnd = 0;
    for (int i = 0; i < header.e_phnum; ++i) {
        Phdr seg;
        std::memcpy(&seg, image.data() + header.e_phoff + i * sizeof seg, sizeof seg);
        if (seg.p_type == PT_LOAD)
            loadEnd = std::max<size_t>(loadEnd, seg.p_offset + seg.p_filesz);
    }
    for (size_t keep : {size_t(4096), loadEnd - 1}) {
        const Bytes truncated(image.begin(), image.begin() + long(keep));
        EXPECT_EQ(LoadDllFromMemory(truncated.data(), truncated.size()), nullptr) << keep;
        EXPECT_EQ(GetMemoryDllError(), ERROR_BAD_EXE_FORMAT) << keep;
    }
}

} // namespace
