// The answers to the GUI requests a Ruby component's code made, on the UI thread once the
// window queue runs the request: the message box.
#include "platform/win/MessageBox.h"
#include "ruby/CInstRubyEdit.h"

namespace {

struct AnswerName {
    int answer;
    const char* name;
};
constexpr AnswerName kAnswerNames[] = {
    {IDOK, "ok"}, {IDCANCEL, "cancel"}, {IDABORT, "abort"}, {IDRETRY, "retry"},
    {IDIGNORE, "ignore"}, {IDYES, "yes"}, {IDNO, "no"},
};

CString NameOfAnswer(int answer)
{
    for (const AnswerName& entry : kAnswerNames)
        if (entry.answer == answer)
            return CString(entry.name);
    return CString();
}

} // namespace

void CInstRubyEdit::ShowMessageBox(int32_t id, const CString& text, const CString& caption, int32_t style)
{
    if (!Engine() || m_cleanedUp)
        return;
    const int answer = MessageBoxA(nullptr, text.GetString(), caption.GetString(), UINT(style));
    CallRubyMethod(CString("messageBoxFinished"), {CRubyArg::Int(id), CRubyArg::String(NameOfAnswer(answer))});
}
