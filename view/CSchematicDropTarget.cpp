/*
 * Hands drag events on to the schematic window, except for a repeated move, which gets the effect
 * kept from the last one. Every enter clears that memory, so one drag's answer does not leak into
 * the next.
 */
#include "view/CSchematicDropTarget.h"

#include "view/CSchematicWnd.h"

void CSchematicDropTarget::Forget()
{
    m_lastKeyState = 0;
    // A point unlikely in a real drag stands for "no move yet", so the first move asks the window.
    m_lastPoint = {-999, -999};
    m_lastEffect = DROPEFFECT_NONE;
}

DROPEFFECT CSchematicDropTarget::OnDragEnter(CWnd*, COleDataObject* data, DWORD keyState, POINT point)
{
    Forget();
    return m_window.OnFilesDragEnter(data, keyState, point);
}

DROPEFFECT CSchematicDropTarget::OnDragOver(CWnd*, COleDataObject* data, DWORD keyState, POINT point)
{
    if (keyState == m_lastKeyState && point == m_lastPoint)
        return m_lastEffect;
    m_lastEffect = m_window.OnFilesDragOver(data, keyState, point);
    m_lastKeyState = keyState;
    m_lastPoint = point;
    return m_lastEffect;
}

BOOL CSchematicDropTarget::OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, POINT point)
{
    return m_window.OnFilesDrop(data, effect, point) ? TRUE : FALSE;
}

void CSchematicDropTarget::OnDragLeave(CWnd*) { m_window.OnFilesDragLeave(); }
