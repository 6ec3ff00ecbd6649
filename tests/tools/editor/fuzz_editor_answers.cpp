// Random bytes read as an editor answers file: answers or a numbered error, nothing else.
#include "tools/editor/EditorAnswers.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        (void)ParseEditorAnswers(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const HostError&) {
    }
    return 0;
}
