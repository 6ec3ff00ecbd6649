#pragma once
// The system's standard dialogs, asked on our UI thread through one replaceable handler:
// the desktop's runner in the plug-in, a chooser in tests. Each kind of request is one
// operation of the handler; the built-in handler cancels every request and says so in
// the debug log, which is also what a handler answers for a kind it cannot show.
#include "platform/win/WinTypes.h"

#include <optional>
#include <string>

// A colour to choose, starting from initial (red in the low byte, then green, blue).
struct ColourRequest {
    COLORREF initial = 0;
};

// A file to save to: the dialog starts in folder with the default name, filters by the
// filter's pairs ("Text Files (*.txt)|*.txt|"), adds the default extension to a name
// without one and asks before an existing file is replaced.
struct SaveFileRequest {
    std::string title;
    std::string filter;
    std::string defaultExtension;
    std::string defaultName;
    std::string folder;
};

class DialogHandler {
public:
    virtual ~DialogHandler() = default;
    // Modal; the chosen colour (top byte 0), or nothing when cancelled.
    virtual std::optional<COLORREF> ChooseColour(const ColourRequest& request);
    // Modal; the chosen file's path, or nothing when cancelled.
    virtual std::optional<std::string> ChooseSaveFile(const SaveFileRequest& request);

protected:
    // What a request answers that no dialog could show: cancelled, and why in the log.
    static void NoteNotShown(const char* request, const char* why);
};

// The handler in use; never null.
DialogHandler& GetDialogHandler();
// Installs a handler for this process (not owned; null puts the built-in one back);
// answers the one it replaces, null for the built-in one.
DialogHandler* SetDialogHandler(DialogHandler* handler);
