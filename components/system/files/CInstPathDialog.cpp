/*
 * Carries a trigger over to the UI thread, shows the dialog there and turns the answer into a
 * state change or a cancel. L2R_TriggerId only asks for the UI call; RunUiRequest then builds the
 * request and opens the dialog, whose result arrives in Answered. A confirmed path is recorded as
 * a state, and m_path changes only in SetData.
 */
#include "components/system/files/CInstPathDialog.h"

#include "base/CParsePath.h"
#include "base/Files.h"
#include "components/shared/samples/WaveData.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/services/EngineServices.h"
#include "platform/gdiplus/Gdiplus.h"

namespace {

constexpr int16_t kShowInput = 0;
constexpr int16_t kPathOutput = 0, kConfirmedOutput = 1, kCancelledOutput = 2;

} // namespace

CInstPathDialog::~CInstPathDialog()
{
    // The dialog's callback holds a plain pointer to this object, so the session is detached
    // before the members go away.
    m_request.SetActive(false);
    m_dialog.Detach();
}

void CInstPathDialog::L2R_TriggerId(CallId, int16_t input)
{
    if (input == kShowInput)
        m_request.Ask();
}

void CInstPathDialog::RunUiRequest()
{
    m_dialog.Open<CString>(MakeRequest(), [this](std::optional<CString> path) { Answered(path); });
}

void CInstPathDialog::Answered(const std::optional<CString>& path)
{
    if (path) {
        RecordStateChange(MakeState(*path));
        // The paths are equal once SetData has taken the record, or when the same path was already
        // held; otherwise the confirmed output stays quiet.
        if (m_path == *path) // applied
            FireOutput(*this, kConfirmedOutput, NextTriggerId());
    } else {
        FireOutput(*this, kCancelledOutput, NextTriggerId());
    }
    if (IEngineServices* engine = Engine())
        engine->InvalidateView(nullptr, false, Gdiplus::Rect(), false, false);
}

CString CInstPathDialog::R2L_GetString(CallId, int16_t output)
{
    return output == kPathOutput ? m_path : CString();
}

void CInstPathDialog::SetData(CStateData* state)
{
    // A record of another kind gives null here and leaves the path untouched.
    const CString* path = PathOf(state);
    if (!path)
        return;
    m_path = *path;
    FireOutput(*this, kPathOutput, NextTriggerId());
}

CStateData* CInstPathDialog::GetData()
{
    // The caller takes over ownership of the new record.
    return MakeState(m_path).release();
}

void CInstPathDialog::OnRemove()
{
    m_request.SetActive(false);
    m_dialog.Detach();
    CInst::OnRemove();
}

void CInstPathDialog::OnReinsert()
{
    // Mirrors OnRemove: the base class is back in place before UI requests are accepted again.
    CInst::OnReinsert();
    m_request.SetActive(true);
}

CString CInstPathDialog::ReadText(int16_t input, const char* fallback)
{
    CConnectorIn* in = GetInputConnector(input);
    const CString text = in && in->GetLinkCount() > 0 ? in->R2L_GetString(NextTriggerId()) : CString();
    return text.IsEmpty() ? CString(fallback) : text;
}

CString CInstPathDialog::ReadInitialFolder(int16_t input)
{
    CConnectorIn* in = GetInputConnector(input);
    const bool linked = in && in->GetLinkCount() > 0;
    CParsePath folder(linked ? in->R2L_GetString(NextTriggerId()) : CString(), true);
    if (IEngineServices* engine = Engine()) {
        const CString base = engine->GetBaseFolder();
        if (folder.IsRelative())
            folder.SetPath(folder.GetAbsolutePath(base), true);
        if (folder.GetFolder().IsEmpty() && linked)
            folder.SetPath(base, true);
    }
    return NativePath(folder.GetPath(false)).c_str();
}
