/*
 * Converts between bytes and their two-digit hexadecimal text.
 */
#include "components/hardware/HexText.h"

#include "platform/win/Crt.h"

CString ByteToHexText(uint8_t byte)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // High digit first; the array has no terminator, so its length is passed.
    const char text[2] = {kDigits[byte >> 4], kDigits[byte & 0xF]};
    return CString(text, 2);
}

std::vector<uint8_t> HexTextToBytes(std::string_view text)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        // The terminated copy ends the scan after two characters.
        const char pair[3] = {text[i], text[i + 1], '\0'};
        uint32_t value = 0;
        crt::ScanHex(pair, value);
        bytes.push_back(uint8_t(value));
    }
    return bytes;
}
