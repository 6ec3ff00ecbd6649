// The picture of the moved modules that follows the pointer while a move is over the
// toolbox: the modules drawn as they stand, the hot spot where the pointer holds them.
#include "view/CSchematicWnd.h"

#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"

#include <cmath>

std::unique_ptr<Gdiplus::Bitmap> CSchematicWnd::MakeToolboxDragPicture() const
{
    if (m_movedComponents.empty())
        return nullptr;
    const float z = m_modifier.GetCurrentZoom();
    Gdiplus::RectF all = m_movedComponents.front().GetScaledRect(z);
    for (const CInstHandle& h : m_movedComponents)
        Gdiplus::RectF::Union(all, all, h.GetScaledRect(z));
    // One zoom more each way, for what a module draws on its edges.
    const INT w = INT(std::ceil(all.Width + z)), h = INT(std::ceil(all.Height + z));
    if (w <= 0 || h <= 0)
        return nullptr;
    auto picture = std::make_unique<Gdiplus::Bitmap>(w, h, Gdiplus::PixelFormat32bppARGB);
    Gdiplus::Graphics g(picture.get());
    for (const CInstHandle& moved : m_movedComponents)
        if (moved.IsModule())
            moved.DrawInWindow(&g, z, Gdiplus::PointF(all.X, all.Y));
    return picture;
}

void CSchematicWnd::ShowToolboxDragImage(POINT point)
{
    if (!m_toolboxDragImage) {
        if (!m_toolbox)
            return;
        // Kept even when it shows nothing, so that it is made once a move.
        m_toolboxDragImage = m_toolbox->CreateDragImage();
        if (!m_toolboxDragImage)
            return;
        if (const std::unique_ptr<Gdiplus::Bitmap> picture = MakeToolboxDragPicture()) {
            m_toolboxDragImage->SetImage(*picture);
            const POINT hotSpot{LONG(std::lround(m_grabOffset.X)), LONG(std::lround(m_grabOffset.Y))};
            m_toolboxDragImage->BeginDrag(this, hotSpot, point);
        }
    }
    m_toolboxDragImage->DragMove(point);
    m_toolboxDragImage->ShowDragImage(true);
}

void CSchematicWnd::HideToolboxDragImage()
{
    if (m_toolboxDragImage)
        m_toolboxDragImage->ShowDragImage(false);
}
