#pragma once
// The picture of the modules a move drags over the toolbox, shown under the pointer while
// the pointer stays over the toolbox's item list. The toolbox makes it (it lies above the
// schematic window); the window drives it. UI thread only.
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/window/WindowTypes.h"

class CWnd;

class IToolboxDragImage {
public:
    virtual ~IToolboxDragImage() = default;
    // Ends a running drag and takes the bitmap's picture and size.
    virtual void SetImage(Gdiplus::Bitmap& bitmap) = 0;
    // Shows the picture with its hot spot at point, in the target's client coordinates
    // (the screen's without target); false when there is nothing to show.
    virtual bool BeginDrag(CWnd* target, POINT hotSpot, POINT point) = 0;
    // Moves it while a drag runs; point as for BeginDrag.
    virtual void DragMove(POINT point) = 0;
    // Shows or hides it while a drag runs, without ending the drag.
    virtual void ShowDragImage(bool show) = 0;
    // Hides it and ends the drag.
    virtual void EndDrag() = 0;
};
