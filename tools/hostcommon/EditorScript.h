#pragma once
// The input script of the editor program (and of the test hosts' editor runs): one event a
// line, "#" starting a comment outside quotes. Every number, name and point is checked
// here; what only a running window can judge (a point in no window, a timer that never
// fires) is the player's.
#include "tools/hostcommon/HostError.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class ScriptVerb {
    Move,
    Press,
    Release,
    Click,
    DoubleClick,
    Drag,
    Wheel,
    Key,
    KeyDown,
    KeyUp,
    Type,
    Menu,
    Wait,
    Advance,
    Png,
    Save,
    Undo,
    Redo,
    FocusAway,      // another program takes the keyboard focus
    PngScreen,      // a picture of the screen around the editor: popups show
    Clipboard,      // another program puts the text on the clipboard
    PrintClipboard, // the clipboard's text goes to the log
    ClipboardImage, // another program puts the image file on the clipboard (as image/png)
    Drop,           // another program drags files onto the point and drops them there
    WindowPng,      // a picture of the plug-in's own top-level window ("view")
    WindowClose,    // the window manager asks that window to close
    PrintClipboardImage, // the clipboard's image goes to the file as PNG
    Export,         // the export command ("exe" or "vst", in text) on the one selected module;
                    // a point first selects the module there, as a click on it selects
};

enum class ScriptButton { Left, Right, Middle };

// Modifier keys held around a verb, as bits.
enum ScriptModifier : unsigned { kScriptCtrl = 1, kScriptShift = 2, kScriptAlt = 4 };

// A point in client pixels of a window of the program: the schematic window when the
// name is empty; in the test hosts "view" names the plug-in's own top-level window.
struct ScriptPoint {
    std::string window;
    int x = 0;
    int y = 0;
    bool operator==(const ScriptPoint&) const = default;
};

// The answer to the next popup menu.
struct ScriptMenuChoice {
    enum class Kind { Id, Text, Cancel };
    Kind kind = Kind::Cancel;
    unsigned id = 0;
    std::string text;
};

struct ScriptLine {
    int number = 0; // 1-based line of the script
    ScriptVerb verb = ScriptVerb::Move;
    unsigned modifiers = 0;
    std::vector<ScriptPoint> points;
    ScriptButton button = ScriptButton::Left;
    // drag: its steps; wheel: notches (up positive); wait: ticks; advance: milliseconds;
    // undo, redo: how many.
    int64_t count = 0;
    unsigned timer = 0;  // wait: the window timer's id
    std::string text;    // key: the keysym name; type, clipboard: the text; png, png-screen, save, clipboard-image: the file
    int width = 0;       // png-screen: the size of the area whose top-left is points[0]
    int height = 0;
    uint64_t keysym = 0; // key, keydown, keyup
    std::vector<std::string> files; // drop: the dragged files, in order
    ScriptMenuChoice menu;
};

// A line that does not parse: its number and why, as "line N: why".
class ScriptError : public HostError {
public:
    ScriptError(int line, const std::string& why);
    int Line() const { return m_line; }

private:
    int m_line;
};

// Bounds of the script's numbers and lists.
constexpr size_t kScriptMaxDroppedFiles = 1000;
constexpr int kScriptMaxCoordinate = 100000;
constexpr int kScriptMaxDragSteps = 1000;
constexpr int kScriptDefaultDragSteps = 10;
constexpr int kScriptMaxWheelNotches = 1000;
constexpr int64_t kScriptMaxAdvanceMs = 24 * 3600 * 1000;
constexpr int kScriptMaxRepeat = 100000;

// A text as the logs show it: quoted, with \" \\ and \n as a script writes them; CR left out.
std::string QuoteScriptText(const std::string& text);

// The lines with an event, in order; throws ScriptError at the first bad line.
std::vector<ScriptLine> ParseEditorScript(std::string_view text);
// One line (without its end); false for a blank or comment line. Throws ScriptError.
bool ParseEditorScriptLine(std::string_view line, int number, ScriptLine& out);
