// Size texts and display texts of any bytes: a size text gives a code of the table or 0,
// and a text laid out over the rows of any size keeps every character but the line feeds
// it broke at, in order.
#include "components/hardware/phidgets/LcdText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const CString input(text.c_str());
    const int code = ParseLcdSize(input);
    if (code != 0 && LcdSizeOfCode(code).code != code)
        std::abort();
    for (int sizeCode = 2; sizeCode <= 12; ++sizeCode) {
        const LcdSize lcd = LcdSizeOfCode(sizeCode);
        const std::array<CString, 4> lines = LayOutLcdText(input, lcd.rows, lcd.columns);
        std::string joined;
        for (const CString& line : lines)
            joined += std::string(line.GetString(), size_t(line.GetLength()));
        const std::string kept(input.GetString(), size_t(input.GetLength()));
        size_t at = 0;
        for (char c : kept) {
            if (at < joined.size() && joined[at] == c)
                ++at;
            else if (c != '\n')
                std::abort(); // only a line feed may be dropped
        }
        if (at != joined.size())
            std::abort();
        for (int row = lcd.rows; row < 4; ++row)
            if (!lines[size_t(row)].IsEmpty())
                std::abort();
    }
    return 0;
}
