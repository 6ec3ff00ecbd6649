#include "platform/window/DialogService.h"

#include "platform/win/DebugLog.h"

#include <atomic>
#include <string>

namespace {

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

std::optional<std::string> DialogHandler::ChooseSaveFile(const SaveFileRequest&)
{
    NoteNotShown("save file", "no dialog handler");
    return std::nullopt;
}

void DialogHandler::NoteNotShown(const char* request, const char* why)
{
    const std::string line = std::string("the ") + request + " dialog was not shown (" + why + "): cancelled\n";
    OutputDebugStringA(line.c_str());
}

DialogHandler& GetDialogHandler()
{
    DialogHandler* installed = g_installed.load(std::memory_order_acquire);
    return installed ? *installed : BuiltIn();
}

DialogHandler* SetDialogHandler(DialogHandler* handler)
{
    return g_installed.exchange(handler, std::memory_order_acq_rel);
}
