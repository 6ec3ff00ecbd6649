/*
 * Ties a drop target to one window at a time: registering enters it with the dispatcher and has
 * the backend accept drops, and revoking or destroying it undoes both.
 */
#include "platform/window/COleDropTarget.h"

#include "platform/window/CWnd.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowLayer.h"

COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(CWnd* wnd)
{
    WindowLayer* layer = WindowLayer::Existing();
    if (!layer || !wnd || !wnd->IsWindow())
        return FALSE;
    Revoke();
    m_wnd = wnd;
    layer->Dispatcher().Drops().Register(wnd, this);
    layer->Backend().AcceptDrops(wnd->Native(), true);
    return TRUE;
}

void COleDropTarget::Revoke()
{
    CWnd* wnd = m_wnd;
    if (!wnd)
        return;
    // Cleared first, so a further Revoke, such as the destructor's, finds nothing to do.
    m_wnd = nullptr;
    if (WindowLayer* layer = WindowLayer::Existing()) {
        layer->Dispatcher().Drops().Unregister(wnd);
        if (wnd->IsWindow())
            layer->Backend().AcceptDrops(wnd->Native(), false);
    }
}
