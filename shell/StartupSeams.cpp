#include "shell/StartupSeams.h"

void CRubyHost::Start() {}

CRubyHost& GetRubyHost()
{
    static CRubyHost* host = new CRubyHost; // lives until the process ends
    return *host;
}

int GdiplusStartupHelper()
{
    return 0;
}
