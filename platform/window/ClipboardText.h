#pragma once
// CF_TEXT as other programs see it and back: Windows-1252 with "\r\n" line ends here,
// UTF-8 (or Latin-1) with bare '\n' on the display server.
#include <optional>
#include <string>
#include <string_view>

namespace clipboard_text {

// Our CF_TEXT as UTF-8 with '\n' line ends.
std::string ToServerUtf8(std::string_view cfText);
// Our CF_TEXT as Latin-1 (STRING): characters outside it become '?'.
std::string ToServerLatin1(std::string_view cfText);
// UTF-8 from another owner as CF_TEXT: every line end becomes "\r\n", a character the
// code page cannot show becomes '?'.
std::string FromServerUtf8(std::string_view utf8);
std::string FromServerLatin1(std::string_view latin1);

} // namespace clipboard_text
