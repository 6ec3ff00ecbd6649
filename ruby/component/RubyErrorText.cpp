/*
 * Builds the status text of a Ruby error and finds the code line it belongs to. The line comes
 * from the backtrace, or from the message's own prefix when the backtrace gives none. The message
 * is then cut to its first line, freed of the receiver's inspection and trimmed, before the line
 * number and method name are put around it.
 */
#include "ruby/component/RubyErrorText.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

constexpr std::string_view kEvalPrefix = "eval:";

// The zero-based code line of "N..." after the prefix; -1 when no number or a line ahead of
// the code.
int CodeLine(std::string_view rest)
{
    long number = 0;
    size_t digits = 0;
    // Stopping at nine digits keeps the number within a 32-bit long.
    while (digits < rest.size() && digits < 9 && std::isdigit(static_cast<unsigned char>(rest[digits])))
        number = number * 10 + (rest[digits++] - '0');
    if (digits == 0)
        return -1;
    const long line = number - kRubyCodeFirstLine;
    return line >= 0 ? int(line) : -1;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// The receiver's inspection in "... for #<RubyEdit:0x...>" names the component's object,
// not anything the user wrote.
void CutReceiver(std::string& message)
{
    const size_t from = message.find("for #<RubyEdit");
    if (from == std::string::npos)
        return;
    const size_t close = message.find('>', from);
    // Without a closing '>' everything from "for" on is dropped.
    message.erase(from, close == std::string::npos ? std::string::npos : close + 1 - from);
}

void Trim(std::string& message)
{
    // The marks go before the white space, so "x ^" ends as "x" and not as "x" with a blank.
    while (!message.empty() && (message.back() == '>' || message.back() == '^'))
        message.pop_back();
    while (!message.empty() && std::isspace(static_cast<unsigned char>(message.back())))
        message.pop_back();
    size_t lead = 0;
    while (lead < message.size() && std::isspace(static_cast<unsigned char>(message[lead])))
        ++lead;
    message.erase(0, lead);
}

} // namespace

RubyErrorText MakeRubyErrorText(const std::string& messageIn, const std::string& backtrace, const std::string& method)
{
    RubyErrorText out;
    if (StartsWith(backtrace, kEvalPrefix))
        out.line = CodeLine(std::string_view(backtrace).substr(kEvalPrefix.size()));
    std::string message = messageIn;
    if (StartsWith(message, kEvalPrefix)) {
        message.erase(0, kEvalPrefix.size());
        if (out.line < 0)
            out.line = CodeLine(message);
        const size_t colon = message.find(':');
        if (colon != std::string::npos)
            message.erase(0, std::min(message.size(), colon + 2));
    }
    // Cut before CutReceiver, so its search for '>' stays within the first line.
    message = message.substr(0, message.find_first_of("\r\n"));
    CutReceiver(message);
    Trim(message);
    // The text counts lines from one, while out.line stays zero-based.
    if (out.line >= 0)
        message = "Line " + std::to_string(out.line + 1) + ": " + message;
    if (!method.empty())
        message += " (in method '" + method + "')";
    out.text = std::move(message);
    return out;
}
