#pragma once
// The system's standard dialogs, asked on our UI thread through one replaceable handler:
// the desktop's runner in the plug-in, a chooser in tests. Each kind of request is one
// operation of the handler; the built-in handler cancels every request and says so in
// the debug log, which is also what a handler answers for a kind it cannot show.
#include "platform/mfc/CString.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinTypes.h"
#include "platform/window/WindowTypes.h"

#include <functional>
#include <optional>
#include <vector>

class CWnd;

// A colour to choose, starting from initial (red in the low byte, then green, blue).
struct ColourRequest {
    COLORREF initial = 0;
};

// One choice of a file dialog's filter: the text shown and its patterns, separated by
// ";" ("*.txt;*.csv").
struct FileFilter {
    CString description;
    CString patterns;
};

// A file to open (one that exists) or to save (replacing one asks the user first).
struct FileRequest {
    CString title;
    bool save = false;
    CString folder;   // where the dialog opens; empty: where it likes
    CString fileName; // the name offered
    std::vector<FileFilter> filters;
    CString defaultExtension; // without its dot; given to a name saved without one
};

// A folder to choose, starting in folder (empty: where the dialog likes).
struct FolderRequest {
    CString title;
    CString folder;
};

// The trigger-limit box: one check box, ticked for the normal limits.
struct TriggerLimitRequest {
    bool ticked = true;
};

// What the connector popup answers: a connector type, or one of the editing commands.
struct ConnectorChoice {
    enum class Command { Type, Add, Delete, Rename, MoveUp, MoveDown };
    Command command = Command::Type;
    int type = 0; // with Command::Type
};

// The connector popup of a component's connector: the types it may take in the order the
// popup lays them out, the present one, whether the component keeps a connector list of
// its own (the editing buttons), and where on the screen it opens. show runs the popup
// itself (modally, over owner); a handler that answers otherwise need not call it.
struct ConnectorRequest {
    std::vector<int> types;
    int currentType = 0;
    bool editButtons = false;
    POINT screenPoint{};
    CWnd* owner = nullptr;
    std::function<std::optional<ConnectorChoice>(const ConnectorRequest&)> show;
};

// Text to look for in a text view, and how; the request offers the last search (or the
// selection), the answer is what the user chose.
struct FindRequest {
    CString text;
    bool matchCase = false;
    bool wholeWord = false;
    bool backwards = false;
};

// Text to find and what replaces it; all: every match of the text at once, else the next.
struct ReplaceRequest {
    CString text;
    CString replaceWith;
    bool matchCase = false;
    bool wholeWord = false;
    bool all = false;
};

// A line to go to, 1 to lineCount; the request offers the caret's.
struct GoToLineRequest {
    int line = 1;
    int lineCount = 1;
};

// One control of a form dialog as it stands: its id, what it shows and whether it takes
// input. A page's controls carry the page's dialog id (0 on a dialog without pages).
struct FormControl {
    enum class Kind { Edit, Check, Combo, Button, Text }; // Text: shown, never changed
    int id = 0;
    Kind kind = Kind::Edit;
    int page = 0;
    CString text;                 // edit: its text; button, check: the caption
    bool checked = false;         // check
    int selection = 0;            // combo: the chosen index
    std::vector<CString> choices; // combo
    bool enabled = true;
};

// One change the user makes in a form dialog: a page chosen by its tab (id: the page's
// dialog id), an edit's text typed and the edit left, a box ticked or cleared, a combo's
// choice (text: the choice, or its index), a button pressed (IDOK: the dialog's OK).
struct FormEvent {
    enum class Kind { Tab, Set, Check, Click };
    Kind kind = Kind::Click;
    int id = 0;
    CString text;
    bool on = false;
};

// A dialog apart from its look: the controls and the rules behind them. A handler shows
// the controls and hands every change to Apply in order; the dialog ends with OK once
// IsAccepted answers true.
class FormModel {
public:
    virtual ~FormModel() = default;
    virtual int DialogId() const = 0;
    // The pages' dialog ids (their tabs), in order; empty without pages.
    virtual std::vector<int> Pages() const { return {}; }
    virtual int CurrentPage() const { return 0; }
    virtual std::vector<FormControl> Controls() const = 0;
    // Applies the change; the reason it was refused (no such control, disabled, a text
    // a combo does not hold), empty when it was applied.
    virtual CString Apply(const FormEvent& event) = 0;
    virtual bool IsAccepted() const = 0;
};

struct FormRequest {
    CString title;
    FormModel* model = nullptr; // not owned
};

// The notice that a module needs a vendor's library: the dialog's id, its text, the
// address its link control shows, and a "do not show again" box, clear at first.
// openLink follows the link as a click on the control does (true when the desktop
// opened it); a handler may call it before it answers.
struct DllWarningRequest {
    int dialogId = 0;
    CString text;
    CString link;
    std::function<bool()> openLink;
};

// A step of a progress window: its title and its bar's position out of total.
struct ProgressStepRequest {
    CString title;
    int position = 0;
    int total = 0;
};

class DialogHandler {
public:
    virtual ~DialogHandler() = default;
    // Modal; the chosen colour (top byte 0), or nothing when cancelled.
    virtual std::optional<COLORREF> ChooseColour(const ColourRequest& request);
    // Modal; the full path chosen, or nothing when cancelled.
    virtual std::optional<CString> ChooseFile(const FileRequest& request);
    virtual std::optional<CString> ChooseFolder(const FolderRequest& request);
    // Modal; the command id of the button pressed (IDOK, IDCANCEL, IDYES, IDNO; Escape
    // gives Cancel or No, or OK on a box with OK alone), 0 when no box could be shown.
    // The style holds the MB_ buttons and icon. The built-in handler answers 0.
    virtual int ShowMessageBox(const MessageBoxRequest& request);
    // Modal; the box's state when OK was pressed, nothing when cancelled.
    virtual std::optional<bool> AskTriggerLimit(const TriggerLimitRequest& request);
    // Modal; the choice, nothing when the popup closed without one. The built-in handler
    // runs the request's popup.
    virtual std::optional<ConnectorChoice> ChooseConnector(const ConnectorRequest& request);
    // Modal; a text view's find, replace and go-to-line dialogs: the choice, or nothing
    // when cancelled.
    virtual std::optional<FindRequest> AskFind(const FindRequest& request);
    virtual std::optional<ReplaceRequest> AskReplace(const ReplaceRequest& request);
    virtual std::optional<int> AskGoToLine(const GoToLineRequest& request);
    // Modal; true when the model was accepted, false when the dialog was cancelled.
    virtual bool RunForm(const FormRequest& request);
    // Modal; the "do not show again" box's state when OK was pressed, nothing when
    // cancelled.
    virtual std::optional<bool> AskDllWarning(const DllWarningRequest& request);
    // Asked at every step of a progress window while it pumps its events: true when its
    // Cancel was pressed meanwhile. The window's own button answers on the desktop; the
    // built-in handler answers false.
    virtual bool IsProgressCancelled(const ProgressStepRequest& request);

protected:
    // What a request answers that no dialog could show: cancelled, and why in the log.
    static void NoteNotShown(const char* request, const char* why);
};

// The handler in use; never null.
DialogHandler& GetDialogHandler();
// Installs a handler for this process (not owned; null puts the built-in one back);
// answers the one it replaces, null for the built-in one.
DialogHandler* SetDialogHandler(DialogHandler* handler);

// path, with "." and extension after it when its file name has no extension (and
// extension is not empty).
CString WithDefaultExtension(const CString& path, const CString& extension);
