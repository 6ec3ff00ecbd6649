#pragma once
// The schematic window's drop target: drags of files from other programs reach the
// window's file-drag handling (CSchematicWndDrop.cpp). A move with the key state and point
// of the last one answers as that one did, without asking the window again.
#include "platform/window/COleDropTarget.h"

class CSchematicWnd;

class CSchematicDropTarget : public COleDropTarget {
public:
    explicit CSchematicDropTarget(CSchematicWnd& window) : m_window(window) {}

    DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, POINT point) override;
    DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, POINT point) override;
    BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, POINT point) override;
    void OnDragLeave(CWnd* wnd) override;

private:
    void Forget();

    CSchematicWnd& m_window;
    DWORD m_lastKeyState = 0;
    POINT m_lastPoint{-999, -999};
    DROPEFFECT m_lastEffect = DROPEFFECT_NONE;
};
