/*
 * Shows a masked copy of a bitmap in a popup that follows the pointer. SetImage must come first,
 * as BeginDrag refuses to start without a picture; DragMove then moves the popup and EndDrag
 * destroys it. SetImage and BeginDrag both end a running drag, and the picture survives EndDrag
 * for another one.
 */
#include "toolbox/window/CToolboxDragImage.h"

#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"

using namespace Gdiplus;

// The popup that shows the picture.
class CToolboxDragImage::CImageWnd : public CPaddedWnd {
public:
    explicit CImageWnd(const CToolboxDragImage& owner) : m_owner(owner) {}

protected:
    void Paint(Graphics* graphics) override
    {
        // Source copy writes the masked pixels with their zero alpha; blending would leave
        // whatever the target held there.
        graphics->SetCompositingMode(CompositingModeSourceCopy);
        if (m_owner.m_picture)
            graphics->DrawImage(m_owner.m_picture.get(), 0, 0);
    }

private:
    const CToolboxDragImage& m_owner;
};

CToolboxDragImage::CToolboxDragImage() = default;

CToolboxDragImage::~CToolboxDragImage()
{
    // Members go in reverse order, m_picture before m_window, so the window that draws the picture
    // has to be closed first.
    EndDrag();
}

void CToolboxDragImage::SetImage(Bitmap& bitmap)
{
    EndDrag();
    m_width = int(bitmap.GetWidth());
    m_height = int(bitmap.GetHeight());
    m_picture.reset();
    if (m_width <= 0 || m_height <= 0)
        return;
    m_picture = std::make_unique<Bitmap>(m_width, m_height, PixelFormat32bppARGB);
    {
        // The block ends the Graphics before LockBits, so that drawing is finished when the pixels
        // are changed.
        Graphics graphics(m_picture.get());
        SolidBrush background{Color(kMaskColour)};
        graphics.FillRectangle(&background, 0, 0, m_width, m_height);
        // A fully transparent source pixel leaves the background colour and is masked below. A
        // half-transparent black one blends to about 0xFF646464 and stays opaque.
        graphics.DrawImage(&bitmap, 0, 0, m_width, m_height);
    }
    BitmapData data{};
    const Rect all(0, 0, m_width, m_height);
    if (m_picture->LockBits(&all, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, &data) != Ok)
        return;
    for (int y = 0; y < m_height; ++y) {
        // Stride counts bytes, so the row is found on a byte pointer before the cast: with a
        // stride of 40, row 2 starts at byte 80.
        auto* row = reinterpret_cast<ARGB*>(static_cast<uint8_t*>(data.Scan0) + ptrdiff_t(y) * data.Stride);
        for (int x = 0; x < m_width; ++x)
            if (row[x] == kMaskColour)
                row[x] = 0;
    }
    m_picture->UnlockBits(&data);
}

ARGB CToolboxDragImage::PixelAt(int x, int y) const
{
    // A point outside the picture, or no picture, gives 0, the same value as a masked pixel.
    Color colour;
    if (!m_picture || m_picture->GetPixel(x, y, &colour) != Ok)
        return 0;
    return colour.GetValue();
}

NativeWindow CToolboxDragImage::GetWindow() const
{
    return m_window && m_window->IsWindow() ? m_window->Native() : 0;
}

POINT CToolboxDragImage::ScreenPoint(POINT point) const
{
    // With the client area at (300, 200), point (40, 30) and hot spot (10, 5) the popup goes to
    // (330, 225). Without a live target the point is taken as a screen position.
    if (m_target && m_target->IsWindow())
        m_target->ClientToScreen(&point);
    return {point.x - m_hotSpot.x, point.y - m_hotSpot.y};
}

bool CToolboxDragImage::BeginDrag(CWnd* target, POINT hotSpot, POINT point)
{
    EndDrag();
    if (!m_picture)
        return false;
    // Target and hot spot are stored first because ScreenPoint reads them, and after EndDrag
    // because that clears the target.
    m_target = target;
    m_hotSpot = hotSpot;
    const POINT at = ScreenPoint(point);
    m_window = std::make_unique<CImageWnd>(*this);
    if (!m_window->Create(WS_POPUP | WS_VISIBLE, {at.x, at.y, at.x + m_width, at.y + m_height}, nullptr)) {
        m_window.reset();
        return false;
    }
    m_window->Repaint();
    m_dragging = true;
    return true;
}

void CToolboxDragImage::DragMove(POINT point)
{
    if (!m_dragging || !m_window)
        return;
    const POINT at = ScreenPoint(point);
    m_window->SetWindowPos(at.x, at.y, m_width, m_height, SWP_NOZORDER);
}

void CToolboxDragImage::ShowDragImage(bool show)
{
    if (m_dragging && m_window && m_window->IsWindow() && m_window->IsWindowVisible() != show)
        m_window->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CToolboxDragImage::EndDrag()
{
    // Does nothing harmful when no drag runs, so the other methods can call it freely.
    if (m_window && m_window->IsWindow())
        m_window->DestroyWindow();
    m_window.reset();
    m_target = nullptr;
    m_dragging = false;
}
