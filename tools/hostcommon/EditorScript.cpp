/*
 * Turns the text of an editor script into ScriptLine records, one for each line that holds an
 * event, and stops at the first bad line with a ScriptError carrying its number. ParseEditorScript
 * splits the text at newlines and hands each line to ParseEditorScriptLine, which runs a
 * LineParser over it. That parser cuts the whole line into tokens in its constructor; Parse then
 * consumes them from left to right, the verb deciding which operands follow. QuoteScriptText goes
 * the other way and writes a text in the quoted form the parser reads.
 */
#include "tools/hostcommon/EditorScript.h"

#include "tools/hostcommon/HostNumbers.h"

#include <X11/Xlib.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>

namespace {

// The quoted flag keeps "5" apart from 5: numbers, points, sizes, buttons and keys refuse a quoted
// token, while file names take either form.
struct Token {
    std::string text;
    bool quoted = false;
};

struct VerbRow {
    const char* name;
    ScriptVerb verb;
    bool takesModifiers;
};

// The array size is written out and has to match the rows: a missing row would leave a null name
// for ReadVerb to compare with. A verb with operands also needs its case in Parse, or they are
// rejected there as unexpected.
constexpr std::array<VerbRow, 28> kVerbs{{
    {"move", ScriptVerb::Move, true},
    {"press", ScriptVerb::Press, true},
    {"release", ScriptVerb::Release, true},
    {"click", ScriptVerb::Click, true},
    {"double-click", ScriptVerb::DoubleClick, true},
    {"drag", ScriptVerb::Drag, true},
    {"wheel", ScriptVerb::Wheel, true},
    {"key", ScriptVerb::Key, true},
    {"keydown", ScriptVerb::KeyDown, true},
    {"keyup", ScriptVerb::KeyUp, true},
    {"type", ScriptVerb::Type, false},
    {"menu", ScriptVerb::Menu, false},
    {"wait", ScriptVerb::Wait, false},
    {"advance", ScriptVerb::Advance, false},
    {"png", ScriptVerb::Png, false},
    {"save", ScriptVerb::Save, false},
    {"undo", ScriptVerb::Undo, false},
    {"redo", ScriptVerb::Redo, false},
    {"focus-away", ScriptVerb::FocusAway, false},
    {"png-screen", ScriptVerb::PngScreen, false},
    {"clipboard", ScriptVerb::Clipboard, false},
    {"print-clipboard", ScriptVerb::PrintClipboard, false},
    {"clipboard-image", ScriptVerb::ClipboardImage, false},
    {"drop", ScriptVerb::Drop, false},
    {"window-png", ScriptVerb::WindowPng, false},
    {"window-close", ScriptVerb::WindowClose, false},
    {"print-clipboard-image", ScriptVerb::PrintClipboardImage, false},
    {"export", ScriptVerb::Export, false},
}};

struct ModifierRow {
    const char* name;
    unsigned bit;
};
// Each modifier needs a bit of its own, because ReadVerb finds a repeated one by testing its bit.
constexpr std::array<ModifierRow, 3> kModifiers{{{"ctrl", kScriptCtrl}, {"shift", kScriptShift}, {"alt", kScriptAlt}}};

struct ButtonRow {
    const char* name;
    ScriptButton button;
};
constexpr std::array<ButtonRow, 3> kButtons{
    {{"left", ScriptButton::Left}, {"right", ScriptButton::Right}, {"middle", ScriptButton::Middle}}};

class LineParser {
public:
    // The number is stored before Tokenize runs, since a bad quote already fails there and the
    // error names the line.
    LineParser(std::string_view line, int number) : m_number(number) { Tokenize(line); }

    // True for a blank line and for one with nothing but a comment.
    bool Empty() const { return m_tokens.empty(); }

