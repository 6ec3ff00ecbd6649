#pragma once
// Plays the script's lines on the editor program's window: input through the hand, menu
// answers queued, time moved, pictures and saves written. Input lines are stamped 1000 ms
// apart and a verb's steps 10 ms; after each step the window layer dispatches what came.
// A line that cannot be played throws EditorExit with its number.
#include "platform/window/WindowTypes.h"
#include "tools/hostcommon/EditorScript.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class EditorClock;
class EditorDocument;
class EditorFrame;
class EditorInput;
class EditorLog;
class ScriptedAnswers;
class CWnd;
class WindowBackend;

struct EditorPlayerParts {
    EditorFrame& frame;
    EditorInput& input;
    WindowBackend& backend;
    EditorClock& clock;
    ScriptedAnswers& answers;
    EditorLog& log;
    EditorDocument& document;
    // Writes the frame's picture to the file; throws EditorExit (file).
    std::function<void(const std::string&)> writePicture;
    // Writes the screen's pixels over the area (screen coordinates); throws EditorExit (file).
    std::function<void(const std::string&, const RECT&)> writeScreenPicture;
    // The script's window "toolbox"; null without one.
    CWnd* toolbox = nullptr;
};

class EditorPlayer {
public:
    explicit EditorPlayer(const EditorPlayerParts& parts);
    ~EditorPlayer();
    EditorPlayer(const EditorPlayer&) = delete;
    EditorPlayer& operator=(const EditorPlayer&) = delete;

    void Play(const std::vector<ScriptLine>& lines);
    // After the last line: an answer or menu choice left over is exit 3.
    void Finish();
    // The logs that follow the window between lines (the cursor).
    void Observe();
    // The stamp of input now, in milliseconds.
    uint32_t Stamp() const { return m_stamp; }

private:
    void PlayLine(const ScriptLine& line);
    void Step();
    POINT Screen(const ScriptPoint& p) const;
    void Move(const ScriptPoint& p);
    void Button(ScriptButton b, bool press);
    void KeySymbol(unsigned long keysym, bool press);
    void TypeCharacter(unsigned char c);
    void WithModifiers(unsigned modifiers, const std::function<void()>& verb);
    void Wait(unsigned timer, int64_t ticks);
    // The window's newest edits taken back (or applied again), one at a time; a step with
    // nothing left to take is an error of the script.
    void UndoOrRedo(bool undo, int64_t steps);
    void OfferClipboard(const std::string& text);
    void OfferClipboardImage(const std::string& file);
    void PrintClipboard();
    // The clipboard's image (CF_BITMAP) written to the file; the log says whether there was one.
    void PrintClipboardImage(const std::string& file);
    // Another program drags the files onto the point and drops them when the window takes
    // them; headless only (on a server the drag would wait on the program's own loop).
    void DropFiles(const ScriptLine& line);
    [[noreturn]] void Fail(int code, const std::string& why) const;

    EditorPlayerParts m_parts;
    const ScriptLine* m_line = nullptr;
    uint32_t m_stamp = 0;
    unsigned m_cursor = ~0u;
};
