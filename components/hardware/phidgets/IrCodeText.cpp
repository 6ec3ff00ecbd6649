#include "components/hardware/phidgets/IrCodeText.h"

#include "base/StringUtils.h"
#include "platform/win/Crt.h"

#include <algorithm>
#include <vector>

namespace ir_code {

namespace {

constexpr int kTimingValues = 11;
constexpr int kRepeats = 26;
constexpr int kTailValues = 4;
constexpr size_t kMinimumParts = 16;
const char* const kRepeatEnd = "|";

int32_t* TimingValue(PhidgetIRCodeInfo& info, int k)
{
    int32_t* values[kTimingValues] = {&info.bitCount, &info.encoding, &info.length, &info.gap,
                                      &info.trail,    &info.header[0], &info.header[1], &info.one[0],
                                      &info.one[1],   &info.zero[0],  &info.zero[1]};
    return values[k];
}

int Digit(char c)
{
    const int value = crt::HexDigitValue(c);
    return value < 0 ? 0 : value; // what is no hex digit counts as 0
}

} // namespace

CString HexText(const unsigned char* data, int length)
{
    CString text;
    const int n = data ? std::clamp(length, 0, kMaxBytes) : 0;
    for (int k = 0; k < n; ++k) {
        CString pair;
        pair.Format("%02x", data[k]);
        text += pair;
    }
    return text;
}

CString LearnedText(const unsigned char* data, int length, const PhidgetIRCodeInfo& info)
{
    PhidgetIRCodeInfo copy = info;
    CString text = HexText(data, length);
    for (int k = 0; k < kTimingValues; ++k) {
        CString value;
        value.Format(",%d", *TimingValue(copy, k));
        text += value;
    }
    for (int k = 0; k < kRepeats; ++k) {
        if (info.repeat[k] == 0) {
            text += ",|";
            break;
        }
        CString value;
        value.Format(",%d", info.repeat[k]);
        text += value;
    }
    const auto* mask = info.toggleMask;
    const size_t maskLength = std::find(mask, mask + sizeof info.toggleMask, 0) - mask;
    CString tail;
    tail.Format(",%d,", info.minimumRepeat);
    text += tail + CString(reinterpret_cast<const char*>(mask), int(maskLength));
    tail.Format(",%d,%d", info.carrierFrequency, info.dutyCycle);
    return text + tail;
}

std::optional<Transmission> ParseLearnedText(const CString& input)
{
    CString text = input;
    text.Replace(",\r\n", ",");
    text.Replace("\r\n", ",");
    text.Trim();
    const int comma = text.Find(',');
    if (comma < 0)
        return std::nullopt;
    const CString hex = text.Left(comma);
    std::vector<CString> parts;
    SplitString(text.Mid(comma + 1), parts, ",", true, false);
    if (parts.size() < kMinimumParts)
        return std::nullopt;

    Transmission sent;
    for (int k = 0; k < kTimingValues; ++k)
        *TimingValue(sent.info, k) = crt::atol(parts[size_t(k)].GetString());
    size_t next = kTimingValues;
    for (int count = 0; count < kRepeats; ++count) {
        if (next >= parts.size())
            return std::nullopt;
        if (parts[next++] == kRepeatEnd)
            break;
        sent.info.repeat[count] = crt::atol(parts[next - 1].GetString());
    }
    if (parts.size() - next < size_t(kTailValues))
        return std::nullopt;
    sent.info.minimumRepeat = crt::atol(parts[next].GetString());
    const CString& mask = parts[next + 1];
    std::copy_n(mask.GetString(), std::min<int>(mask.GetLength(), kMaxBytes), sent.info.toggleMask);
    sent.info.carrierFrequency = crt::atol(parts[next + 2].GetString());
    sent.info.dutyCycle = crt::atol(parts[next + 3].GetString());
    // The library reads bit-count bits from the data: a count it cannot send sends nothing.
    if (sent.info.bitCount < 1 || sent.info.bitCount > kMaxBits)
        return std::nullopt;
    const int bytes = std::min(hex.GetLength() / 2, kMaxBytes);
    for (int k = 0; k < bytes; ++k)
        sent.data[size_t(k)] = static_cast<unsigned char>(Digit(hex[2 * k]) * 16 + Digit(hex[2 * k + 1]));
    return sent;
}

} // namespace ir_code