    ScriptLine Parse()
    {
        ScriptLine out;
        out.number = m_number;
        const Token& head = Next("a verb");
        if (head.quoted)
            Fail("a verb is a word, not a quoted text");
        ReadVerb(head.text, out);
        switch (out.verb) {
        case ScriptVerb::Move:
            out.points.push_back(Point());
            break;
        case ScriptVerb::Press:
        case ScriptVerb::Release:
        case ScriptVerb::Click:
        case ScriptVerb::DoubleClick:
            out.points.push_back(Point());
            // The button is optional; without one, out.button keeps the value a new ScriptLine
            // has.
            if (More())
                out.button = Button(Next("a button"));
            break;
        case ScriptVerb::Drag:
            ReadDrag(out);
            break;
        case ScriptVerb::Wheel:
            // The notches come before the point, as in "wheel -1 100,50". The range includes 0,
            // which is therefore refused separately.
            out.count = Number("the notches", -kScriptMaxWheelNotches, kScriptMaxWheelNotches);
            if (out.count == 0)
                Fail("a wheel of 0 notches does nothing");
            out.points.push_back(Point());
            break;
        case ScriptVerb::Key:
        case ScriptVerb::KeyDown:
        case ScriptVerb::KeyUp:
            ReadKey(out);
            break;
        case ScriptVerb::Type:
            out.text = Quoted("the text to type");
            break;
        case ScriptVerb::Menu:
            ReadMenu(out);
            break;
        case ScriptVerb::Wait:
            out.timer = unsigned(Number("the timer id", 1, 0x7FFFFFFF));
            out.count = Number("the number of ticks", 1, kScriptMaxRepeat);
            break;
        case ScriptVerb::Advance:
            out.count = Number("the milliseconds", 0, kScriptMaxAdvanceMs);
            break;
        case ScriptVerb::Png:
        case ScriptVerb::Save:
        case ScriptVerb::ClipboardImage:
        case ScriptVerb::PrintClipboardImage:
        case ScriptVerb::WindowPng:
            out.text = Next("a file").text;
            // Only a quoted "" can be empty here, as a bare word has at least one character.
            if (out.text.empty())
                Fail("the file name is empty");
            break;
        case ScriptVerb::Undo:
        case ScriptVerb::Redo:
            out.count = More() ? Number("the number of steps", 1, kScriptMaxRepeat) : 1;
            break;
        case ScriptVerb::PngScreen:
            out.text = Next("a file").text;
            if (out.text.empty())
                Fail("the file name is empty");
            out.points.push_back(Point());
            ReadSize(out);
            break;
        case ScriptVerb::Clipboard:
            out.text = Quoted("the clipboard's text");
            break;
        case ScriptVerb::FocusAway:
        case ScriptVerb::PrintClipboard:
        case ScriptVerb::WindowClose:
            break;
        case ScriptVerb::Drop:
            ReadDrop(out);
            break;
        case ScriptVerb::Export:
            out.text = Next("exe or vst").text;
            if (out.text != "exe" && out.text != "vst")
                Fail("the export is exe or vst, not \"" + out.text + "\"");
            if (More())
                out.points.push_back(Point());
            break;
        }
        // Catches whatever the verb's case left unread: "click 10,20 left right" fails at "right".
        if (More())
            Fail("unexpected \"" + m_tokens[m_next].text + "\" after the event");
        return out;
    }

private:
    [[noreturn]] void Fail(const std::string& why) const { throw ScriptError(m_number, why); }

