/*
 * Pulls the link on a trigger at input 1, checks its scheme against a short list and passes it on
 * to the desktop when it matches.
 */
#include "components/logic/CInstWebURL.h"

#include "base/ProcessRunner.h"
#include "components/logic/InputPulls.h"
#include "platform/win/DebugLog.h"

namespace {

constexpr const char* kOpenableSchemes[] = {"http", "https", "mailto"};

} // namespace

bool CInstWebURL::IsOpenableLink(const CString& link)
{
    const int colon = link.Find(':');
    // Find gives -1 without a colon and 0 for a leading one; "C:\x" passes here but its scheme "C"
    // matches no entry.
    if (colon <= 0)
        return false;
    const CString scheme = link.Left(colon);
    for (const char* openable : kOpenableSchemes)
        if (scheme.CompareNoCase(openable) == 0)
            return true;
    return false;
}

void CInstWebURL::L2R_TriggerId(CallId id, int16_t input)
{
    if (input != 1)
        return;
    const CString link = input_pulls::Text(*this, 0, id);
    if (link.IsEmpty())
        return;
    if (!IsOpenableLink(link)) {
        OutputDebugStringA("Web link: not an http, https or mailto link; not opened\n");
        return;
    }
    OpenWithDesktop(link);
}
