#include "platform/win/MessageBox.h"

#include "platform/win/DeferredMessageBoxes.h"
#include "platform/win/Hook.h"

#include <cstdio>
#include <iterator>

namespace {

// Leaked so that a box raised while the process exits still finds it.
Hook<int(const MessageBoxRequest&)>& Handler()
{
    static auto* hook = new Hook<int(const MessageBoxRequest&)>;
    return *hook;
}

int AnswerOnStderr(const MessageBoxRequest& request)
{
    const std::string line = request.caption + ": " + request.text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    return DefaultMessageBoxAnswer(request.type);
}

} // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    return Handler().Set(std::move(handler));
}

int DefaultMessageBoxAnswer(UINT type)
{
    // The buttons of each set, left to right.
    static const int kButtons[][3] = {
        {IDOK, 0, 0},             // MB_OK
        {IDOK, IDCANCEL, 0},      // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE}, // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},  // MB_YESNOCANCEL
        {IDYES, IDNO, 0},         // MB_YESNO
        {IDRETRY, IDCANCEL, 0},   // MB_RETRYCANCEL
    };
    const UINT set = type & MB_TYPEMASK;
    const int* buttons = kButtons[set < std::size(kButtons) ? set : 0];
    const UINT index = (type & MB_DEFMASK) >> 8;
    return index < 3 && buttons[index] ? buttons[index] : buttons[0];
}

int MessageBoxA(void* owner, const char* text, const char* caption, UINT type)
{
    if (DeferredMessageBoxes::HoldOnThisThread(text, caption ? caption : "Error", type))
        return DefaultMessageBoxAnswer(type);
    const MessageBoxRequest request{owner, text ? text : "", caption ? caption : "Error", type};
    if (const auto handler = Handler().Get())
        return (*handler)(request);
    return AnswerOnStderr(request);
}

int AfxMessageBox(const char* text, UINT type, UINT /*helpId*/)
{
    return MessageBoxA(nullptr, text, "Corvane", type);
}