    void Tokenize(std::string_view line)
    {
        size_t i = 0;
        while (i < line.size()) {
            const char c = line[i];
            // A carriage return counts as a blank, so lines ending in CR LF parse like those
            // ending in LF.
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
                continue;
            }
            if (c == '#')
                return;
            Token token;
            if (c == '"') {
                token.quoted = true;
                i = ReadQuoted(line, i + 1, token.text);
            } else {
                // A # also ends a word, so "move 10,20#note" reads as "move 10,20". Inside quotes
                // it is an ordinary character, because ReadQuoted takes that text.
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
                    if (line[i] == '"')
                        Fail("a quote inside a word");
                    token.text += line[i++];
                }
            }
            m_tokens.push_back(std::move(token));
        }
    }

    // From just after the opening quote; answers the index after the closing one.
    size_t ReadQuoted(std::string_view line, size_t i, std::string& text) const
    {
        while (i < line.size()) {
            const char c = line[i++];
            if (c == '"')
                return i;
            if (c == '\\') {
                // A backslash as the last character has nothing to escape, so the line is reported
                // as lacking its closing quote.
                if (i >= line.size())
                    break;
                const char escaped = line[i++];
                if (escaped == 'n')
                    text += '\n';
                else if (escaped == 't')
                    text += '\t';
                else if (escaped == '"' || escaped == '\\')
                    text += escaped;
                else
                    Fail(std::string("unknown escape \\") + escaped);
                continue;
            }
            text += c;
        }
        Fail("a quoted text without its closing quote");
    }

    bool More() const { return m_next < m_tokens.size(); }
    // The reference points into m_tokens and stays valid while parsing, because the vector no
    // longer grows once the constructor is done.
    const Token& Next(const char* what)
    {
        if (!More())
            Fail(std::string("missing ") + what);
        return m_tokens[m_next++];
    }

    // Peels off modifiers at each plus sign until the verb is left: "ctrl+shift+click" sets two
    // bits and then looks up "click". A trailing plus, as in "ctrl+", leaves an empty verb, which
    // is unknown.
    void ReadVerb(const std::string& word, ScriptLine& out)
    {
        std::string_view rest = word;
        for (;;) {
            const size_t plus = rest.find('+');
            if (plus == std::string_view::npos)
                break;
            const std::string_view name = rest.substr(0, plus);
            const ModifierRow* row = nullptr;
            for (const ModifierRow& m : kModifiers)
                if (name == m.name)
                    row = &m;
            if (!row)
                Fail("unknown modifier \"" + std::string(name) + "\"");
            if (out.modifiers & row->bit)
                Fail("the modifier \"" + std::string(name) + "\" is given twice");
            out.modifiers |= row->bit;
            rest.remove_prefix(plus + 1);
        }
        for (const VerbRow& v : kVerbs)
            if (rest == v.name) {
                // Can be checked only here, once the modifiers have been collected and the verb's
                // row is known.
                if (out.modifiers && !v.takesModifiers)
                    Fail("\"" + std::string(rest) + "\" takes no modifiers");
                out.verb = v.verb;
                return;
            }
        Fail("unknown verb \"" + std::string(rest) + "\"");
    }

    // Both bounds are inclusive. They also let callers narrow the result: the timer id and the
    // menu id are cast to unsigned after limits of 0x7FFFFFFF and 0xFFFF.
    int64_t Number(const char* what, int64_t low, int64_t high)
    {
        const Token& t = Next(what);
        const std::optional<int64_t> value = t.quoted ? std::nullopt : ParseNumber<int64_t>(t.text);
        if (!value)
            Fail(std::string(what) + " \"" + t.text + "\" is not a whole number");
        if (*value < low || *value > high)
            Fail(std::string(what) + " " + t.text + " is outside " + std::to_string(low) + " to " +
                 std::to_string(high));
        return *value;
    }

    // Reads "10,20" or, with a window name, "popup:10,20". Without a colon p.window stays empty,
    // and an empty name before a colon is refused, so an empty window can only mean that none was
    // given.
    ScriptPoint Point()
    {
        const Token& t = Next("a point");
        std::string_view text = t.text;
        ScriptPoint p;
        if (const size_t colon = text.find(':'); colon != std::string_view::npos) {
            p.window = std::string(text.substr(0, colon));
            if (p.window.empty())
                Fail("a window name before \":\" is empty");
            // The casts to unsigned char matter, since the character tests are undefined for a
            // negative char.
            for (const char c : p.window)
                if (!std::islower(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)) &&
                    c != '-' && c != '_')
                    Fail("the window name \"" + p.window + "\" is not a lower-case word");
            text.remove_prefix(colon + 1);
        }
        const size_t comma = text.find(',');
        const std::optional<int> x = comma == std::string_view::npos || t.quoted
                                         ? std::nullopt
                                         : ParseNumber<int>(text.substr(0, comma));
        // Parsed only when x was found. Without a comma, comma + 1 would wrap round to 0 and the
        // whole text would be taken for y.
        const std::optional<int> y =
            x ? ParseNumber<int>(text.substr(comma + 1)) : std::nullopt;
        if (!x || !y)
            Fail("\"" + t.text + "\" is not a point X,Y or NAME:X,Y");
        if (std::abs(*x) > kScriptMaxCoordinate || std::abs(*y) > kScriptMaxCoordinate)
            Fail("the point \"" + t.text + "\" lies beyond " + std::to_string(kScriptMaxCoordinate) + " pixels");
        p.x = *x;
        p.y = *y;
        return p;
    }

    // WxH, each 1 to the largest coordinate.
    void ReadSize(ScriptLine& out)
    {
        const Token& t = Next("a size");
        const size_t x = t.text.find('x');
        const std::optional<int> w = t.quoted || x == std::string::npos ? std::nullopt
                                                                         : ParseNumber<int>(std::string_view(t.text).substr(0, x));
        // As in Point, h is tried only after w, so x is a real position here: "640x480" splits at
        // index 3.
        const std::optional<int> h = w ? ParseNumber<int>(std::string_view(t.text).substr(x + 1)) : std::nullopt;
        if (!w || !h)
            Fail("\"" + t.text + "\" is not a size WxH");
        if (*w < 1 || *h < 1 || *w > kScriptMaxCoordinate || *h > kScriptMaxCoordinate)
            Fail("the size \"" + t.text + "\" is outside 1 to " + std::to_string(kScriptMaxCoordinate) + " pixels");
        out.width = *w;
        out.height = *h;
    }

    ScriptButton Button(const Token& t) const
    {
        for (const ButtonRow& b : kButtons)
            if (!t.quoted && t.text == b.name)
                return b.button;
        // Fail does not return, so no value is needed after the loop.
        Fail("unknown button \"" + t.text + "\" (left, right or middle)");
    }

    void ReadDrag(ScriptLine& out)
    {
        out.points.push_back(Point());
        out.points.push_back(Point());
        out.count = kScriptDefaultDragSteps;
        if (!More())
            return;
        // Looks at the token without consuming it, because the button and the steps are both
        // optional. In "drag 1,2 30,40 right 8" the word is taken as the button and 8 as the
        // steps; in "drag 1,2 30,40 8" the number is left for the steps. A quoted token is left
        // too, and Number refuses it. A button after the steps fails in Parse as unexpected.
        const Token& t = m_tokens[m_next];
        if (!t.quoted && !ParseNumber<int64_t>(t.text)) {
            out.button = Button(t);
            ++m_next;
        }
        if (More())
            out.count = Number("the steps", 1, kScriptMaxDragSteps);
    }

    // A point, then one file or more (words or quoted texts).
    void ReadDrop(ScriptLine& out)
    {
        out.points.push_back(Point());
        // The body runs before More is asked, so a drop without a file fails as missing one.
        do {
            const Token& t = Next("a file to drop");
            if (t.text.empty())
                Fail("the file name is empty");
            // Tested before the file is added, so exactly kScriptMaxDroppedFiles files are still
            // accepted.
            if (out.files.size() == kScriptMaxDroppedFiles)
                Fail("more than " + std::to_string(kScriptMaxDroppedFiles) + " files to drop");
            out.files.push_back(t.text);
        } while (More());
    }

    void ReadKey(ScriptLine& out)
    {
        const Token& t = Next("a key name");
        // XStringToKeysym works without a display connection and answers NoSymbol for a name it
        // doesn't know, so a misspelt key fails while parsing. Names are case-sensitive, such as
        // "Return".
        const KeySym symbol = t.quoted ? NoSymbol : XStringToKeysym(t.text.c_str());
        if (symbol == NoSymbol)
            Fail("unknown key \"" + t.text + "\"");
        out.text = t.text;
        out.keysym = symbol;
    }

    // Bare words are refused, but an empty "" passes; a caller that needs some text has to test
    // for it.
    std::string Quoted(const char* what)
    {
        const Token& t = Next(what);
        if (!t.quoted)
            Fail(std::string(what) + " is a quoted text");
        return t.text;
    }

    // Takes three forms: a quoted item text, the bare word cancel, or an id from 1 to 65535. A
    // quoted "cancel" is the text of an item and doesn't cancel.
    void ReadMenu(ScriptLine& out)
    {
        const Token& t = Next("the menu's answer");
        if (t.quoted) {
            out.menu.kind = ScriptMenuChoice::Kind::Text;
            out.menu.text = t.text;
            if (t.text.empty())
                Fail("the menu item's text is empty");
        } else if (t.text == "cancel") {
            out.menu.kind = ScriptMenuChoice::Kind::Cancel;
        } else {
            // Hands the token back so that Number can read it again and report a bad id in its own
            // words.
            --m_next;
            out.menu.kind = ScriptMenuChoice::Kind::Id;
            out.menu.id = unsigned(Number("the menu item's id", 1, 0xFFFF));
        }
    }

    int m_number;
    std::vector<Token> m_tokens;
    // The index of the next unread token, equal to the size of m_tokens when the line is used up.
    size_t m_next = 0;
};

} // namespace

