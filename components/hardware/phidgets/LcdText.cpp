#include "components/hardware/phidgets/LcdText.h"

#include "platform/win/Crt.h"

namespace {

constexpr LcdSize kSizes[] = {
    {2, 1, 8},   {3, 2, 8},   {4, 1, 16},  {5, 2, 16},  {6, 4, 16},  {7, 2, 20},
    {8, 4, 20},  {9, 2, 24},  {10, 1, 40}, {11, 2, 40}, {12, 4, 40},
};

// Splits line at its first line feed into line and the rest; false when it has none.
bool SplitAtLineFeed(CString& line, CString& rest)
{
    const int at = line.Find('\n');
    if (at < 0)
        return false;
    rest = line.Mid(at + 1);
    line = line.Left(at);
    return true;
}

} // namespace

LcdSize LcdSizeOfCode(int code)
{
    for (const LcdSize& size : kSizes)
        if (size.code == code)
            return size;
    return {code, 2, 20};
}

int ParseLcdSize(const CString& text)
{
    CString size = text;
    size.MakeLower();
    size.Trim();
    if (size.GetLength() < 3 || size[1] != 'x' || size[0] < '0' || size[0] > '9')
        return 0;
    const int rows = size[0] - '0';
    const int columns = crt::atol(size.Mid(2).GetString());
    for (const LcdSize& entry : kSizes)
        if (entry.rows == rows && entry.columns == columns)
            return entry.code;
    return 0;
}

std::array<CString, 4> LayOutLcdText(const CString& text, int rows, int columns)
{
    std::array<CString, 4> lines;
    lines[0] = text;
    if (rows == 1)
        return lines;
    const bool broken = text.Find('\n') >= 0;
    const int last = rows == 4 ? 3 : 1;
    for (int i = 0; i < last; ++i) {
        CString& line = lines[size_t(i)];
        if (broken) {
            if (line.IsEmpty() || !SplitAtLineFeed(line, lines[size_t(i) + 1]))
                break;
        } else {
            if (line.GetLength() <= columns)
                break;
            lines[size_t(i) + 1] = line.Mid(columns);
            line = line.Left(columns);
        }
    }
    return lines;
}
