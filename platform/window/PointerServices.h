#pragma once
// The system pointer for the whole process, on screen coordinates. The calls belong to our
// UI thread; asked on another thread they run there (RunOnWindowThread). Hiding is a
// count, as the pointer's show count of one process: it hides when the count drops below
// 0 and shows again when it is back at 0, so nested hide and show calls balance.
#include "platform/window/WindowTypes.h"

POINT GetPointerPos();
void SetPointerPos(POINT screen);
// One step of the count; answers the count after it.
int ShowPointer(bool show);
// The work area of the current desktop, else the screen; empty without a display.
RECT GetMonitorWorkArea();