// A newline has to become \n because ParseEditorScript splits at real newlines before quotes are
// looked at. Carriage returns are dropped, so CR LF comes back as a plain newline; a tab stays as
// it is, which ReadQuoted accepts.
std::string QuoteScriptText(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (c == '\r')
            continue;
        out += c;
    }
    return out + '"';
}

ScriptError::ScriptError(int line, const std::string& why)
    : HostError("line " + std::to_string(line) + ": " + why), m_line(line)
{
}

// Answers false for a line without an event. In that case, and when parsing throws, out is left
// unchanged.
bool ParseEditorScriptLine(std::string_view line, int number, ScriptLine& out)
{
    LineParser parser(line, number);
    if (parser.Empty())
        return false;
    out = parser.Parse();
    return true;
}

std::vector<ScriptLine> ParseEditorScript(std::string_view text)
{
    std::vector<ScriptLine> lines;
    int number = 0;
    // The test on number lets an empty text through once, which yields no event. A text ending in
    // a newline stops here instead of counting one more empty line.
    while (!text.empty() || number == 0) {
        // Blank and comment lines count as well, so the numbers in errors match the script as
        // written.
        ++number;
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A NUL would cut a key name short where ReadKey passes it on as a C string.
        if (line.find('\0') != std::string_view::npos)
            throw ScriptError(number, "a NUL byte in the line");
        ScriptLine parsed;
        if (ParseEditorScriptLine(line, number, parsed))
            lines.push_back(std::move(parsed));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}
