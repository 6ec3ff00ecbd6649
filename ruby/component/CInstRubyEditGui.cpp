// The answers to the GUI requests a Ruby component's code made, on the UI thread once the
// window queue runs the request: the message box and the in-panel edit.
#include "engine/protocol/CSchematicControlArea.h"
#include "engine/modules/ISchematicControlParent.h"
#include "engine/protocol/CConnectorIn.h"
#include "platform/win/MessageBox.h"
#include "ruby/component/CInstRubyEdit.h"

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

bool CInstRubyEdit::CreateEdit(int32_t input, int32_t id, const Gdiplus::RectF& area, const RubyInPanelEditAsk& ask)
{
    if (!GetSynth() || input < 0 || input >= GetInputCount())
        return false;
    Gdiplus::RectF asked = area;
    CSchematicControlArea* context = m_inputs[size_t(input)]->R2L_GetWndArea(NextTriggerId(), &asked, 1.0f);
    ISchematicControlParent* window = context ? context->GetParent() : nullptr;
    if (!window)
        return false;
    if (!m_inPanelEdit)
        m_inPanelEdit = std::make_unique<CLMGuiEditRuby>(this, nullptr);
    // The open control keeps reporting with its own request's id.
    if (m_inPanelEdit->IsOpen())
        return false;
    m_editRequestId = id;
    // The answer holds the asked area in the window's pixels: a grid unit takes as many
    // pixels there as its width shows. (Its zoom only echoes the zoom asked with.)
    const Gdiplus::RectF pixels = context->GetRect();
    const float perUnit = area.Width > 0 ? pixels.Width / area.Width : area.Height > 0 ? pixels.Height / area.Height : 0;
    m_inPanelEdit->SetWindow(window->CreateInPanelEdit(MakeInPanelEditRequest(pixels, perUnit, ask), m_inPanelEdit.get()));
    m_inPanelEdit->SetActive(true);
    return m_inPanelEdit->Create();
}
