#pragma once
// The rectangle the schematic editor repaints around its selection while a module's panel
// changes size. The editor's selection is one module here, so its bounds are the
// module's: at its parent's zoom, moved by the parent's scroll offset (window pixels).
#include "platform/gdiplus/GdiplusTypes.h"

class CInstCustom;

Gdiplus::RectF EditorSelectionBounds(CInstCustom* module);
