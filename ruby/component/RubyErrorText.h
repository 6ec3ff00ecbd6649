#pragma once
// The status text of a Ruby error: the exception's message and the first line of its
// backtrace become "Line N: message (in method 'm')". A component's code is evaluated
// under the file name "eval" from line 3 on, so a backtrace's "eval:N" is the code's
// zero-based line N - 3.
#include <string>

struct RubyErrorText {
    std::string text;
    int line = -1; // zero-based line of the code, -1 when the error names none
};

// The line number the evaluated code's first line carries.
inline constexpr int kRubyCodeFirstLine = 3;
inline constexpr const char* kRubyCodeFileName = "eval";

RubyErrorText MakeRubyErrorText(const std::string& message, const std::string& backtrace, const std::string& method);
