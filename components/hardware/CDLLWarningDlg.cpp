/*
 * Looks up text and link by template id once, at construction, then lets each DoModal pack them
 * into a request for the dialog service and turn its optional answer into a result.
 */
#include "components/hardware/CDLLWarningDlg.h"

#include "components/hardware/DriverNotices.h"
#include "platform/win/MessageBox.h"
#include "platform/window/DialogService.h"

CDLLWarningDlg::CDLLWarningDlg(int templateId, void*) : m_templateId(templateId)
{
    if (const DriverNoticeRow* row = FindDriverNotice(templateId)) {
        m_text = row->text;
        link.SetWindowText(row->link);
    }
}

int CDLLWarningDlg::DoModal()
{
    DllWarningRequest request;
    request.dialogId = m_templateId;
    request.text = m_text;
    request.link = link.GetWindowText();
    request.openLink = [this] { return link.Follow(); };
    const std::optional<bool> ticked = GetDialogHandler().AskDllWarning(request);
    // No answer means cancel, and m_doNotShowAgain keeps its earlier value.
    if (!ticked)
        return IDCANCEL;
    m_doNotShowAgain = *ticked ? 1 : 0;
    return IDOK;
}
