// Decodes random text as a drag source's file list; every path it gives is absolute, short
// enough, free of NULs and stands exactly for its UTF-8 form.
#include "platform/mfc/Cp1252.h"
#include "platform/window/UriList.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const CString& path : DecodeUriList(text)) {
        const std::string bytes(path.GetString(), size_t(path.GetLength()));
        if (bytes.empty() || bytes[0] != '/' || bytes.size() > size_t(kMaxDroppedPath) ||
            bytes.find('\0') != std::string::npos || cp1252::FromUtf8(cp1252::ToUtf8(bytes)) != bytes)
            std::abort();
    }
    return 0;
}
