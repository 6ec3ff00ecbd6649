#include "components/logic/CInstShowCursor.h"

#include "components/logic/InputPulls.h"
#include "platform/window/PointerServices.h"

#include <atomic>

namespace {

// Shown until one of these components hides the pointer. A component built while the
// pointer is hidden leaves the flag alone, so the hide still has its one show to come.
std::atomic<bool> g_cursorShown{true};

} // namespace

bool CInstShowCursor::IsCursorShown()
{
    return g_cursorShown;
}

void CInstShowCursor::L2R_TriggerId(CallId, int16_t input)
{
    if (input != 0)
        return;
    const bool show = input_pulls::Boolean(*this, 0, NextTriggerId());
    if (!input_pulls::Linked(*this, 0)) {
        if (!g_cursorShown) {
            ShowPointer(true);
            g_cursorShown = true;
        }
        return;
    }
    if (show)
        Show();
    else
        Hide();
}

void CInstShowCursor::Show()
{
    if (g_cursorShown.exchange(true))
        return;
    if (m_restorePosition)
        SetPointerPos(POINT{m_savedX, m_savedY});
    ShowPointer(true);
    m_restorePosition = 0;
}

void CInstShowCursor::Hide()
{
    if (!g_cursorShown)
        return;
    m_restorePosition = input_pulls::Boolean(*this, 1, NextTriggerId()) ? 1 : 0;
    if (m_restorePosition) {
        const POINT at = GetPointerPos();
        m_savedX = at.x;
        m_savedY = at.y;
    }
    ShowPointer(false);
    g_cursorShown = false;
}
