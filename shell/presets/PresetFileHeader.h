#pragma once
// The big-endian headers of program and bank files around a preset chunk:
//   program: "CcnK", size (chunk + 52), "FPCh", 1, plug-in id, version, 1,
//            the program name (27 characters at most, zero-filled to 28), chunk length;
//   bank:    "CcnK", size (chunk + 152), "FBCh", 1, plug-in id, version, program count,
//            128 zero bytes, chunk length.
#include "platform/mfc/CString.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace preset_file {

constexpr size_t kProgramHeaderLength = 60;
constexpr size_t kBankHeaderLength = 160;
constexpr size_t kMaxChunkLength = 0x7fffffff;

constexpr size_t HeaderLength(bool programFile)
{
    return programFile ? kProgramHeaderLength : kBankHeaderLength;
}

// The id as the files hold it: extended with blanks to 4 characters, the first 4 kept.
CString PaddedPluginId(const CString& id);

std::vector<uint8_t> WriteHeader(bool programFile, const CString& pluginId, uint32_t version,
                                 int32_t programs, const CString& programName,
                                 uint32_t chunkLength);

// What a header read says; nothing when it is not a header of that kind for that id.
struct Header {
    uint32_t version = 0;
    uint32_t chunkLength = 0;
};
std::optional<Header> ReadHeader(const uint8_t* bytes, size_t length, bool programFile,
                                 const CString& pluginId);

} // namespace preset_file
