/*
 * Turns a Ruby pen or brush into drawing objects scaled for one grid step. ScaledBrushFromRuby
 * tries the value as a pen and then as a brush, and has ScaledBrushCopy scale a clone of the
 * concrete gradient or texture type. The Ruby object's own brush is left unchanged.
 */
#include "ruby/classes/CScaledBrush.h"

#include "ruby/classes/RubyBrushClasses.h"
#include "ruby/classes/RubyPenClass.h"

namespace {

// At 16 pixels per grid unit a texture is scaled by 16 / 8 = 2.
constexpr float kTexturePixelsPerGridUnit = 8.0f;

template <typename T>
Gdiplus::Brush* ScaledCopyOf(const Gdiplus::Brush& brush, float scale)
{
    T* copy = static_cast<const T&>(brush).Clone();
    // Appending also scales the brush's own offset: 2 units at scale 16 become 32 pixels.
    copy->ScaleTransform(scale, scale, Gdiplus::MatrixOrderAppend);
    return copy;
}

} // namespace

Gdiplus::Brush* ScaledBrushCopy(const Gdiplus::Brush& brush, float gradientScale, float textureScale)
{
    switch (brush.GetType()) {
    case Gdiplus::BrushTypeLinearGradient:
        return ScaledCopyOf<Gdiplus::LinearGradientBrush>(brush, gradientScale);
    case Gdiplus::BrushTypePathGradient:
        return ScaledCopyOf<Gdiplus::PathGradientBrush>(brush, gradientScale);
    case Gdiplus::BrushTypeTextureFill:
        return ScaledCopyOf<Gdiplus::TextureBrush>(brush, textureScale);
    default:
        return brush.Clone();
    }
}

CScaledBrush ScaledBrushFromRuby(VALUE value, float scale)
{
    CScaledBrush held;
    if (const Gdiplus::Pen* pen = RubyPenOf(value)) {
        held.m_pen.reset(pen->Clone());
        held.m_pen->SetWidth(pen->GetWidth() * scale);
        // GetBrush hands over a new brush, so it is held here and freed.
        if (const std::unique_ptr<Gdiplus::Brush> fill{pen->GetBrush()}) {
            const std::unique_ptr<Gdiplus::Brush> scaled{ScaledBrushCopy(*fill, scale, scale)};
            held.m_pen->SetBrush(scaled.get());
        }
        return held;
    }
    const Gdiplus::Brush* brush = RubyBrushOf(value);
    if (!brush)
        return held;
    const Gdiplus::BrushType type = brush->GetType();
    if (type == Gdiplus::BrushTypeSolidColor || type == Gdiplus::BrushTypeHatchFill)
        held.m_borrowed = brush;
    else
        held.m_brush.reset(ScaledBrushCopy(*brush, scale, scale / kTexturePixelsPerGridUnit));
    return held;
}
