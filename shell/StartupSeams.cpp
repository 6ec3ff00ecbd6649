#include "shell/StartupSeams.h"

#include "platform/gdiplus/GdiplusStartup.h"

void CRubyHost::Start() {}

CRubyHost& GetRubyHost()
{
    static CRubyHost* host = new CRubyHost; // lives until the process ends
    return *host;
}

int GdiplusStartupHelper()
{
    return int(Gdiplus::StartGdiplusForProcess());
}
