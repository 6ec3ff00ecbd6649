#pragma once
// The edit control a component places on a front panel: what it asks of the window that
// shows the panel, the window's control itself, and what the control reports. UI thread.
#include "platform/mfc/CString.h"
#include "platform/win/WinTypes.h"
#include "platform/window/WindowTypes.h"

struct InPanelEditRequest {
    RECT rect{};            // the window's client pixels
    DWORD style = WS_CHILD; // with ES_PASSWORD, ES_MULTILINE and the scrolling styles
    int controlId = 4;
    CString fontFamily;
    int fontStyle = 0;
    float fontHeight = 0; // pixels; 0: as high as the control's client area allows
    COLORREF textColour = 0;
    COLORREF backColour = 0;
    CString text; // shown all selected, with the focus
};

// What the control reports to the one that asked for it.
class IInPanelEditEvents {
public:
    virtual ~IInPanelEditEvents() = default;
    virtual void OnTextChanged() = 0;
    // tab: it ended with Tab; clickThrough: with a click outside it.
    virtual void OnEndEdit(bool tab, bool clickThrough) = 0;
};

class IInPanelEditWindow {
public:
    virtual ~IInPanelEditWindow() = default;
    virtual bool Create() = 0;
    virtual CString GetText() = 0;
    // Notifies the parent and destroys the window.
    virtual void EndEdit(bool tab, bool clickThrough) = 0;
};
