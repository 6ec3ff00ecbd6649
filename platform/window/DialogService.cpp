/*
 * Answers requests for standard dialogs through one process-wide handler. GetDialogHandler picks
 * the installed handler, or a built-in one when none is set, and callers then invoke the operation
 * for their kind of request on it. The base class's operations double as the fallback: apart from
 * the connector popup, which can run itself, they show nothing and answer as if cancelled.
 * WithDefaultExtension stands apart and works on path text alone.
 */
#include "platform/window/DialogService.h"

#include "platform/win/DebugLog.h"

#include <atomic>
#include <string>
#include <string_view>

namespace {

// Null stands for the built-in handler, so callers of SetDialogHandler can hand back whatever it
// returned to restore the former state.
std::atomic<DialogHandler*> g_installed{nullptr};

DialogHandler& BuiltIn()
{
    static DialogHandler builtIn;
    return builtIn;
}

} // namespace

std::optional<COLORREF> DialogHandler::ChooseColour(const ColourRequest&)
{
    NoteNotShown("colour", "no dialog handler");
    return std::nullopt;
}

std::optional<CString> DialogHandler::ChooseFile(const FileRequest&)
{
    NoteNotShown("file", "no dialog handler");
    return std::nullopt;
}

std::optional<CString> DialogHandler::ChooseFolder(const FolderRequest&)
{
    NoteNotShown("folder", "no dialog handler");
    return std::nullopt;
}

int DialogHandler::ShowMessageBox(const MessageBoxRequest&)
{
    NoteNotShown("message box", "no dialog handler");
    return 0;
}

std::optional<bool> DialogHandler::AskTriggerLimit(const TriggerLimitRequest&)
{
    NoteNotShown("trigger limit", "no dialog handler");
    return std::nullopt;
}

std::optional<ConnectorChoice> DialogHandler::ChooseConnector(const ConnectorRequest& request)
{
    // The request brings its own popup, so this kind works without an installed handler. An empty
    // function must be caught here, since calling it would throw.
    if (request.show)
        return request.show(request);
    NoteNotShown("connector", "no popup to run");
    return std::nullopt;
}

bool DialogHandler::RunForm(const FormRequest&)
{
    NoteNotShown("form", "no dialog handler");
    return false;
}

std::optional<bool> DialogHandler::AskDllWarning(const DllWarningRequest&)
{
    NoteNotShown("driver notice", "no dialog handler");
    return std::nullopt;
}

// Asked at every progress step, so it writes no log line, unlike the dialogs above.
bool DialogHandler::IsProgressCancelled(const ProgressStepRequest&) { return false; }

std::optional<FindRequest> DialogHandler::AskFind(const FindRequest&)
{
    NoteNotShown("find", "no dialog handler");
    return std::nullopt;
}

std::optional<ReplaceRequest> DialogHandler::AskReplace(const ReplaceRequest&)
{
    NoteNotShown("replace", "no dialog handler");
    return std::nullopt;
}

std::optional<int> DialogHandler::AskGoToLine(const GoToLineRequest&)
{
    NoteNotShown("go to line", "no dialog handler");
    return std::nullopt;
}

void DialogHandler::NoteNotShown(const char* request, const char* why)
{
    const std::string line = std::string("the ") + request + " dialog was not shown (" + why + "): cancelled\n";
    OutputDebugStringA(line.c_str());
}

DialogHandler& GetDialogHandler()
{
    // Acquire pairs with the exchange in SetDialogHandler: a thread that sees the new pointer also
    // sees the handler fully set up.
    DialogHandler* installed = g_installed.load(std::memory_order_acquire);
    return installed ? *installed : BuiltIn();
}

DialogHandler* SetDialogHandler(DialogHandler* handler)
{
    return g_installed.exchange(handler, std::memory_order_acq_rel);
}

CString WithDefaultExtension(const CString& path, const CString& extension)
{
    const std::string_view text(path.GetString(), size_t(path.GetLength()));
    const size_t nameStart = text.find_last_of('/') + 1; // 0 without a folder
    const std::string_view name = text.substr(nameStart);
    // A leading dot names a hidden file; it starts no extension.
    const size_t dot = name.find('.', 1);
    // A dot at the very end is no extension. With "txt", "notes." has its dot at 5 and size 6, so
    // it becomes "notes.txt"; "notes" gets both dot and extension; "a.b" is returned unchanged.
    const bool hasExtension = dot != std::string_view::npos && dot + 1 < name.size();
    if (extension.IsEmpty() || name.empty() || hasExtension)
        return path;
    return name.ends_with('.') ? path + extension : path + "." + extension;
}
