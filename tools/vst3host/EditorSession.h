#pragma once
// The plug-in's editor as a host shows it: a top-level window of our own X connection
// holds the view, a frame offers the run loop (timers and descriptors, served here on
// our thread), the pointer is driven through XTest as a user's hand would, and what the
// window shows is read back and written as a PNG.
#include "tools/hostcommon/ScriptedEditor.h"
#include "tools/vst3host/Vst3Instance.h"

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

struct _XDisplay;

// A left-button drag: pressed at editor pixel (x, y), moved by (dx, dy), released.
struct EditorDrag {
    int x = 0, y = 0, dx = 0, dy = 0;
};

class EditorSession : public ScriptedEditor {
public:
    // Opens the editor in a window placed on the screen so that the drag, when given,
    // stays on it as far as the screen allows. Throws Vst3HostError without a display,
    // without an editor view, or when the view refuses the window.
    explicit EditorSession(Vst3Instance& instance, const EditorDrag* drag = nullptr);
    // Throws as the constructor would when there is no display or no editor view, and
    // opens nothing: a run checks this before it writes any file.
    static void CheckAvailable(Vst3Instance& instance);
    // Removes the view and destroys the window.
    ~EditorSession() override;
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    // Rounds of the run loop: every ready descriptor, then every timer.
    void Serve(int rounds);
    // Press, moves in 8-pixel steps, release; after each the run loop runs until the
    // plug-in's edits have come in, and after the release until every begun edit ended.
    void Drag(const EditorDrag& drag);
    // Moves the pointer into the middle of the editor (without a window manager the
    // keyboard follows the pointer) and presses the key of that X name ("a", "Shift_L"),
    // held until ReleaseKey or the session ends. Throws Vst3HostError for a name the
    // server has no key for, or while another key is held.
    void PressKey(const std::string& name);
    // Releases the held key, if any.
    void ReleaseKey();
    // Lets the plug-in repaint what the last edits changed, serving the run loop.
    void Settle();
    // Serves the run loop until done() answers true or the limit has passed; answers done().
    bool SettleUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
    // Serves the run loop until the editor shows a pixel of that red, green and blue, or
    // until the limit has passed; answers whether it does.
    bool SettleUntilShown(uint32_t rgb, std::chrono::milliseconds limit);
    // Throws Vst3HostError when the picture cannot be read or written.
    void WritePicture(const std::string& path, std::ostream& out) override;

    // What a script asks of it.
    _XDisplay* Connection() const override;
    int ScreenX() const override;
    int ScreenY() const override;
    unsigned long HostWindow() const override;
    void ServeOnce() override { Serve(1); }
    std::vector<HostEdit> Edits() const override;

private:

    struct State;
    std::unique_ptr<State> m_state;
    Vst3Instance& m_instance;
};
