#pragma once
// Infrared codes as texts: a received code as hex digits, a learned one followed by its
// timing record, and the parse of such a text back into the bytes and record to send.
#include "components/hardware/phidgets/Phidget21Api.h"
#include "platform/mfc/CString.h"

#include <array>
#include <optional>

namespace ir_code {

// The library's longest code, in bits and in bytes.
constexpr int kMaxBits = 128;
constexpr int kMaxBytes = kMaxBits / 8;

// The bytes as lowercase hex digits; bytes past the longest code are cut.
CString HexText(const unsigned char* data, int length);
// The hex text, "," and the record's values: eleven timing values, the repeat values up
// to "|", the minimum repeat, the toggle mask as text, the carrier and the duty cycle.
CString LearnedText(const unsigned char* data, int length, const PhidgetIRCodeInfo& info);

struct Transmission {
    std::array<unsigned char, kMaxBytes> data{}; // zero past the code's own bytes
    PhidgetIRCodeInfo info{};
};
// A learned text back into what is sent; nothing when the text is not one, or when its
// bit count is below 1 or above the longest code.
std::optional<Transmission> ParseLearnedText(const CString& text);

} // namespace ir_code
