/*
 * Splits the list into lines and passes each through a chain of steps, where an empty optional at
 * one step drops that line and leaves the rest untouched. The URI is first reduced to its raw
 * path, then cut at query or fragment, unescaped to UTF-8 and converted to the code page. The
 * string views point into the caller's text, so that text must outlive the call; the returned
 * paths are copies.
 */
#include "platform/window/UriList.h"

#include "platform/mfc/Cp1252.h"
#include "platform/win/Crt.h"

#include <cctype>
#include <optional>
#include <string>

namespace {

std::optional<std::string> PercentDecoded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must exist: "%41" has size 3 and passes with i = 0, while "%4" has size 2
        // and fails.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = crt::HexDigitValue(text[i + 1]), low = crt::HexDigitValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += char(high * 16 + low);
        i += 2;
    }
    return out;
}

// Only text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

// The path part of a file URI of this machine; empty for anything else.
std::optional<std::string_view> LocalPathOf(std::string_view uri)
{
    if (!StartsWithNoCase(uri, "file:"))
        return std::nullopt;
    uri.remove_prefix(5);
    // Without an authority the path must be absolute: "file:/a" gives "/a", while "file:a" is
    // refused.
    if (uri.substr(0, 2) != "//")
        return uri.substr(0, 1) == "/" ? std::optional<std::string_view>(uri) : std::nullopt;
    uri.remove_prefix(2);
    const size_t slash = uri.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const std::string_view host = uri.substr(0, slash);
    // The length test turns the prefix match into equality, so "localhost.example" is refused.
    if (!host.empty() && (host.size() != 9 || !StartsWithNoCase(host, "localhost")))
        return std::nullopt;
    return uri.substr(slash);
}

std::optional<CString> PathOf(std::string_view uri)
{
    const std::optional<std::string_view> raw = LocalPathOf(uri);
    if (!raw)
        return std::nullopt;
    // Query and fragment are not part of a file's name.
    const std::string_view path = raw->substr(0, raw->find_first_of("?#"));
    // Decoding follows the cut, so an escaped %3F or %23 stays part of the name.
    const std::optional<std::string> utf8 = PercentDecoded(path);
    if (!utf8 || utf8->find('\0') != std::string::npos)
        return std::nullopt;
    const std::string page = cp1252::FromUtf8(*utf8);
    // Converting back must give the same bytes, which catches characters replaced or lost on the
    // way.
    if (cp1252::ToUtf8(page) != *utf8 || page.size() > size_t(kMaxDroppedPath))
        return std::nullopt;
    return CString(page.c_str());
}

} // namespace

std::vector<CString> DecodeUriList(std::string_view list)
{
    std::vector<CString> paths;
    while (!list.empty()) {
        const size_t end = list.find('\n');
        std::string_view line = list.substr(0, end);
        // A last line without a newline takes all that remains, which ends the loop.
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        if (std::optional<CString> path = PathOf(line))
            paths.push_back(*path);
    }
    return paths;
}
