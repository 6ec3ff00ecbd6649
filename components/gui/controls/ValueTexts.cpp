#include "components/gui/controls/ValueTexts.h"

#include "base/StringUtils.h"
#include "components/gui/draw/DashStyleText.h"
#include "engine/protocol/CMidiMessage.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/StringFormat.h"
#include "platform/win/Crt.h"

#include <algorithm>
#include <initializer_list>
#include <span>

namespace {

constexpr float kDefaultPenWidth = 0.2f; // grid units
constexpr float kDefaultFontSize = 1.0f; // grid units
constexpr const char* kDefaultFontName = "Arial";
constexpr Gdiplus::ARGB kWhite = 0xFFFFFFFF;

struct ColourName {
    const char* name;
    Gdiplus::ARGB opaque;
};

constexpr ColourName kColourNames[] = {
    {"BLACK", 0xFF000000}, {"WHITE", 0xFFFFFFFF}, {"RED", 0xFFFF0000},   {"GREEN", 0xFF00FF00},
    {"BLUE", 0xFF0000FF},  {"YELLOW", 0xFFFFFF00}, {"GREY", 0xFF808080},
};
constexpr Gdiplus::ARGB kHalfTransparent = 0x80000000;

constexpr const char* kYesWords[] = {"TRUE", "YES", "T", "Y", "ON"};

// A keyword found anywhere in a piece gives its value; the first row found wins.
struct Keyword {
    const char* word;
    int value;
};

constexpr Keyword kFontStyleWords[] = {{"BOLD", 1}, {"ITALIC", 2}, {"UNDERLINE", 4}, {"STRIKE", 8}};
constexpr Keyword kFlagWords[] = {{"RIGHTTO", 1}, {"VERT", 2}, {"NOWRAP", 4096}};
constexpr Keyword kAlignmentWords[] = {{"CENT", 1}, {"RIGHT", 2}, {"FAR", 2}};
constexpr Keyword kLineAlignmentWords[] = {{"CENT", 1}, {"BOTT", 2}, {"DOWN", 2}, {"FAR", 2}};

struct MidiKind {
    int status;
    const char* format; // the data bytes, then the channel
};

constexpr MidiKind kMidiKinds[] = {
    {0x90, "NOTEON note=%d vel=%d ch=%d"},    {0x80, "NOTEOFF note=%d vel=%d ch=%d"},
    {0xB0, "CC data1=%d data2=%d ch=%d"},     {0xC0, "PROGCHG data1=%d data2=%d ch=%d"},
    {0xD0, "ATOUCH data1=%d data2=%d ch=%d"},
};
constexpr int kPitchBend = 0xE0;

CString Upper(CString text)
{
    text.MakeUpper();
    return text;
}

int AddedKeywords(const CString& upper, std::span<const Keyword> words)
{
    int sum = 0;
    for (const Keyword& row : words)
        if (upper.Find(row.word) >= 0)
            sum += row.value;
    return sum;
}

int FirstKeyword(const CString& upper, std::span<const Keyword> words)
{
    for (const Keyword& row : words)
        if (upper.Find(row.word) >= 0)
            return row.value;
    return 0;
}

// A number, and only when that reads as 0 the keywords of the upper-cased piece.
template <class Combine> int NumberOrKeywords(const CString& piece, Combine combine)
{
    const int32_t number = crt::atol(piece.GetString());
    return number != 0 ? number : combine(Upper(piece));
}

int ColourByte(const CString& piece)
{
    return std::clamp(int(crt::atol(piece.GetString())), 0, 255);
}

Gdiplus::ARGB ReadColourTuple(CString text)
{
    text.TrimLeft('(');
    text.TrimRight(')');
    if (text.IsEmpty())
        return kWhite;
    const std::vector<CString> pieces = ValueTexts::SplitList(text, ":");
    if (pieces.size() != 4)
        return kWhite;
    Gdiplus::ARGB colour = 0;
    for (const CString& piece : pieces)
        colour = (colour << 8) | Gdiplus::ARGB(ColourByte(piece));
    return colour;
}

float ReadFloat(const CString& text)
{
    return float(crt::atof(text.GetString()));
}

} // namespace

ValueTexts::ValueTexts(FontNames fontNames) : m_fontNames(fontNames) {}

ValueTexts::~ValueTexts() = default;

std::vector<CString> ValueTexts::SplitList(const CString& text, const char* separator)
{
    std::vector<CString> pieces;
    SplitString(text, pieces, separator, true, true);
    return pieces;
}

Gdiplus::ARGB ValueTexts::ReadColour(CString text)
{
    text.MakeUpper();
    if (!text.IsEmpty() && text[0] == '(')
        return ReadColourTuple(text);
    for (const ColourName& row : kColourNames) {
        if (text == row.name)
            return row.opaque;
        if (text == CString("T") + row.name)
            return (row.opaque & 0x00FFFFFF) | kHalfTransparent;
    }
    return kWhite;
}

Gdiplus::RectF ValueTexts::ReadArea(const CString& text)
{
    CString rest = text;
    rest.Trim();
    float parts[4] = {};
    for (int i = 0; i < 3; ++i) {
        const int comma = rest.Find(',');
        if (comma < 0)
            continue;
        parts[i] = ReadFloat(rest.Left(comma));
        rest = rest.Mid(comma + 1);
    }
    parts[3] = ReadFloat(rest);
    return Gdiplus::RectF(parts[0], parts[1], parts[2], parts[3]);
}

