/*
 * Turns the raw bytes of one telemetry record into Ruby source text. TelemetryRecordText takes the
 * header from the kit, ReadTelemetryVariables collects the variable descriptions, and
 * FormatTelemetryRecord writes a name and a value for each. The read helpers do no bounds checks
 * of their own, so FitsRecord has to pass before AppendValue runs. A single unfit variable
 * discards the whole text in favour of kNoTelemetry, so a partial hash is never returned.
 */
#include "components/system/info/TelemetryText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

// The bytes String#inspect leaves as they are in a Windows-1252 string (Ruby 3.1, with
// Windows-1252 as the default encodings): the printable ASCII characters but the quote
// and the backslash, and the letters and symbols Ruby's table counts as printable.
constexpr bool IsPrintedAsItIs(uint8_t byte)
{
    if (byte >= 0x20 && byte <= 0x7E)
        return byte != '"' && byte != '\\';
    // Between 0x80 and 0x9F just the listed bytes stay as they are; the others there, and 0x7F,
    // are escaped.
    switch (byte) {
    case 0x80: case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F: return true;
    default: return byte >= 0xA0;
    }
}

struct NamedEscape {
    uint8_t byte;
    const char* text;
};

constexpr NamedEscape kNamedEscapes[] = {
    {'"', "\\\""}, {'\\', "\\\\"}, {'\n', "\\n"}, {'\r', "\\r"}, {'\t', "\\t"}, {'\f', "\\f"},
    {'\v', "\\v"}, {'\b', "\\b"},  {'\a', "\\a"}, {0x1B, "\\e"},
};

int32_t WidthOf(int32_t type)
{
    // The enum has a fixed underlying type, so any int32 from a header may be cast to it. A value
    // without a case leaves the switch and gives 0, which FitsRecord refuses.
    switch (TelemetryType(type)) {
    case TelemetryType::text:
    case TelemetryType::boolean: return 1;
    case TelemetryType::int32:
    case TelemetryType::bitField:
    case TelemetryType::float32: return 4;
    case TelemetryType::float64: return 8;
    }
    return 0; // unknown
}

bool FitsRecord(const TelemetryVariable& variable, int32_t recordSize)
{
    const int32_t width = WidthOf(variable.type);
    // The end is computed in 64 bits, because a large count times 8 would overflow int32. In a
    // record of 100 bytes a float64 at offset 92 just fits (92 + 8 = 100); at offset 93 it does
    // not.
    return width > 0 && variable.offset >= 0 && variable.count >= 1 &&
           int64_t(variable.offset) + int64_t(variable.count) * width <= recordSize;
}

template <class T>
T Read(std::span<const uint8_t> record, size_t at)
{
    T value;
    // Copied rather than read through a cast pointer, since a variable's offset need not be
    // aligned for T.
    std::memcpy(&value, record.data() + at, sizeof(T));
    return value;
}

void AppendFixed(std::string& out, double value)
{
    if (std::isnan(value)) {
        out += "Float::NAN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Float::INFINITY" : "Float::INFINITY";
        return;
    }
    char text[400]; // the longest double with two decimals fits
    // to_chars ignores the locale, so the separator stays a point: 2.5 gives 2.50. It writes no
    // terminating zero, hence the append up to result.ptr.
    const auto result = std::to_chars(std::begin(text), std::end(text), value, std::chars_format::fixed, 2);
    out.append(text, result.ptr);
}

void AppendInteger(std::string& out, int64_t value)
{
    char text[24];
    const auto result = std::to_chars(std::begin(text), std::end(text), value);
    out.append(text, result.ptr);
}

void AppendBitField(std::string& out, uint32_t value)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += "0x";
    // Goes from the highest four bits to the lowest and keeps leading zeros: 0x1F gives
    // 0x0000001f.
    for (int shift = 28; shift >= 0; shift -= 4)
        out += kHex[(value >> shift) & 0xF];
}

void AppendElement(std::string& out, int32_t type, std::span<const uint8_t> record, size_t at)
{
    switch (TelemetryType(type)) {
    // A boolean is written as the number in its byte, 0 or 1, not as a Ruby true or false.
    case TelemetryType::boolean: AppendInteger(out, record[at]); break;
    case TelemetryType::int32: AppendInteger(out, Read<int32_t>(record, at)); break;
    case TelemetryType::bitField: AppendBitField(out, Read<uint32_t>(record, at)); break;
    case TelemetryType::float32: AppendFixed(out, Read<float>(record, at)); break;
    case TelemetryType::float64: AppendFixed(out, Read<double>(record, at)); break;
    // AppendValue writes text as one string and never comes here with it.
    case TelemetryType::text: break;
    }
}

