/*
 * Walks one position forward through the text, so a read starts where the one before it stopped.
 * Number reads cut out a run of permitted characters and convert its beginning, which consumes the
 * whole run even when only part of it is a number. ReadTextField also records the field's start,
 * its value and whether unescaping changed it; PutBackFieldFrom relies on these to step back or to
 * rebuild the remaining text.
 */
#include "shell/presets/PresetTextReader.h"

#include "base/StringUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }
bool IsWhite(char ch) { return IsBlank(ch) || ch == '\r' || ch == '\n'; }

char Lower(char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch; }

// The sign at the front of a run; from_chars takes only a minus.
std::string_view WithoutPlus(std::string_view run)
{
    return !run.empty() && run[0] == '+' ? run.substr(1) : run;
}

} // namespace

std::string_view PresetTextReader::RunOf(std::string_view set)
{
    SkipBlanks();
    const std::string_view text = Text();
    const size_t begin = m_position;
    while (m_position < text.size() && set.find(text[m_position]) != std::string_view::npos)
        ++m_position;
    return text.substr(begin, m_position - begin);
}

CString PresetTextReader::ReadTextField(const CString& defaultValue)
{
    SkipBlanks();
    const std::string_view text = Text();
    const size_t begin = m_position;
    while (m_position < text.size() && text[m_position] != '\t' && text[m_position] != '\r' &&
           text[m_position] != '\n')
        ++m_position;
    m_fieldStart = begin;
    if (m_position == begin) {
        m_lastField = defaultValue;
        m_lastFieldRaw = true;
        return defaultValue;
    }
    CString field(text.data() + begin, int(m_position - begin));
    m_lastFieldRaw = !UnescapeText(field);
    m_lastField = field;
    return field;
}

int32_t PresetTextReader::ReadTextInt(int32_t defaultValue)
{
    // One plus and then one minus may precede the digits, and the first other character ends the
    // number: "12-5" gives 12, "+-7" gives -7 and "-+7" gives 0.
    const std::string_view run = RunOf("0123456789+-");
    if (run.empty())
        return defaultValue;
    std::string_view digits = WithoutPlus(run);
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative)
        digits.remove_prefix(1);
    int64_t value = 0;
    for (char ch : digits) {
        if (ch < '0' || ch > '9')
            break;
        // The cap at 2^32 keeps the product within 64 bits however many digits follow, yet lies
        // outside the int32 range, so the clamp below still sees an overflow: 99999999999 ends as
        // 2147483647.
        value = std::min<int64_t>(value * 10 + (ch - '0'), int64_t(1) << 32);
    }
    value = negative ? -value : value;
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

float PresetTextReader::ReadTextFloat(float defaultValue)
{
    const std::string_view run = RunOf("0123456789+-eE.");
    if (run.empty())
        return defaultValue;
    const std::string_view number = WithoutPlus(run);
    // Once the plus is gone, from_chars would accept the "-5" left of "+-5"; ReadTextInt does read
    // that form as -5.
    if (number.size() < run.size() && !number.empty() && number[0] == '-')
        return 0.0f; // "+-": no number
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(),
                                              value, std::chars_format::general);
    (void)end;
    if (error == std::errc::invalid_argument)
        return 0.0f;
    // Two checks are needed: 1e400 already fails as a double, while 1e39 fits a double and becomes
    // infinite only as a float.
    if (error == std::errc::result_out_of_range || !std::isfinite(float(value)))
        throw PresetTextRefused();
    return float(value);
}

void PresetTextReader::ReadTextLine()
{
    const std::string_view text = Text();
    while (m_position < text.size() && text[m_position] != '\r' && text[m_position] != '\n')
        ++m_position;
}

void PresetTextReader::SkipWhiteSpace()
{
    const std::string_view text = Text();
    while (m_position < text.size() && IsWhite(text[m_position]))
        ++m_position;
}

void PresetTextReader::SkipBlanks()
{
    const std::string_view text = Text();
    while (m_position < text.size() && IsBlank(text[m_position]))
        ++m_position;
}

bool PresetTextReader::TakeWordNoCase(std::string_view word)
{
    const std::string_view text = Text();
    if (text.size() - m_position < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (Lower(text[m_position + i]) != Lower(word[i]))
            return false;
    // The position moves only after a full match, so a caller can try another word at the same
    // place.
    m_position += word.size();
    return true;
}

bool PresetTextReader::TakeChar(char ch)
{
    const std::string_view text = Text();
    if (m_position >= text.size() || text[m_position] != ch)
        return false;
    ++m_position;
    return true;
}

void PresetTextReader::PutBackFieldFrom(size_t offset)
{
    offset = std::min(offset, size_t(m_lastField.GetLength()));
    if (m_lastFieldRaw) {
        // The field stands in the text as it was read: step back into it.
        m_position = m_fieldStart + offset;
        return;
    }
    const std::string_view text = Text();
    // Text() may be a view of m_spliced itself, so the new text is completed in a separate string
    // before it replaces the old one.
    std::string rest(m_lastField.GetString() + offset, size_t(m_lastField.GetLength()) - offset);
    rest.append(text.substr(m_position));
    m_spliced = std::move(rest);
    m_isSpliced = true;
    m_position = 0;
}

int32_t PresetTextReader::ReadArrayMark()
{
    SkipBlanks();
    if (!TakeChar('('))
        throw PresetTextRefused();
    // Blanks may stand before the number but not after it: "( 8)" is read, "(8 )" is refused, and
    // "()" gives 0.
    const int32_t lines = ReadTextInt(0);
    if (!TakeChar(')'))
        throw PresetTextRefused();
    return lines;
}
