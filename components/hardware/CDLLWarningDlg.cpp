#include "components/hardware/CDLLWarningDlg.h"

#include "components/hardware/DriverNotices.h"
#include "platform/win/MessageBox.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex& HandlerMutex()
{
    static std::mutex mutex;
    return mutex;
}

DllWarningHandler& Handler()
{
    static DllWarningHandler handler;
    return handler;
}

DllWarningAnswer DefaultAnswer(const DllWarningRequest& request)
{
    std::fprintf(stderr, "Missing driver notice %d: %s %s\n", request.templateId, request.text.c_str(),
                 request.link.c_str());
    return {};
}

} // namespace

DllWarningHandler SetDllWarningHandler(DllWarningHandler handler)
{
    std::lock_guard lock(HandlerMutex());
    DllWarningHandler old = std::move(Handler());
    Handler() = std::move(handler);
    return old;
}

CDLLWarningDlg::CDLLWarningDlg(int templateId, void*) : m_templateId(templateId) {}

int CDLLWarningDlg::DoModal()
{
    DllWarningRequest request;
    request.templateId = m_templateId;
    if (const DriverNoticeRow* row = FindDriverNotice(m_templateId)) {
        request.text = row->text;
        request.link = row->link;
    }
    DllWarningHandler handler;
    {
        std::lock_guard lock(HandlerMutex());
        handler = Handler();
    }
    const DllWarningAnswer answer = handler ? handler(request) : DefaultAnswer(request);
    if (answer.result != IDOK)
        return IDCANCEL;
    m_doNotShowAgain = answer.doNotShowAgain ? 1 : 0;
    return IDOK;
}
