#pragma once
// Putting the translator's text together: the pieces of a line are appended to the code
// text one after another, with no string made for the line or its parts.
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

// "name[lane]": one lane (or the lane at a byte offset) of a variable.
struct DspLane {
    std::string_view name;
    int lane;
};

inline void AppendPiece(std::string& code, std::string_view text)
{
    code += text;
}

inline void AppendPiece(std::string& code, char c)
{
    code += c;
}

inline void AppendPiece(std::string& code, int value)
{
    char buffer[16];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    code.append(buffer, size_t(r.ptr - buffer)); // (pointer, pointer) would make a string first
}

inline void AppendPiece(std::string& code, DspLane lane)
{
    code += lane.name;
    code += '[';
    AppendPiece(code, lane.lane);
    code += ']';
}

template <class... Pieces> void AppendPieces(std::string& code, const Pieces&... pieces)
{
    (AppendPiece(code, pieces), ...);
}
