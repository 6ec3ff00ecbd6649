#include "platform/gdiplus/GdiplusStartup.h"

#include "platform/gdiplus/GdiplusFlat.h"

namespace Gdiplus {

GdiplusSession::GdiplusSession()
{
    GdiplusStartupInput input;
    m_status = Flat::GdiplusStartup(&m_token, &input, nullptr);
}

GdiplusSession::~GdiplusSession()
{
    if (m_status == Ok)
        Flat::GdiplusShutdown(m_token);
}

Status StartGdiplusForProcess()
{
    // Made on first use and never destroyed: the library lives until the process ends.
    static const GdiplusSession* session = new GdiplusSession;
    return session->GetStatus();
}

} // namespace Gdiplus
