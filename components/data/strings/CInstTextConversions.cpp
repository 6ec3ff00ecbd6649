#include "components/data/strings/CInstTextConversions.h"

#include "catalogue/types/ConnectorType.h"
#include "components/data/base/GreenRoad.h"
#include "engine/protocol/CLink.h"
#include "platform/win/Crt.h"

#include <cctype>
#include <cstring>

namespace {

// The largest width or precision a format may ask for, so that its one field stays
// within 65536 characters.
constexpr int kMaxFieldDigits = 32768;

// Reads a run of decimal digits; false when its value exceeds the field limit.
bool ReadFieldNumber(const char*& at)
{
    int value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*at)); ++at) {
        value = value * 10 + (*at - '0');
        if (value > kMaxFieldDigits)
            return false;
    }
    return true;
}

// Skips a length modifier as the run-time's formatter reads it.
void SkipLengthModifier(const char*& at)
{
    for (const char* modifier : {"hh", "h", "ll", "l", "j", "z", "t", "L", "w", "I64", "I32", "I"}) {
        const size_t length = std::strlen(modifier);
        if (std::strncmp(at, modifier, length) == 0) {
            at += length;
            return;
        }
    }
}

// Reads a conversion after its '%' as the run-time's formatter does: flags, width,
// precision and a length modifier; at ends on the conversion character. False for a '*'
// (which reads an argument) or an oversized field.
bool ReadConversion(const char*& at)
{
    while (*at && std::strchr("-+ #0", *at))
        ++at;
    if (*at == '*' || !ReadFieldNumber(at))
        return false;
    if (*at == '.') {
        ++at;
        if (*at == '*' || !ReadFieldNumber(at))
            return false;
    }
    SkipLengthModifier(at);
    return true;
}

// At most one conversion that reads an argument, and that one neither text nor a count.
// Any other character after a '%' ("%%" included) prints itself and reads nothing.
bool IsSingleValueFormat(const char* format)
{
    if (std::strstr(format, "%s") || std::strstr(format, "%n"))
        return false;
    int conversions = 0;
    for (const char* at = format; *at; ++at) {
        if (*at != '%')
            continue;
        ++at;
        if (!ReadConversion(at))
            return false;
        if (*at == '\0')
            break;
        if (*at == 's' || *at == 'n')
            return false;
        if (std::strchr("diuoxXcpeEfFgG", *at) && ++conversions > 1)
            return false;
    }
    return true;
}

// Pairs of characters from the left; a last odd character is left out.
template <class Each> void ForEachHexPair(const CString& text, Each&& each)
{
    for (int at = 0; at + 1 < text.GetLength(); at += 2)
        each(text.Mid(at, 2));
}

} // namespace

CString CInstAsciiToString::R2L_GetString(CallId id, int16_t)
{
    return CString(char(InputInt(*this, 0, id) & 0xFF), 1);
}

CString CInstIntToHex::R2L_GetString(CallId id, int16_t)
{
    std::string digits = crt::Format("%X", unsigned(InputInt(*this, 0, id)));
    if (digits.size() % 2 != 0)
        digits = "0" + digits;
    return CString(digits.c_str());
}

int CInstHexToInt::R2L_GetInt(CallId id, int16_t)
{
    uint32_t value = 0;
    crt::ScanHex(InputString(*this, 0, id), value);
    return int(value);
}

CString CInstHexToString::R2L_GetString(CallId id, int16_t)
{
    CString bytes;
    uint32_t value = 0;
    ForEachHexPair(InputString(*this, 0, id), [&](const CString& pair) {
        crt::ScanHex(pair, value);
        bytes += char(value & 0xFF);
    });
    return bytes;
}

CString CInstHexToBinary::R2L_GetString(CallId id, int16_t)
{
    std::string bits;
    ForEachHexPair(InputString(*this, 0, id), [&](const CString& pair) {
        uint32_t value = 0;
        crt::ScanHex(pair, value);
        for (int bit = 7; bit >= 0; --bit)
            bits += (value >> bit & 1) ? '1' : '0';
    });
    return CString(bits.c_str());
}

std::string CInstFormatString::FormatValue(const char* format, double value, bool asDouble)
{
    if (!IsSingleValueFormat(format))
        return std::string();
    const crt::FormatArg argument = asDouble ? crt::FormatArg(value) : crt::FormatArg(crt::FloatToInt(value));
    return crt::FormatArgs(format, std::span(&argument, 1));
}

// Pulls and formats without the cache's lock: pulling upstream under it could deadlock
// against the audio thread, which pulls holding the engine lock.
CString CInstFormatString::Compute(CallId id)
{
    const CString format = InputString(*this, 1, id);
    CConnectorIn* in = GetInputConnector(0);
    if (!in || in->GetLinkCount() == 0)
        return CString();
    const double value = in->R2L_GetFloat(id);
    const CConnectorOut* source = in->GetLinks().front()->GetStart();
    const bool asDouble = source && source->GetType() == ctFloat;
    return CString(FormatValue(format, value, asDouble).c_str());
}

void CInstFormatString::L2R_TriggerId(CallId id, int16_t)
{
    {
        std::lock_guard lock(m_cacheMutex);
        m_cache.Empty();
    }
    R2L_GetString(id, 0);
    FireOutputs(*this, id, {0});
}

CString CInstFormatString::R2L_GetString(CallId id, int16_t)
{
    {
        std::lock_guard lock(m_cacheMutex);
        if (!m_cache.IsEmpty())
            return m_cache;
    }
    const CString text = Compute(id);
    std::lock_guard lock(m_cacheMutex);
    if (m_cache.IsEmpty())
        m_cache = text;
    return m_cache;
}
