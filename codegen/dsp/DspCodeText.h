#pragma once
// Putting the translator's text together: the pieces of a line are appended to the code
// text one after another, with no string made for the line or its parts.
#include <charconv>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

// The code text of one translation. It is only ever appended to, a few characters at a
// time and hundreds of thousands of times a text, so an append is a test for room and a
// copy: the room is a string whose whole length may be written, the text its first
// size() characters.
class DspCodeText {
public:
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // Keeps the room for the next text.
    void clear() { m_size = 0; }
    std::string_view View() const { return {m_room.data(), m_size}; }

    [[gnu::always_inline]] void append(const char* text, size_t count)
    {
        if (m_room.size() - m_size < count)
            Grow(count);
        std::memcpy(m_room.data() + m_size, text, count);
        m_size += count;
    }
    // Room for `count` more characters at the end, counted in the text: the caller writes
    // every one of them.
    [[gnu::always_inline]] char* Extend(size_t count)
    {
        if (m_room.size() - m_size < count)
            Grow(count);
        char* end = m_room.data() + m_size;
        m_size += count;
        return end;
    }
    DspCodeText& operator+=(std::string_view text)
    {
        append(text.data(), text.size());
        return *this;
    }
    // A literal's length is known where it is written, so its copy is a few moves.
    template <size_t N> [[gnu::always_inline]] DspCodeText& operator+=(const char (&text)[N])
    {
        append(text, N - 1);
        return *this;
    }
    DspCodeText& operator+=(char c)
    {
        if (m_room.size() == m_size)
            Grow(1);
        m_room[m_size++] = c;
        return *this;
    }

private:
    void Grow(size_t count);

    std::string m_room;
    size_t m_size = 0;
};

// "name[lane]": one lane (or the lane at a byte offset) of a variable.
struct DspLane {
    std::string_view name;
    int lane;
};

// The pieces go into a DspCodeText or a std::string alike.
template <class Text> void AppendPiece(Text& code, std::string_view text)
{
    code += text;
}

// A literal, copied at the length its type gives (no piece has a null inside).
template <class Text, size_t N>
[[gnu::always_inline]] inline void AppendPiece(Text& code, const char (&text)[N])
{
    code.append(text, N - 1);
}

template <class Text> void AppendPiece(Text& code, char c)
{
    code += c;
}

template <class Text> [[gnu::noinline]] void AppendNumber(Text& code, int value)
{
    char buffer[16];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    code.append(buffer, size_t(r.ptr - buffer)); // (pointer, pointer) would make a string first
}

template <class Text> inline void AppendPiece(Text& code, int value)
{
    if (value >= 0 && value < 10) // lanes, registers, predicates: nearly every number
        code += char('0' + value);
    else
        AppendNumber(code, value);
}

// Put in line: lanes are most of the lines of the lane-by-lane code.
template <class Text> [[gnu::always_inline]] inline void AppendPiece(Text& code, DspLane lane)
{
    code += lane.name;
    code += '[';
    AppendPiece(code, lane.lane);
    code += ']';
}

template <class Text, class... Pieces> void AppendPieces(Text& code, const Pieces&... pieces)
{
    (AppendPiece(code, pieces), ...);
}
