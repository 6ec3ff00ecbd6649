/*
 * Turns SFZ text into regions in two passes: TokenizeSfz cuts the text into views with line
 * numbers, then Parse walks them with one shared index that ApplyOpcodes, ApplySample and SkipLine
 * move forward. Each region starts as a copy of the group so far, and ApplySample gives it the
 * resolved path and any loop the reader finds. The tokens point into the text, so it must outlive
 * them.
 */
#include "components/system/waves/SfzParser.h"

#include "base/CParsePath.h"

#include <utility>

namespace {

constexpr std::string_view kGroup = "<group>";
constexpr std::string_view kRegion = "<region>";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool IsComment(std::string_view token)
{
    return token.starts_with("//");
}

bool IsHeader(std::string_view token)
{
    return token == kGroup || token == kRegion;
}

// Moves at past the tokens of the comment's line.
void SkipLine(const std::vector<SfzToken>& tokens, size_t& at)
{
    const int line = tokens[at].line;
    while (at < tokens.size() && tokens[at].line == line)
        ++at;
}

bool HoldsWav(const CString& text)
{
    // The search runs on an upper-case copy, so the value keeps its own case, and a match anywhere
    // in it counts.
    CString upper = text;
    upper.MakeUpper();
    return upper.Find(".WAV") >= 0;
}

CString Text(std::string_view view)
{
    return CString(view.data(), int(view.size()));
}

} // namespace

// Two blanks between words leave an empty token: "a  b" gives "a", "" and "b". Empty text still
// yields one empty token.
std::vector<SfzToken> TokenizeSfz(std::string_view text)
{
    std::vector<SfzToken> tokens;
    int line = 0;
    size_t start = 0;
    auto close = [&](size_t end) { tokens.push_back({text.substr(start, end - start), line}); };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '\n' && !IsBlank(text[i])) {
            ++i;
            continue;
        }
        close(i);
        size_t runEnd = i;
        while (runEnd < text.size() && IsBlank(text[runEnd]))
            ++runEnd;
        if (runEnd < text.size() && text[runEnd] == '\n') {
            // The blanks before a line end and the end itself: one separator.
            start = i = runEnd + 1;
            ++line;
            continue;
        }
        // Every further blank of the run separates once more: an empty token each.
        for (size_t blank = i + 1; blank < runEnd; ++blank)
            tokens.push_back({text.substr(blank, 0), line});
        start = i = runEnd;
    }
    close(text.size());
    return tokens;
}

CString ResolveSfzSamplePath(const CString& sfzFolder, const CString& value)
{
    const CParsePath path(value);
    if (path.IsRelative())
        return path.GetAbsolutePath(sfzFolder);
    if (path.GetFolder().IsEmpty())
        return sfzFolder + value;
    return value;
}

SfzParser::SfzParser(CString folder, LoopReader readLoop)
    : m_folder(std::move(folder)), m_readLoop(std::move(readLoop))
{
}

bool SfzParser::Parse(std::string_view text, SfzRegion& group, std::vector<SfzRegion>& regions) const
{
    const std::vector<SfzToken> tokens = TokenizeSfz(text);
    size_t at = 0;
    while (at < tokens.size()) {
        const std::string_view token = tokens[at].text;
        if (IsComment(token)) {
            SkipLine(tokens, at);
            continue;
        }
        ++at;
        if (token == kGroup) {
            if (!ApplyOpcodes(tokens, at, group))
                return false;
        } else if (token == kRegion) {
            // The copy takes over the group's unset too, so after a group with a sample even a
            // region without opcodes is added.
            SfzRegion region = group;
            if (!ApplyOpcodes(tokens, at, region))
                return false;
            if (!region.unset)
                regions.push_back(std::move(region));
        }
    }
    return true;
}

bool SfzParser::ApplyOpcodes(const std::vector<SfzToken>& tokens, size_t& at, SfzRegion& region) const
{
    // Stops on the header without consuming it, because Parse has to see it. A header other than
    // those two does not end the loop, so opcodes behind it still go to the current region.
    while (at < tokens.size() && !IsHeader(tokens[at].text)) {
        const std::string_view token = tokens[at].text;
        if (IsComment(token)) {
            SkipLine(tokens, at);
            continue;
        }
        ++at;
        const size_t equals = token.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view name = token.substr(0, equals);
        const std::string_view value = token.substr(equals + 1);
        if (name == "sample") {
            if (!ApplySample(tokens, at, value, region))
                return false;
        } else {
            ApplySfzOpcode(region, name, Text(value));
        }
    }
    return true;
}

bool SfzParser::ApplySample(const std::vector<SfzToken>& tokens, size_t& at, std::string_view first,
                            SfzRegion& region) const
{
    CString value = Text(first);
    // The name "my  kick.wav" arrives as "my", "" and "kick.wav"; one space before each further
    // token restores both spaces. A line end does not stop the search.
    while (!HoldsWav(value)) {
        if (at == tokens.size())
            return false;
        value += ' ';
        value += Text(tokens[at++].text);
    }
    region.sample = ResolveSfzSamplePath(m_folder, value);
    region.unset = false;
    // A loop from the file fills only bounds that are still 0, so non-zero values set earlier, in
    // the group or the region, stay; a 0 counts as not given. The loop mode is replaced in any
    // case.
    if (const std::optional<SampleLoop> loop = m_readLoop ? m_readLoop(region.sample) : std::nullopt) {
        if (region.ints[sfzLoopStart] == 0)
            region.ints[sfzLoopStart] = loop->start;
        if (region.ints[sfzLoopEnd] == 0)
            region.ints[sfzLoopEnd] = loop->end;
        region.ints[sfzLoopMode] = sfzLoopContinuous;
    }
    return true;
}
