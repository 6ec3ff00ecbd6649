/*
 * Tells whether a library file fits a 32-bit or a 64-bit product. The editor's own bitness is
 * settled by a trial load, the other by the first 20 bytes of the file.
 */
#include "toolbox/export/LibraryBitness.h"

#include "base/Files.h"
#include "components/system/dll/CInstExternalDll.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace {

constexpr bool kEditorIs64 = sizeof(void*) == 8;
constexpr uint8_t kElfClass32 = 1, kElfClass64 = 2, kLittleEndian = 1;
constexpr uint16_t kSharedObject = 3; // ET_DYN
constexpr uint16_t kMachine386 = 3, kMachineX86_64 = 62;

// Low byte first: the bytes 3E 00 give 62, the x86-64 machine number.
uint16_t Little16(const std::array<uint8_t, 20>& bytes, size_t at)
{
    return uint16_t(bytes[at] | bytes[at + 1] << 8);
}

} // namespace

bool IsSharedLibraryOfBitness(const CString& path, bool is64)
{
    std::ifstream in(NativePath(path), std::ios::binary);
    std::array<uint8_t, 20> header{};
    // A missing file, or one shorter than 20 bytes, fails this read and is refused.
    if (!in.read(reinterpret_cast<char*>(header.data()), std::streamsize(header.size())))
        return false;
    if (header[0] != 0x7F || header[1] != 'E' || header[2] != 'L' || header[3] != 'F' || header[5] != kLittleEndian)
        return false;
    // Class and machine must both match, so a 32-bit class file with the x86-64 machine number
    // suits neither product.
    return header[4] == (is64 ? kElfClass64 : kElfClass32) && Little16(header, 16) == kSharedObject &&
           Little16(header, 18) == (is64 ? kMachineX86_64 : kMachine386);
}

bool SuitsProductBitness(const CString& path, bool is64)
{
    return is64 == kEditorIs64 ? CInstExternalDll::CanLoadDllFile(path) : IsSharedLibraryOfBitness(path, is64);
}
