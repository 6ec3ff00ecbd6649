// Random DSP code through the translator and the assembler: neither may crash, and a
// translation either succeeds with text the assembler takes or fails at a position
// inside the text.
#include "codegen/asm/text/AssembleCode.h"
#include "codegen/dsp/TranslateDspCode.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString code(reinterpret_cast<const char*>(data), int(size));
    const DspTranslation t = TranslateDspCode(code);
    if (!t.ok && (t.errorPosition < 0 || t.errorPosition > int(size)))
        std::abort();
    if (t.ok) {
        AssembleCode(t.text, 2);
        AssembleCode(t.text, 1);
    }
    return 0;
}
