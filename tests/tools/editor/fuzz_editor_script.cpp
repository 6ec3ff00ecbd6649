// Random bytes read as an editor script: the parser answers lines or a numbered error,
// never crashes, reads outside the text or throws anything else.
#include "tools/hostcommon/EditorScript.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        (void)ParseEditorScript(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const ScriptError&) {
    }
    return 0;
}
