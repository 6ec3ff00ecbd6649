#pragma once
// The rectangle the schematic editor repaints around its selection while a module's panel
// changes size: the window's selection bounds with their labels. Without a window that
// answers, the module's own: at its parent's zoom, moved by the parent's scroll offset
// (window pixels).
#include "platform/gdiplus/GdiplusTypes.h"

class CInstCustom;

Gdiplus::RectF EditorSelectionBounds(CInstCustom* module);
