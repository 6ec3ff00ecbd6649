#pragma once
// The plain stream of a saved container: the file itself, or the entry of its zip.
#include "platform/mfc/CMemFile.h"
#include "shell/CSchematicArchive.h"
#include "tools/hostcommon/HostFiles.h"

#include <cstdint>
#include <string>
#include <vector>

namespace editor_test {

inline std::vector<uint8_t> StreamOf(const std::string& path)
{
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != 'K')
        return bytes;
    CMemFile file(1024);
    file.Write(bytes.data(), UINT(bytes.size()));
    file.SeekToBegin();
    CSchematicArchive container(&file, true, CSchematicArchive::Failures::Kept);
    std::vector<uint8_t> stream;
    uint8_t chunk[4096];
    for (UINT n; (n = container.GetArchive().Read(chunk, sizeof chunk)) > 0;)
        stream.insert(stream.end(), chunk, chunk + n);
    return stream;
}

} // namespace editor_test
