// Random bytes read as the .ico file of an exported executable: the reader must never
// crash, read outside the bytes or keep more than they hold, and it keeps the bytes
// exactly when the in-memory check finds them whole.
#include "platform/mfc/CMemFile.h"
#include "toolbox/export/ExportIcon.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), UINT(bytes.size()));
    const std::optional<std::vector<uint8_t>> icon = ReadIcon(file);
    const bool whole = IconFileFault(bytes.data(), bytes.size()) == nullptr;
    if (icon.has_value() != whole || (icon && *icon != std::vector<uint8_t>(data, data + size)))
        __builtin_trap();
    return 0;
}
