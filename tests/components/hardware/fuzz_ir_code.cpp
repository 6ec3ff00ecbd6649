// Code texts of any bytes through the parse that sends a learned code: what it gives can
// be sent (a bit count the library takes, data no longer than the longest code), and the
// text made again from it parses to the same record.
#include "components/hardware/phidgets/IrCodeText.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<ir_code::Transmission> sent = ir_code::ParseLearnedText(CString(text.c_str()));
    if (!sent)
        return 0;
    if (sent->info.bitCount < 1 || sent->info.bitCount > ir_code::kMaxBits)
        std::abort();
    const CString again = ir_code::LearnedText(sent->data.data(), ir_code::kMaxBytes, sent->info);
    const std::optional<ir_code::Transmission> reparsed = ir_code::ParseLearnedText(again);
    if (!reparsed || std::memcmp(reparsed->data.data(), sent->data.data(), ir_code::kMaxBytes) != 0)
        std::abort();
    return 0;
}
