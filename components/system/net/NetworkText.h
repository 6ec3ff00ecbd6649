#pragma once
// What the network client and server say on the wire besides the user's data, and the
// hexadecimal form of data both use.
#include "platform/mfc/CString.h"

#include <cstdint>
#include <vector>

// Upper case, framed by "@"; every peer that talks to a server uses the same three.
inline constexpr char kGreetingToken[] = "@CORVANEHELLO@";  // 14 characters
inline constexpr char kRunningToken[] = "@SERVERLIVE@";     // 12
inline constexpr char kNotRunningToken[] = "@SERVERSTOPPED@"; // 15
static_assert(sizeof kGreetingToken - 1 == 14 && sizeof kRunningToken - 1 == 12 &&
              sizeof kNotRunningToken - 1 == 15);

// At most this many data bytes go out in one send.
inline constexpr int kMaxSendBytes = 262143;

// Two upper-case hexadecimal digits per byte, no separators.
CString BytesToHex(const uint8_t* bytes, int length);
// Each pair of characters is one byte, read like a scanned hexadecimal number (leading
// spaces skipped, digits up to the first other character); a pair without a digit repeats
// the previous byte (0 for the first). An odd last character is ignored. At most
// maxBytes bytes.
std::vector<uint8_t> HexToBytes(const CString& text, int maxBytes);
// The bytes to send for a data text: hex pairs, or the text's bytes, capped.
std::vector<uint8_t> DataBytes(const CString& text, bool hex);
