/*
 * Builds and checks the header in front of a preset chunk, in a program form and a bank form.
 * WriteHeader appends the fields in sequence and ReadHeader picks them up at matching offsets, so
 * the two must change together. Numbers are stored high byte first, codes as four plain
 * characters.
 */
#include "shell/presets/PresetFileHeader.h"

#include <algorithm>
#include <cstring>

namespace preset_file {

namespace {

constexpr int kNameCharacters = 27;
constexpr uint32_t kFormatVersion = 1;
// The size field counts the header from its third field on.
constexpr uint32_t kSizeExcluded = 8;

// Copies exactly four characters and no terminator, so code must hold at least four;
// PaddedPluginId sees to that for ids.
void PutCode(std::vector<uint8_t>& out, const char* code)
{
    out.insert(out.end(), code, code + 4);
}

// The value 258 becomes the bytes 0, 0, 1, 2.
void PutInt(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

uint32_t GetInt(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 |
           uint32_t(bytes[3]);
}

const char* KindCode(bool programFile) { return programFile ? "FPCh" : "FBCh"; }

} // namespace

// "AB" gains two spaces and "ABCDE" is cut to "ABCD", so writing and comparing use the same four
// characters.
CString PaddedPluginId(const CString& id)
{
    CString padded = id;
    while (padded.GetLength() < 4)
        padded += ' ';
    return padded.Left(4);
}

std::vector<uint8_t> WriteHeader(bool programFile, const CString& pluginId, uint32_t version,
                                 int32_t programs, const CString& programName,
                                 uint32_t chunkLength)
{
    const size_t length = HeaderLength(programFile);
    std::vector<uint8_t> out;
    out.reserve(length);
    PutCode(out, "CcnK");
    PutInt(out, chunkLength + uint32_t(length - kSizeExcluded));
    PutCode(out, KindCode(programFile));
    PutInt(out, kFormatVersion);
    PutCode(out, PaddedPluginId(pluginId).GetString());
    PutInt(out, version);
    PutInt(out, programFile ? 1u : uint32_t(programs));
    if (programFile) {
        const CString name = programName.Left(kNameCharacters);
        out.insert(out.end(), name.GetString(), name.GetString() + name.GetLength());
    }
    // Zeros fill whatever is left before the last four bytes, which in a program file includes the
    // rest of the name field.
    out.resize(length - 4, 0);
    PutInt(out, chunkLength);
    return out;
}

std::optional<Header> ReadHeader(const uint8_t* bytes, size_t length, bool programFile,
                                 const CString& pluginId)
{
    const size_t headerLength = HeaderLength(programFile);
    if (!bytes || length < headerLength)
        return std::nullopt;
    const CString id = PaddedPluginId(pluginId);
    if (std::memcmp(bytes, "CcnK", 4) != 0 || std::memcmp(bytes + 8, KindCode(programFile), 4) != 0 ||
        GetInt(bytes + 12) != kFormatVersion || std::memcmp(bytes + 16, id.GetString(), 4) != 0)
        return std::nullopt;
    Header header;
    header.version = GetInt(bytes + 20);
    // The chunk length closes the header, so it is found from the end for both kinds.
    header.chunkLength = GetInt(bytes + headerLength - 4);
    return header;
}

} // namespace preset_file
