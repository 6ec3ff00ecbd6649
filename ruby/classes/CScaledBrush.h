#pragma once
// A brush or pen of a Ruby value made ready to draw at a grid step (pixels per grid
// unit): widths, gradient points and textures are in grid units in Ruby, so the View
// draws with scaled copies. A solid or hatch brush is borrowed as it is (a hatch pattern
// is in device pixels); everything else is a copy the holder owns. Interpreter thread
// only: it reads Ruby objects.
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Pen.h"

#include <ruby.h>

#include <memory>

class CScaledBrush {
public:
    CScaledBrush() = default;
    CScaledBrush(CScaledBrush&&) = default;
    CScaledBrush& operator=(CScaledBrush&&) = default;

    // Null when the value gave no brush (a pen, or any other value).
    const Gdiplus::Brush* Brush() const { return m_brush ? m_brush.get() : m_borrowed; }
    // Null when the value gave no pen.
    const Gdiplus::Pen* Pen() const { return m_pen.get(); }
    // The pen, now the caller's.
    std::unique_ptr<Gdiplus::Pen> TakePen() { return std::move(m_pen); }

private:
    friend CScaledBrush ScaledBrushFromRuby(VALUE value, float scale);

    const Gdiplus::Brush* m_borrowed = nullptr;
    std::unique_ptr<Gdiplus::Brush> m_brush;
    std::unique_ptr<Gdiplus::Pen> m_pen; // keeps its own fill brush
};

// A Pen: a copy of width times scale whose texture or gradient fill is scaled by scale.
// A gradient brush: a copy scaled by scale; a texture brush: by scale / 8 (one bitmap
// pixel is an eighth of a grid unit). Scaling comes after the brush's own transform.
CScaledBrush ScaledBrushFromRuby(VALUE value, float scale);
// The same scaling of a copy of any brush of our drawing layer (solid and hatch brushes
// are copied as they are); the caller owns it.
Gdiplus::Brush* ScaledBrushCopy(const Gdiplus::Brush& brush, float gradientScale, float textureScale);
