#pragma once
// A top-level window of a program of ours that frames other windows: its children send
// it what a frame shows for them (status texts). A window inside a host's window has no
// frame of ours above it.
#include "platform/window/CWnd.h"

class CFrameWnd : public CWnd {};
