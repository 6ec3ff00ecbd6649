#include "components/system/net/NetworkText.h"

#include <algorithm>

namespace {

int HexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// Scans a pair: spaces first, then digits up to the first other character.
bool ScanPair(char first, char second, uint8_t* value)
{
    const char pair[2] = {first, second};
    int at = 0;
    while (at < 2 && pair[at] == ' ')
        ++at;
    int result = 0;
    bool any = false;
    for (; at < 2 && HexDigit(pair[at]) >= 0; ++at) {
        result = result * 16 + HexDigit(pair[at]);
        any = true;
    }
    if (any)
        *value = uint8_t(result);
    return any;
}

} // namespace

CString BytesToHex(const uint8_t* bytes, int length)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    CString text;
    char* out = text.GetBufferSetLength(length * 2);
    for (int i = 0; i < length; ++i) {
        out[2 * i] = kDigits[bytes[i] >> 4];
        out[2 * i + 1] = kDigits[bytes[i] & 15];
    }
    text.ReleaseBuffer(length * 2);
    return text;
}

std::vector<uint8_t> HexToBytes(const CString& text, int maxBytes)
{
    const int count = std::min(text.GetLength() / 2, maxBytes);
    std::vector<uint8_t> bytes(size_t(std::max(count, 0)));
    uint8_t previous = 0;
    for (int i = 0; i < count; ++i) {
        ScanPair(text[2 * i], text[2 * i + 1], &previous);
        bytes[size_t(i)] = previous;
    }
    return bytes;
}

std::vector<uint8_t> DataBytes(const CString& text, bool hex)
{
    if (hex)
        return HexToBytes(text, kMaxSendBytes);
    const int count = std::min(text.GetLength(), kMaxSendBytes);
    const auto* first = reinterpret_cast<const uint8_t*>(text.GetString());
    return std::vector<uint8_t>(first, first + count);
}
