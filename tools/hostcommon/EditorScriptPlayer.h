#pragma once
// Plays an editor script (tools/hostcommon/EditorScript.h) in the plug-in's open editor:
// pointer and keys through XTest at editor pixels, the focus taken away, the clipboard
// offered and read as another program, pictures of the editor and of the screen around
// it. After each line the player waits for the plug-in's answer that it has taken in the
// line's input, painted it and handed us its edits (a deliverable, which cannot answer,
// gets its run loop served until no edit comes for a while and every begun edit has
// ended); the edits that came are printed, one a line. A line the host cannot play throws
// HostError naming it.
#include "tools/hostcommon/EditorScript.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class HostClipboard;
class ProductClock;
class ScriptedEditor;

// The script of the file; throws HostError naming the file and the first bad line.
std::vector<ScriptLine> ReadEditorScriptFile(const std::string& path);

// The clock of the plug-in library loaded from that path, held from here on, so that the
// plug-in's timers move only with the script (its wait and advance lines) and the player
// (a plug-in waiting for another program's answer), and which the player also asks to
// settle each line. Called once the library is loaded and before the plug-in is made: a
// timer armed or run on the wall clock before the hold would put the script's ticks off
// by what ran before it. Null for a library that has no such clock, a deliverable (the
// player then refuses timed lines). Throws HostError when the library does not answer.
std::unique_ptr<ProductClock> HoldClockForScript(const std::string& libraryPath);

class EditorScriptPlayer {
public:
    // clock: the plug-in's held clock (wait and advance move it); null refuses those lines.
    EditorScriptPlayer(ScriptedEditor& session, std::ostream& out, ProductClock* clock = nullptr);
    ~EditorScriptPlayer();
    EditorScriptPlayer(const EditorScriptPlayer&) = delete;
    EditorScriptPlayer& operator=(const EditorScriptPlayer&) = delete;

    void Play(const std::vector<ScriptLine>& lines);

private:
    void PlayLine(const ScriptLine& line);
    void PrintEdits();
    void Move(const ScriptPoint& p);
    void Button(unsigned button, bool press);
    void Key(unsigned long keysym, bool press);
    void TypeCharacter(unsigned char c);
    void WithModifiers(unsigned modifiers, const std::function<void()>& verb);
    // Answers whether the clipboard answered a request.
    bool ServeClipboard();
    // Waits until the plug-in's view takes input, where its clock can tell.
    void WaitViewListening();
    // Waits until the plug-in has taken in the line's input, painted it and left its
    // edits with us; needs the clock.
    void SettleInput();
    // After each piece of input: the settle, or without the clock a short wait for edits.
    void AfterInput();
    void MoveClock(const ScriptLine& line);
    // Another program drags the line's files onto its point and drops them (HostDragSource.h).
    void DropFiles(const ScriptLine& line);
    // The plug-in's own top-level window ("view": the mapped top-level with a
    // _NET_WM_NAME other than the host's), found at first use; fails without one.
    unsigned long ViewWindow();
    bool FindViewWindow();
    // A point of the line's window on the screen.
    void ScreenPoint(const ScriptPoint& p, long& x, long& y);
    [[noreturn]] void Fail(const std::string& why) const;

    ScriptedEditor& m_session;
    std::ostream& m_out;
    ProductClock* m_clock;
    std::unique_ptr<HostClipboard> m_clipboard;
    const ScriptLine* m_line = nullptr;
    size_t m_printed = 0;
    unsigned long m_view = 0;
};
