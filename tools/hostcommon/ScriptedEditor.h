#pragma once
// A plug-in's editor open in a test host, as an editor script drives it: the host's own X
// connection (input goes through XTest on it), where the editor lies on the screen, one
// round of the host's loop, its picture, and the edits the plug-in reported so far.
// Xlib's names stay out of this header.
#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

struct _XDisplay;

// One edit the plug-in reported: a gesture's begin and end, and each value within it.
struct HostEdit {
    enum class Kind { Begin, Perform, End };
    Kind kind;
    uint32_t id;
    double value = 0; // Perform
};

class ScriptedEditor {
public:
    virtual ~ScriptedEditor() = default;
    virtual _XDisplay* Connection() const = 0;
    virtual int ScreenX() const = 0;
    virtual int ScreenY() const = 0;
    // The host's window that holds the plug-in's view.
    virtual unsigned long HostWindow() const = 0;
    // The plug-in's own window in it (the first child), 0 when it has none.
    unsigned long PluginWindow() const;
    // One round of the host's loop for the editor (descriptors and timers, or idle).
    virtual void ServeOnce() = 0;
    // Throws HostError when the picture cannot be read or written.
    virtual void WritePicture(const std::string& path, std::ostream& out) = 0;
    virtual std::vector<HostEdit> Edits() const = 0;

    // Serves the loop (and also, each round) until no edit has come for a while and, with
    // editsEnded, every begun edit has ended; or until a limit only a hang reaches.
    void ServeUntilQuiet(const std::function<void()>& also = {}, bool editsEnded = true);

    static constexpr std::chrono::milliseconds kServeSlice{5};
    static constexpr std::chrono::milliseconds kQuietAfterStep{40};
    static constexpr std::chrono::milliseconds kEndEditLimit{5000};
};
