// Random bytes to the listing, with random windows: it never reads outside the code
// (the buffer is exactly as long as the code), and every instruction it lists decodes
// again to the same text.
#include "codegen/asm/text/AsmDisassembler.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const int start = in.ConsumeIntegralInRange<int>(-4, 64);
    const int lines = in.ConsumeIntegralInRange<int>(0, 500);
    const std::vector<uint8_t> code = in.ConsumeRemainingBytes<uint8_t>();
    DisassembleCode(code.data(), int(code.size()), start, lines);
    int offset = 0;
    while (offset < int(code.size())) {
        const int begin = offset;
        const CString text = DecodeInstruction(code.data(), int(code.size()), offset);
        if (offset <= begin)
            std::abort();
        if (offset <= int(code.size())) {
            int again = begin;
            if (DecodeInstruction(code.data(), int(code.size()), again) != text || again != offset)
                std::abort();
        }
    }
    return 0;
}
