#pragma once
// One mouse event as front-panel components receive it. A record is made per window
// event, lives on the sender's stack for one delivery and is passed by pointer to every
// component that sees it; components may change its fields.
#include "platform/mfc/CString.h"

#include <vector>

enum MouseEventKind : int {
    mouseLDown = 0,
    mouseLUp = 1,
    mouseLUpCaptured = 2,  // delivered only along links of the capture path
    mouseMove = 3,
    mouseMoveCaptured = 4, // delivered only along links of the capture path
    mouseRDown = 5,
    mouseRUp = 6,
    mouseLDouble = 7,
    mouseRDouble = 8,
    mouseWheel = 9,
    mouseWheelCaptured = 10,
    mouseDragOver = 11,
    mouseDragLeave = 12,
    mouseDrop = 13,
};

class CMouseEvent {
public:
    int kind = mouseLDown;
    float x = 0;       // grid units, relative to the panel that delivers it
    float y = 0;
    float zoom = 8.0f; // pixels per grid unit of the window
    float wheel = 0;   // notches, for the wheel kinds
    std::vector<CString> files; // dragged paths, for kinds 11 to 13
    bool claimed = false;       // a component acted on the event
    bool handled = false;       // ends delivery to the further links of an output
};
