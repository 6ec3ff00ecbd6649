#pragma once
// Putting the translator's text together: the pieces of a line are appended to the code
// text one after another, with no string made for the line or its parts.
#include "codegen/dsp/DspName.h"
#include "codegen/dsp/DspShortCopy.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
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
    // The pieces one after another (see the PieceRoom and PutPiece overloads below): room
    // for the most they can write is made once, and each is copied without its own test.
    template <class... Pieces> [[gnu::always_inline]] void Write(const Pieces&... pieces);
    // Room for at least `most` more characters, to be written from the pointer returned;
    // `EndAt` then counts in the text what was written, up to where it ended.
    [[gnu::always_inline]] char* Reserve(size_t most)
    {
        if (m_room.size() - m_size < most)
            Grow(most);
        return m_room.data() + m_size;
    }
    void EndAt(const char* end) { m_size = size_t(end - m_room.data()); }
    // Lines that differ only in their lane, one for each lane set in `lanes` (bits 0 to
    // 3), in lane order: a LaneDigit piece is the lane's digit, a DspLaneOf piece the
    // name's element of that lane. The first line is written piece by piece and every
    // further one is a copy of the line before with its lane digits changed.
    template <class... Pieces>
    [[gnu::always_inline]] void WriteLaneLines(unsigned lanes, const Pieces&... pieces);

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

[[gnu::noinline]] inline char* PutNumber(char* out, int value)
{
    return std::to_chars(out, out + 11, value).ptr;
}

template <class Text> [[gnu::noinline]] void AppendNumber(Text& code, int value)
{
    if constexpr (std::is_same_v<Text, DspCodeText>) {
        code.EndAt(PutNumber(code.Reserve(11), value));
        return;
    }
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

// --- Writing pieces into reserved room --------------------------------------------------
// PieceRoom is the most a piece can write; PutPiece writes it and returns where it ends.

template <size_t N> constexpr size_t PieceRoom(const char (&)[N])
{
    return N - 1;
}
inline size_t PieceRoom(std::string_view text)
{
    return text.size();
}
inline size_t PieceRoom(const DspName& name)
{
    return name.size();
}
constexpr size_t PieceRoom(char)
{
    return 1;
}
constexpr size_t PieceRoom(int)
{
    return 11;
}
inline size_t PieceRoom(DspLane lane)
{
    return lane.name.size() + 2 + PieceRoom(lane.lane);
}

template <size_t N> [[gnu::always_inline]] inline char* PutPiece(char* out, const char (&text)[N])
{
    std::memcpy(out, text, N - 1);
    return out + N - 1;
}
[[gnu::always_inline]] inline char* PutPiece(char* out, std::string_view text)
{
    return PutShortCopy(out, text.data(), text.size());
}
[[gnu::always_inline]] inline char* PutPiece(char* out, const DspName& name)
{
    return PutShortCopy(out, name.data(), name.size());
}
[[gnu::always_inline]] inline char* PutPiece(char* out, char c)
{
    *out = c;
    return out + 1;
}
[[gnu::always_inline]] inline char* PutPiece(char* out, int value)
{
    if (value >= 0 && value < 10) {
        *out = char('0' + value);
        return out + 1;
    }
    return PutNumber(out, value);
}
[[gnu::always_inline]] inline char* PutPiece(char* out, DspLane lane)
{
    out = PutPiece(out, lane.name);
    *out++ = '[';
    out = PutPiece(out, lane.lane);
    *out++ = ']';
    return out;
}

template <class... Pieces> inline void DspCodeText::Write(const Pieces&... pieces)
{
    char* out = Reserve((PieceRoom(pieces) + ... + 0));
    ((out = PutPiece(out, pieces)), ...);
    EndAt(out);
}

// The lane's digit plus `plus` (one digit still), in a line written by WriteLaneLines.
struct LaneDigit {
    int plus = 0;
};
// "name[lane]", in a line written by WriteLaneLines.
struct DspLaneOf {
    std::string_view name;
};

constexpr size_t PieceRoom(LaneDigit)
{
    return 1;
}
inline size_t PieceRoom(DspLaneOf lane)
{
    return lane.name.size() + 3;
}

// A piece of the first of the lane lines: where its lane digits stand is kept in `holes`.
struct DspLaneHoles {
    static constexpr int kMost = 20;
    int lane;
    int count = 0;
    size_t at[kMost];
    char zero[kMost]; // what the hole holds for lane 0
};

template <class Piece>
[[gnu::always_inline]] inline char* PutLanePiece(char* out, const Piece& piece, const char*,
                                                 DspLaneHoles&)
{
    return PutPiece(out, piece);
}
[[gnu::always_inline]] inline char* PutLanePiece(char* out, LaneDigit digit, const char* line,
                                                 DspLaneHoles& holes)
{
    const char zero = char('0' + digit.plus);
    holes.at[holes.count] = size_t(out - line);
    holes.zero[holes.count++] = zero;
    *out = char(zero + holes.lane);
    return out + 1;
}
[[gnu::always_inline]] inline char* PutLanePiece(char* out, DspLaneOf lane, const char* line,
                                                 DspLaneHoles& holes)
{
    out = PutPiece(out, lane.name);
    *out++ = '[';
    out = PutLanePiece(out, LaneDigit{}, line, holes);
    *out++ = ']';
    return out;
}

template <class... Pieces>
inline void DspCodeText::WriteLaneLines(unsigned lanes, const Pieces&... pieces)
{
    static_assert(sizeof...(Pieces) <= DspLaneHoles::kMost);
    lanes &= 15;
    if (lanes == 0)
        return;
    int lane = 0;
    while (!(lanes >> lane & 1))
        ++lane;
    DspLaneHoles holes;
    holes.lane = lane;
    char* const line = Reserve((PieceRoom(pieces) + ... + 0));
    char* out = line;
    ((out = PutLanePiece(out, pieces, line, holes)), ...);
    const size_t length = size_t(out - line);
    EndAt(out);
    for (++lane; lane < 4; ++lane) {
        if (!(lanes >> lane & 1))
            continue;
        char* copy = Reserve(length);
        std::memcpy(copy, copy - length, length);
        for (int h = 0; h < holes.count; ++h)
            copy[holes.at[h]] = char(holes.zero[h] + lane);
        EndAt(copy + length);
    }
}
