/*
 * Walks up all parents, so the outermost frame wins; null without one.
 */
#include "platform/window/CFrameWnd.h"

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    CFrameWnd* top = nullptr;
    for (CWnd* w = const_cast<CWnd*>(this); w; w = w->GetParent())
        if (auto* frame = dynamic_cast<CFrameWnd*>(w))
            top = frame;
    return top;
}
