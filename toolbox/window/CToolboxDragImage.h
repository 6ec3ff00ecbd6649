#pragma once
// The picture of a toolbox item that follows the pointer while the item is dragged over
// the schematic: the item's bitmap laid on the background colour 0xFFC8C8C8, with every
// pixel of exactly that colour masked out, shown in a popup window of its size with the
// hot spot under the pointer.
#include "platform/gdiplus/Image.h"
#include "toolbox/window/CPaddedWnd.h"

#include <memory>

class CToolboxDragImage {
public:
    static constexpr Gdiplus::ARGB kMaskColour = 0xFFC8C8C8;

    CToolboxDragImage();
    ~CToolboxDragImage();
    CToolboxDragImage(const CToolboxDragImage&) = delete;
    CToolboxDragImage& operator=(const CToolboxDragImage&) = delete;

    // Ends a running drag and takes the bitmap's picture and size.
    void SetImage(Gdiplus::Bitmap& bitmap);
    // Shows the picture with its hot spot at point, in the target's client coordinates
    // (the screen's without target).
    bool BeginDrag(CWnd* target, POINT hotSpot, POINT point);
    // Moves it while a drag runs; point as for BeginDrag.
    void DragMove(POINT point);
    // Hides it and ends the drag.
    void EndDrag();
    bool IsDragging() const { return m_dragging; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // The picture as shown: straight 0xAARRGGBB, masked pixels 0.
    Gdiplus::ARGB PixelAt(int x, int y) const;
    NativeWindow GetWindow() const;

private:
    class CImageWnd;
    POINT ScreenPoint(POINT point) const;

    std::unique_ptr<CImageWnd> m_window;
    std::unique_ptr<Gdiplus::Bitmap> m_picture;
    CWnd* m_target = nullptr;
    POINT m_hotSpot{0, 0};
    int m_width = 0;
    int m_height = 0;
    bool m_dragging = false;
};