bool ValueTexts::ReadYesNo(CString text)
{
    text.MakeUpper();
    return std::any_of(std::begin(kYesWords), std::end(kYesWords),
                       [&](const char* word) { return text == word; });
}

int ValueTexts::ReadFontStyle(const CString& piece)
{
    return NumberOrKeywords(piece, [](const CString& upper) { return AddedKeywords(upper, kFontStyleWords); });
}

int ValueTexts::ReadFormatFlags(const CString& piece)
{
    return NumberOrKeywords(piece, [](const CString& upper) { return AddedKeywords(upper, kFlagWords); });
}

int ValueTexts::ReadAlignment(const CString& piece)
{
    return NumberOrKeywords(piece, [](const CString& upper) { return FirstKeyword(upper, kAlignmentWords); });
}

int ValueTexts::ReadLineAlignment(const CString& piece)
{
    return NumberOrKeywords(piece,
                            [](const CString& upper) { return FirstKeyword(upper, kLineAlignmentWords); });
}

bool ValueTexts::MidiText(const CMidiMessage& message, CString& text)
{
    if (message.IsSysex())
        return false;
    const int channel = message.m_channel;
    if (message.m_status == kPitchBend) {
        text = crt::Format("PBEND bend=%d ch=%d", int(message.m_data2), channel).c_str();
        return true;
    }
    for (const MidiKind& row : kMidiKinds) {
        if (row.status != message.m_status)
            continue;
        text = crt::FormatArgs(row.format, std::initializer_list<crt::FormatArg>{
                                               int32_t(message.m_data1), int32_t(message.m_data2), int32_t(channel)})
                   .c_str();
        return true;
    }
    return false;
}

Gdiplus::ARGB* ValueTexts::Colour(const CString& text)
{
    m_colour = ReadColour(text);
    return &m_colour;
}

Gdiplus::RectF* ValueTexts::Area(const CString& text)
{
    m_area = ReadArea(text);
    return &m_area;
}

Gdiplus::Pen* ValueTexts::Pen(const CString& text, float zoom)
{
    const std::vector<CString> pieces = SplitList(text);
    float width = kDefaultPenWidth * zoom;
    Gdiplus::DashStyle style = Gdiplus::DashStyleSolid;
    if (!pieces.empty())
        m_colour = ReadColour(pieces[0]);
    if (pieces.size() >= 2)
        width = ReadFloat(pieces[1]) * zoom;
    if (pieces.size() >= 3)
        style = DashStyleOfText(pieces[2]);
    m_pen.reset();
    m_pen = std::make_unique<Gdiplus::Pen>(Gdiplus::Color(m_colour), width);
    m_pen->SetDashStyle(style);
    return m_pen.get();
}

Gdiplus::Font* ValueTexts::Font(const CString& text, float zoom)
{
    const std::vector<CString> pieces = SplitList(text);
    CString name = kDefaultFontName;
    float size = kDefaultFontSize;
    int style = Gdiplus::FontStyleRegular;
    const size_t piecesForName = m_fontNames == FontNames::NameAlone ? 1 : 2;
    if (pieces.size() >= piecesForName)
        name = pieces[0];
    if (pieces.size() >= 2)
        size = ReadFloat(pieces[1]);
    if (pieces.size() >= 3)
        style = ReadFontStyle(pieces[2]);
    m_font.reset();
    m_font = std::make_unique<Gdiplus::Font>(name, size * zoom, style, Gdiplus::UnitPixel);
    return m_font.get();
}

Gdiplus::StringFormat* ValueTexts::StringFormat(const CString& text)
{
    const std::vector<CString> pieces = SplitList(text);
    int values[3] = {};
    int (*const readers[3])(const CString&) = {ReadFormatFlags, ReadAlignment, ReadLineAlignment};
    for (size_t i = 0; i < std::min<size_t>(pieces.size(), 3); ++i)
        values[i] = readers[i](pieces[i]);
    m_format.reset();
    m_format = std::make_unique<Gdiplus::StringFormat>(0, Gdiplus::LanguageNeutral);
    m_format->SetFormatFlags(values[0]);
    m_format->SetAlignment(Gdiplus::StringAlignment(values[1]));
    m_format->SetLineAlignment(Gdiplus::StringAlignment(values[2]));
    return m_format.get();
}

template <class T, class Read>
std::vector<T>* ValueTexts::BuildList(std::unique_ptr<std::vector<T>>& list, bool& dirty, const CString& text,
                                      Read read)
{
    if (!dirty)
        return list.get();
    dirty = false;
    const std::vector<CString> pieces = SplitList(text);
    if (pieces.empty()) {
        list.reset();
        return nullptr;
    }
    auto built = std::make_unique<std::vector<T>>();
    built->reserve(pieces.size());
    for (const CString& piece : pieces)
        built->push_back(read(piece));
    list = std::move(built);
    return list.get();
}

std::vector<float>* ValueTexts::FloatList(const CString& text)
{
    return BuildList(m_floats, m_floatsDirty, text, ReadFloat);
}

std::vector<int>* ValueTexts::IntList(const CString& text)
{
    return BuildList(m_ints, m_intsDirty, text, [](const CString& piece) { return int(crt::atol(piece.GetString())); });
}

std::vector<CString>* ValueTexts::StringList(const CString& text)
{
    return BuildList(m_strings, m_stringsDirty, text, [](const CString& piece) { return piece; });
}

void ValueTexts::MarkTextChanged()
{
    m_floatsDirty = m_intsDirty = m_stringsDirty = true;
}