void AppendValue(std::string& out, const TelemetryVariable& variable, std::span<const uint8_t> record)
{
    if (TelemetryType(variable.type) == TelemetryType::text) {
        // The text ends at its first zero byte or its count, inside the record.
        const auto* begin = reinterpret_cast<const char*>(record.data() + variable.offset);
        AppendRubyInspect(out, std::string_view(begin, strnlen(begin, size_t(variable.count))));
        return;
    }
    const size_t width = size_t(WidthOf(variable.type));
    // Brackets appear just for several elements: one float32 gives 1.50, two give [1.50, 2.00].
    // FitsRecord has ruled out a count below 1.
    if (variable.count > 1)
        out += '[';
    for (int32_t i = 0; i < variable.count; ++i) {
        if (i > 0)
            out += ", ";
        AppendElement(out, variable.type, record, size_t(variable.offset) + size_t(i) * width);
    }
    if (variable.count > 1)
        out += ']';
}

} // namespace

void AppendRubyInspect(std::string& out, std::string_view bytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '"';
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = uint8_t(bytes[i]);
        // "#" before "{", "$" or "@" would start an interpolation.
        const bool interpolation = byte == '#' && i + 1 < bytes.size() &&
                                   (bytes[i + 1] == '{' || bytes[i + 1] == '$' || bytes[i + 1] == '@');
        // Only the "#" is escaped here; the character after it is printable and is written by the
        // next round.
        if (interpolation) {
            out += "\\#";
            continue;
        }
        if (IsPrintedAsItIs(byte)) {
            out += char(byte);
            continue;
        }
        const NamedEscape* named = nullptr;
        for (const NamedEscape& escape : kNamedEscapes)
            if (escape.byte == byte)
                named = &escape;
        if (named) {
            out += named->text;
        } else {
            // Two digits are written even for small bytes, since Ruby reads at most two after \x.
            // Byte 0x01 before the letter A gives \x01A, and the A remains a character of its own.
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    out += '"';
}

std::optional<std::vector<TelemetryVariable>> ReadTelemetryVariables(ITelemetrySdk& sdk, const TelemetryHeader& header)
{
    // Both limits are checked before the reserve, so a corrupt count cannot demand a huge
    // allocation. A count of 0 passes and leads to an empty hash.
    if (header.recordSize <= 0 || header.recordSize > kMaxTelemetryRecord || header.variableCount < 0 ||
        header.variableCount > kMaxTelemetryVariables)
        return std::nullopt;
    std::vector<TelemetryVariable> variables;
    variables.reserve(size_t(header.variableCount));
    for (int32_t index = 0; index < header.variableCount; ++index) {
        std::optional<TelemetryVariable> variable = sdk.GetVariable(index);
        if (!variable || !FitsRecord(*variable, header.recordSize))
            return std::nullopt;
        variables.push_back(*variable);
    }
    return variables;
}

std::string FormatTelemetryRecord(const std::vector<TelemetryVariable>& variables, std::span<const uint8_t> record)
{
    std::string out = "{\r\n";
    for (size_t i = 0; i < variables.size(); ++i) {
        const TelemetryVariable& variable = variables[i];
        // Checked again, now against the bytes really given, as the variables may have been read
        // for a record of another size. The min keeps the cast to int32 in range.
        if (!FitsRecord(variable, int32_t(std::min<size_t>(record.size(), kMaxTelemetryRecord))))
            return std::string(kNoTelemetry);
        if (i > 0)
            out += ",\r\n";
        // A name may fill all 32 bytes with no zero at its end, so its length is bounded by the
        // array.
        AppendRubyInspect(out, std::string_view(variable.name, strnlen(variable.name, sizeof(variable.name))));
        out += "=>";
        AppendValue(out, variable, record);
    }
    out += "\r\n}\r\n";
    return out;
}

std::string TelemetryRecordText(ITelemetrySdk& sdk, std::span<const uint8_t> record)
{
    const std::optional<TelemetryHeader> header = sdk.GetHeader();
    // A negative record size becomes a huge size_t in this comparison and so matches no record.
    if (!header || record.empty() || size_t(header->recordSize) != record.size())
        return std::string(kNoTelemetry);
    const std::optional<std::vector<TelemetryVariable>> variables = ReadTelemetryVariables(sdk, *header);
    return variables ? FormatTelemetryRecord(*variables, record) : std::string(kNoTelemetry);
}
