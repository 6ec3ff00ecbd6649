#pragma once
// The standard dialogs of the plug-in, shown by the desktop's zenity program. It is started
// from an argument vector (never through a shell) and waited for in a modal loop, so our
// UI thread keeps painting meanwhile. Without zenity, or when it fails or answers what
// cannot be read, the request is cancelled (and the debug log says why).
#include "platform/mfc/CString.h"
#include "platform/window/DialogService.h"

#include <optional>
#include <vector>

// An option of a check list and whether it is ticked.
struct ZenityOption {
    const char* name;
    bool ticked;
};

class ZenityDialogs final : public DialogHandler {
public:
    std::optional<COLORREF> ChooseColour(const ColourRequest& request) override;
    // A name saved without an extension gets the request's default extension.
    std::optional<CString> ChooseFile(const FileRequest& request) override;
    std::optional<CString> ChooseFolder(const FolderRequest& request) override;
    int ShowMessageBox(const MessageBoxRequest& request) override;
    // A one-row check list; OK answers the row's state.
    std::optional<bool> AskTriggerLimit(const TriggerLimitRequest& request) override;
    // The notice's text and address above a one-row check list of its box; OK answers the
    // row's state.
    std::optional<bool> AskDllWarning(const DllWarningRequest& request) override;
    // The model's current page as a form (ZenityForm); its answers applied in order, then
    // the page's OK pressed (a page without one ends by a button chosen under Press);
    // asked again, saying why, while the model refuses or has not accepted.
    bool RunForm(const FormRequest& request) override;

    // The texts asked one by one in entries offered as the request has them, then the
    // options in a check list; cancelling any step cancels the request.
    std::optional<FindRequest> AskFind(const FindRequest& request) override;
    std::optional<ReplaceRequest> AskReplace(const ReplaceRequest& request) override;
    // An entry offering the request's line; an answer that is no line of the text is
    // asked again, saying why.
    std::optional<int> AskGoToLine(const GoToLineRequest& request) override;

private:
    // Runs a form of count rows: its answers, nothing when cancelled or not shown.
    static std::optional<std::vector<CString>> RunFormRows(const char* request, const std::vector<CString>& argv,
                                                           size_t count);
    // Runs a path request: the path answered, or nothing when cancelled or not shown.
    static std::optional<CString> RunPathRequest(const char* request, const std::vector<CString>& argv);
    // Runs a one-row check list: the row's state on OK, nothing when cancelled or not shown.
    static std::optional<bool> RunOneRow(const char* request, const std::vector<CString>& argv, const char* row);
    // One run of zenity: its output, or nothing when it was cancelled or did not run.
    static std::optional<CString> RunStep(const char* request, const std::vector<CString>& argv);
    // The options' check list under the request's title: each ticked or not.
    static std::optional<std::vector<bool>> AskOptions(const char* request, const char* title,
                                                       const std::vector<ZenityOption>& options);
};

// The arguments of a colour request: the program, --color-selection, --color=#rrggbb.
std::vector<CString> ZenityColourArguments(COLORREF initial);
// zenity's colour answer, "rgb(r,g,b)" or "rgba(r,g,b,a)" (channels 0..255, alpha a
// number from 0 to 1 that is not kept), on the last line of its output; nothing for any
// other text.
std::optional<COLORREF> ReadZenityColour(const CString& output);

// The arguments of a file request: the program, --file-selection, the title, --save and
// --confirm-overwrite for a save, --filename= with the folder and the name offered (when
// either is given), and each filter as --file-filter=name | pattern pattern ("*.*" as
// "*", every file).
std::vector<CString> ZenityFileArguments(const FileRequest& request);
// The program, --file-selection, --directory, the title and --filename= with the folder
// (when given).
std::vector<CString> ZenityFolderArguments(const FolderRequest& request);
// zenity's path answer, the last line of its output; nothing for an empty one.
std::optional<CString> ReadZenityPath(const CString& output);

// The arguments of a message box: the program; --question for two buttons (OK and Cancel,
// Yes and No: --ok-label and --cancel-label), else --info, --warning or --error by the
// icon (--ok-label=OK); --icon-name for an icon a question does not show by itself; the
// title, the text, and --no-markup so that the text shows as typed.
std::vector<CString> ZenityMessageBoxArguments(const MessageBoxRequest& request);
// The button of zenity's exit code for a style: 0 the first button, 1 (also Escape and
// closing) the second, or OK on a box with OK alone; 0 for any other code (a failure).
int ZenityMessageBoxAnswer(int exitCode, UINT style);

// The trigger-limit box's one row, as zenity shows and answers it.
extern const char* const kZenityTriggerLimitRow;
// The arguments of the trigger-limit box: the program, a headerless one-row --checklist
// with the row ticked as the request says.
std::vector<CString> ZenityTriggerLimitArguments(const TriggerLimitRequest& request);
// zenity's check-list answer on OK: the row when it is ticked, an empty line when it is
// clear; nothing for any other text.
std::optional<bool> ReadZenityTriggerLimit(const CString& output);

// The driver notice's one row, as zenity shows and answers it.
extern const char* const kZenityDllWarningRow;
// The arguments of a driver notice: the program, a headerless one-row --checklist, clear,
// under the notice's text and, on a line of its own, its address.
std::vector<CString> ZenityDllWarningArguments(const DllWarningRequest& request);
// zenity's answer to the notice on OK, read as the trigger-limit box's is.
std::optional<bool> ReadZenityDllWarning(const CString& output);
// The arguments of a text entry: the program, --entry, the title, the prompt and the text
// offered (in UTF-8, as zenity reads it).
std::vector<CString> ZenityEntryArguments(const char* title, const char* prompt, const CString& offered);
// An entry's answer: its last line, back from UTF-8.
CString ReadZenityEntry(const CString& output);
// The arguments of a check list of options: the program, a headerless --checklist under
// the title with each row ticked as given.
std::vector<CString> ZenityOptionArguments(const char* title, const std::vector<ZenityOption>& options);
// The check list's answer, the ticked rows joined by '|' on its last line: each option
// ticked or not; nothing when a row is none of them.
std::optional<std::vector<bool>> ReadZenityOptions(const CString& output, const std::vector<ZenityOption>& options);
// A go-to-line answer: a line number from 1 to lineCount, digits alone; nothing otherwise.
std::optional<int> ReadZenityLineNumber(const CString& output, int lineCount);

// Once per process, at start-up: the desktop's dialogs, unless a handler is installed.
void InstallZenityDialogs();
