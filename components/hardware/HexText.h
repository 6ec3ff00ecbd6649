#pragma once
// Device bytes held as text of two upper-case hexadecimal digits per byte, the form in
// which the hardware components carry reports, commands and replies.
#include "platform/mfc/CString.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Two upper-case digits, "0A" for 10.
CString ByteToHexText(uint8_t byte);
// One byte per whole pair of characters; an odd last character is ignored. A pair is
// read as the "%X" scan reads those two characters (platform/win/Crt.h), so a pair
// without a leading digit gives 0 and " 5" gives 5.
std::vector<uint8_t> HexTextToBytes(std::string_view text);
