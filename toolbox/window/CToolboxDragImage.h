#pragma once
// The picture of a toolbox item that follows the pointer while the item is dragged over
// the schematic, and of the modules a move drags over the toolbox: the bitmap laid on the
// background colour 0xFFC8C8C8, with every pixel of exactly that colour masked out, shown
// in a popup window of its size with the hot spot under the pointer.
#include "platform/gdiplus/Image.h"
#include "toolbox/window/CPaddedWnd.h"
#include "view/IToolboxDragImage.h"

#include <memory>

class CToolboxDragImage final : public IToolboxDragImage {
public:
    static constexpr Gdiplus::ARGB kMaskColour = 0xFFC8C8C8;

    CToolboxDragImage();
    ~CToolboxDragImage() override;
    CToolboxDragImage(const CToolboxDragImage&) = delete;
    CToolboxDragImage& operator=(const CToolboxDragImage&) = delete;

    void SetImage(Gdiplus::Bitmap& bitmap) override;
    bool BeginDrag(CWnd* target, POINT hotSpot, POINT point) override;
    void DragMove(POINT point) override;
    void ShowDragImage(bool show) override;
    void EndDrag() override;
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
