/*
 * Turns a trigger into a dialog and the pressed button into a Boolean. L2R_TriggerId claims
 * m_pending and asks for a run on the UI thread; RunUiRequest pulls the inputs there and opens the
 * box through m_session; Answered stores the button and fires output 0. The two atomics m_result
 * and m_pending carry the state between the threads.
 */
#include "components/gui/window/CInstMsgBox.h"

#include "base/ModulePath.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"

#include <string>

namespace {

constexpr int16_t kShowInput = 0, kTextInput = 1, kCaptionInput = 2, kIconInput = 3, kButtonsInput = 4;
constexpr int16_t kAnswerOutput = 0;

CString PullText(CInst& component, int16_t input)
{
    CConnectorIn* in = component.GetInputConnector(input);
    return in ? in->R2L_GetString(component.NextTriggerId()) : CString();
}

int PullNumber(CInst& component, int16_t input)
{
    CConnectorIn* in = component.GetInputConnector(input);
    return in ? in->R2L_GetInt(component.NextTriggerId()) : 0;
}

} // namespace

CInstMsgBox::~CInstMsgBox()
{
    // Off before the detach, since a run of RunUiRequest would open a box through the session.
    m_request.SetActive(false);
    m_session.Detach();
}

UINT CInstMsgBox::StyleFor(int icon, int buttons)
{
    static constexpr UINT kIcons[] = {MB_ICONINFORMATION, MB_ICONQUESTION, MB_ICONWARNING, MB_ICONERROR};
    // Icon 3 with buttons 2 gives MB_YESNO | MB_ICONWARNING; icon 0 or 5 adds no icon bits.
    const UINT buttonStyle = buttons == 1 ? MB_OKCANCEL : buttons == 2 ? MB_YESNO : MB_OK;
    return buttonStyle | (icon >= 1 && icon <= 4 ? kIcons[icon - 1] : 0);
}

void CInstMsgBox::L2R_TriggerId(CallId id, int16_t input)
{
    IEngineServices* engine = Engine();
    if (input != kShowInput || !engine)
        return;
    // The view is tested first, so a trigger without one leaves the flag unclaimed.
    if (engine->GetView() && !m_pending.exchange(true, std::memory_order_acq_rel)) {
        m_request.Ask();
        return;
    }
    if (CConnectorOut* out = GetOutputConnector(kAnswerOutput))
        out->L2R_TriggerId(id);
}

void CInstMsgBox::RunUiRequest()
{
    MessageBoxRequest request;
    request.text = PullText(*this, kTextInput).GetString();
    CString caption = PullText(*this, kCaptionInput);
    const int icon = PullNumber(*this, kIconInput);
    const int buttons = PullNumber(*this, kButtonsInput);
    CConnectorIn* captionInput = GetInputConnector(kCaptionInput);
    // A linked caption input that yields an empty text keeps the empty caption.
    if (caption.IsEmpty() && !(captionInput && captionInput->GetLinkCount() > 0))
        caption = GetProductName();
    request.caption = caption.GetString();
    request.type = StyleFor(icon, buttons);
    const bool opened = m_session.Open<int>(
        [request](DialogHandler& handler) { return std::optional<int>(handler.ShowMessageBox(request)); },
        [this](std::optional<int> result) { Answered(result.value_or(0)); });
    // No answer will free the flag here, and while it stays set no new box can be asked for.
    if (!opened)
        m_pending.store(false, std::memory_order_release);
}

void CInstMsgBox::Answered(int result)
{
    // Stored before the trigger goes out, so a chain that reads the output back gets this answer
    // and, with the flag free, can ask for another box.
    m_result.store(result, std::memory_order_release);
    m_pending.store(false, std::memory_order_release);
    if (CConnectorOut* out = GetOutputConnector(kAnswerOutput))
        out->L2R_TriggerId(NextTriggerId());
}

bool CInstMsgBox::R2L_GetBoolean(CallId, int16_t)
{
    const int result = GetResult();
    return result == IDOK || result == IDYES;
}

void CInstMsgBox::OnRemove()
{
    m_request.SetActive(false);
    m_session.Detach();
    m_pending.store(false, std::memory_order_release);
    CInst::OnRemove();
}

void CInstMsgBox::OnReinsert()
{
    CInst::OnReinsert();
    m_request.SetActive(true);
}
