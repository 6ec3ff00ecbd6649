// User libraries for a product of the other bitness are judged by their ELF header.
#include "tests/support/ScratchFolder.h"
#include "toolbox/export/LibraryBitness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The first 20 bytes of an ELF header: class, data, type and machine as given.
std::vector<uint8_t> Header(uint8_t elfClass, uint16_t type, uint16_t machine, uint8_t data = 1)
{
    std::vector<uint8_t> h{0x7F, 'E', 'L', 'F', elfClass, data, 1, 0};
    h.resize(16, 0);
    h.insert(h.end(), {uint8_t(type), uint8_t(type >> 8), uint8_t(machine), uint8_t(machine >> 8)});
    h.resize(64, 0);
    return h;
}

std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

} // namespace

TEST(LibraryBitness, TheHeadersClassMachineAndTypeDecide)
{
    ScratchFolder folder{"corvane-library-bitness"};
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool is32, is64;
    } cases[] = {
        {"i386 shared object", Header(1, 3, 3), true, false},
        {"x86-64 shared object", Header(2, 3, 62), false, true},
        {"i386 executable", Header(1, 2, 3), false, false},
        {"32-bit ARM", Header(1, 3, 40), false, false},
        {"64-bit class, i386 machine", Header(2, 3, 3), false, false},
        {"big-endian", Header(1, 3, 3, 2), false, false},
        {"truncated", Truncated(Header(1, 3, 3), 18), false, false},
        {"not ELF", std::vector<uint8_t>(64, 'M'), false, false},
    };
    for (const auto& c : cases) {
        const std::string path = folder / "lib.so";
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        EXPECT_EQ(IsSharedLibraryOfBitness(path.c_str(), false), c.is32) << c.what;
        EXPECT_EQ(IsSharedLibraryOfBitness(path.c_str(), true), c.is64) << c.what;
    }
    EXPECT_FALSE(IsSharedLibraryOfBitness((folder / "missing.so").c_str(), false));
    // A 32-bit library suits the 32-bit product of this x86-64 editor without being loaded;
    // a 64-bit header that does not load is no use to the 64-bit product.
    const std::string lib32 = folder / "lib32.so";
    const std::vector<uint8_t> h32 = Header(1, 3, 3);
    std::ofstream(lib32, std::ios::binary).write(reinterpret_cast<const char*>(h32.data()), std::streamsize(h32.size()));
    EXPECT_TRUE(SuitsProductBitness(lib32.c_str(), false));
    EXPECT_FALSE(SuitsProductBitness(lib32.c_str(), true));
    const std::string fake64 = folder / "fake64.so";
    const std::vector<uint8_t> h64 = Header(2, 3, 62);
    std::ofstream(fake64, std::ios::binary).write(reinterpret_cast<const char*>(h64.data()), std::streamsize(h64.size()));
    EXPECT_FALSE(SuitsProductBitness(fake64.c_str(), true)) << "the editor's own bitness loads the library";
    EXPECT_FALSE(SuitsProductBitness(fake64.c_str(), false));
}
