#include "platform/window/CWaitCursor.h"

#include "platform/window/CWnd.h"
#include "platform/window/CursorTable.h"

CWaitCursor::CWaitCursor(CWnd* window) : m_window(window)
{
    if (m_window)
        m_window->SetCursor(kCursorWait);
}

CWaitCursor::~CWaitCursor()
{
    if (m_window)
        m_window->SetCursor(kCursorArrow);
}
