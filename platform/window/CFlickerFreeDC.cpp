/*
 * Prepares an area for painting and gives the caller a Graphics for it. Both constructors settle
 * target and area, then Begin fills the background and picks the bitmap or the target itself; the
 * destructor copies the bitmap out if there is one.
 */
#include "platform/window/CFlickerFreeDC.h"

#include <cmath>

namespace Gdiplus {

namespace {

// Rounds outwards so that partly covered pixels count. The empty rectangle it answers on failure
// makes Begin do nothing.
RECT ClipBox(Graphics* target)
{
    RectF box;
    if (!target || target->GetClipBounds(&box) != Ok || !std::isfinite(box.X) || !std::isfinite(box.Width))
        return {};
    return {LONG(std::floor(box.X)), LONG(std::floor(box.Y)), LONG(std::ceil(box.X + box.Width)),
            LONG(std::ceil(box.Y + box.Height))};
}

} // namespace

CFlickerFreeDC::CFlickerFreeDC(CPaintScope& paint, ARGB background, const RECT* rect)
    : m_target(paint.Graphics()), m_rect(rect ? *rect : paint.PaintRect())
{
    Begin(background, true);
}

CFlickerFreeDC::CFlickerFreeDC(Graphics& target, ARGB background, const RECT* rect)
    : m_target(&target), m_rect(rect ? *rect : ClipBox(&target))
{
    Begin(background, false);
}

void CFlickerFreeDC::Begin(ARGB background, bool buffered)
{
    // m_drawing stays null here, which is what GetGraphics then answers.
    if (!m_target || m_rect.Width() <= 0 || m_rect.Height() <= 0)
        return;
    m_drawing = m_target;
    if (buffered) {
        m_bitmap = std::make_unique<Bitmap>(INT(m_rect.Width()), INT(m_rect.Height()), PixelFormat32bppPARGB);
        m_memory = std::make_unique<Graphics>(m_bitmap.get());
        if (m_bitmap->GetLastStatus() != Ok || m_memory->GetLastStatus() != Ok) {
            m_memory.reset();
            m_bitmap.reset(); // no room for the bitmap: the paint draws straight
        } else {
            // Drawing at the target's coordinates lands in the bitmap.
            m_memory->TranslateTransform(-REAL(m_rect.left), -REAL(m_rect.top));
            m_drawing = m_memory.get();
        }
    }
    SolidBrush back{Color(background)};
    const CompositingMode mode = m_drawing->GetCompositingMode();
    // Source copy makes a translucent background replace the pixels instead of mixing with them.
    // The old mode is put back for the caller's drawing.
    m_drawing->SetCompositingMode(CompositingModeSourceCopy);
    m_drawing->FillRectangle(&back, REAL(m_rect.left), REAL(m_rect.top), REAL(m_rect.Width()), REAL(m_rect.Height()));
    m_drawing->SetCompositingMode(mode);
}

CFlickerFreeDC::~CFlickerFreeDC()
{
    if (!m_bitmap || !m_target)
        return;
    // The Graphics on the bitmap ends before the bitmap is read.
    m_memory.reset();
    // A copy, not a blend: the bitmap replaces what the area showed.
    const CompositingMode mode = m_target->GetCompositingMode();
    m_target->SetCompositingMode(CompositingModeSourceCopy);
    m_target->DrawImage(m_bitmap.get(), INT(m_rect.left), INT(m_rect.top));
    m_target->SetCompositingMode(mode);
}

} // namespace Gdiplus
