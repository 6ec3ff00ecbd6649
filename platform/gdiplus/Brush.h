/*
 * Declares the brush classes over one owned GpBrush handle and puts their shared operations into
 * templates. Brush holds the handle, TransformableBrush adds wrap mode and transform, and
 * GradientBrush adds blends on top of that. The templates take the library's handle type and a
 * Calls struct of pointers to that kind's library functions, so one method body serves several
 * kinds without virtual calls. Such a method casts the handle with Typed(), calls through Calls
 * and passes the status to Record.
 */
#pragma once
// Brushes: one colour, a two-colour hatch pattern, a repeated image (texture), and the
// linear and path gradients. Texture and gradient brushes carry a transform that maps
// brush space to world space; their operations prepend by default.
#include "platform/gdiplus/Color.h"
#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/gdiplus/LastStatus.h"
#include "platform/gdiplus/Matrix.h"

#include <vector>

namespace Gdiplus {

class Brush : public LastStatus {
public:
    virtual ~Brush();
    // A copied wrapper would delete the same handle a second time; Clone copies the library object
    // instead.
    Brush(const Brush&) = delete;
    Brush& operator=(const Brush&) = delete;

    // Overrides narrow the return type, so cloning through a SolidBrush pointer needs no cast.
    virtual Brush* Clone() const; // the caller owns the copy
    BrushType GetType() const;

    // The brush keeps ownership: do not delete the result or use it after the brush is gone.
    Flat::GpBrush* Native() const { return m_native; }

protected:
    // For derived constructors, which create the handle in their body and then call SetNative.
    Brush() = default;
    Brush(Flat::GpBrush* native, Status status);
    void SetNative(Flat::GpBrush* native, Status status);
    // A copy of the library object, for the Clone of each kind.
    Flat::GpBrush* CloneNative(Status* status) const;

    // Held as the base handle type whatever the kind. Null until a handle is set, and after a
    // creation that produced none.
    Flat::GpBrush* m_native = nullptr;
};

class SolidBrush : public Brush {
public:
    explicit SolidBrush(const Color& color);
    SolidBrush* Clone() const override;

    Status GetColor(Color* color) const;
    Status SetColor(const Color& color);

private:
    using Brush::Brush;
    // Valid because only solid fill handles are stored in this class; the cast checks nothing at
    // run time.
    Flat::GpSolidFill* Typed() const { return static_cast<Flat::GpSolidFill*>(m_native); }
};

class HatchBrush : public Brush {
public:
    // The default background is Color(), which is opaque black, not transparent.
    HatchBrush(HatchStyle style, const Color& foreColor, const Color& backColor = Color());
    HatchBrush* Clone() const override;

    HatchStyle GetHatchStyle() const;
    Status GetForegroundColor(Color* color) const;
    Status GetBackgroundColor(Color* color) const;

private:
    using Brush::Brush;
    Flat::GpHatch* Typed() const { return static_cast<Flat::GpHatch*>(m_native); }
};

// The wrap mode and transform operations that texture and gradient brushes share;
// Calls names the library functions of one kind.
template <typename NativeT, typename Calls>
class TransformableBrush : public Brush {
public:
    Status SetWrapMode(WrapMode wrapMode) { return Record(Calls::SetWrapMode(Typed(), wrapMode)); }
    WrapMode GetWrapMode() const {
        // Returned unchanged if the query fails to fill it.
        WrapMode wrapMode = WrapModeTile;
        Record(Calls::GetWrapMode(Typed(), &wrapMode));
        return wrapMode;
    }
    Status ResetTransform() { return Record(Calls::ResetTransform(Typed())); }
    Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend) {
        return Record(Calls::MultiplyTransform(Typed(), NativeOf(matrix), order));
    }
    // Prepending applies the new step to brush points before the existing transform. With an
    // existing scale of 2, TranslateTransform(10, 0) takes x = 1 to (1 + 10) * 2 = 22; appended,
    // it gives 1 * 2 + 10 = 12.
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend) {
        return Record(Calls::TranslateTransform(Typed(), dx, dy, order));
    }
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend) {
        return Record(Calls::ScaleTransform(Typed(), sx, sy, order));
    }
    // The angle is in degrees and the turn is about the origin; another centre needs translations
    // around it.
    Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend) {
        return Record(Calls::RotateTransform(Typed(), angle, order));
    }

protected:
    using Brush::Brush;
    NativeT* Typed() const { return static_cast<NativeT*>(m_native); }
};

// The blend operations of both gradients. Factors, positions and colours are copied
// into the brush; positions run from 0 to 1.
template <typename NativeT, typename Calls>
class GradientBrush : public TransformableBrush<NativeT, Calls> {
public:
    // The arrays run in parallel with count entries each. On a linear gradient, factors 0, 1, 0 at
    // positions 0, 0.5, 1 reach the second colour halfway and then return. Here and below, this->
    // is needed because names from a dependent base class are not found without it.
    Status SetBlend(const REAL* factors, const REAL* positions, INT count) {
        return this->Record(Calls::SetBlend(this->Typed(), factors, positions, count));
    }
    // On a linear gradient, focus 0.5 with scale 1 runs in straight ramps from the first colour to
    // the second at the middle and back. A smaller scale mixes in less of the second colour at the
    // peak.
    Status SetBlendTriangularShape(REAL focus, REAL scale = 1.0f) {
        return this->Record(Calls::SetLinearBlend(this->Typed(), focus, scale));
    }
    // Peaks at focus like the triangular shape, but along a bell curve.
    Status SetBlendBellShape(REAL focus, REAL scale = 1.0f) {
        return this->Record(Calls::SetSigmaBlend(this->Typed(), focus, scale));
    }
    // Gives a whole list of colours, each with its position, in place of a blend between two. The
    // colours are converted first because the library takes raw ARGB values.
    Status SetInterpolationColors(const Color* colors, const REAL* positions, INT count) {
        std::vector<ARGB> argb = ToArgb(colors, count);
        return this->Record(Calls::SetPresetBlend(this->Typed(), argb.data(), positions, count));
    }

protected:
    using TransformableBrush<NativeT, Calls>::TransformableBrush;

    // Null colors, or a count of zero or less, give an empty vector.
    static std::vector<ARGB> ToArgb(const Color* colors, INT count) {
        std::vector<ARGB> argb;
        for (INT i = 0; colors && i < count; ++i)
            argb.push_back(colors[i].GetValue());
        return argb;
    }
};

// The auto members take the exact type of each library function, so a call in the templates that
// does not fit fails to compile. There are no blend members, because TextureBrush derives from
// TransformableBrush alone.
struct TextureBrushCalls {
    static constexpr auto SetWrapMode = &Flat::GdipSetTextureWrapMode;
    static constexpr auto GetWrapMode = &Flat::GdipGetTextureWrapMode;
    static constexpr auto ResetTransform = &Flat::GdipResetTextureTransform;
    static constexpr auto MultiplyTransform = &Flat::GdipMultiplyTextureTransform;
    static constexpr auto TranslateTransform = &Flat::GdipTranslateTextureTransform;
    static constexpr auto ScaleTransform = &Flat::GdipScaleTextureTransform;
    static constexpr auto RotateTransform = &Flat::GdipRotateTextureTransform;
};

// The member names are the contract with the templates: GradientBrush needs the four blend entries
// besides those TransformableBrush uses.
struct LinearGradientBrushCalls {
    static constexpr auto SetWrapMode = &Flat::GdipSetLineWrapMode;
    static constexpr auto GetWrapMode = &Flat::GdipGetLineWrapMode;
    static constexpr auto ResetTransform = &Flat::GdipResetLineTransform;
    static constexpr auto MultiplyTransform = &Flat::GdipMultiplyLineTransform;
    static constexpr auto TranslateTransform = &Flat::GdipTranslateLineTransform;
    static constexpr auto ScaleTransform = &Flat::GdipScaleLineTransform;
    static constexpr auto RotateTransform = &Flat::GdipRotateLineTransform;
    static constexpr auto SetBlend = &Flat::GdipSetLineBlend;
    // Serves SetBlendTriangularShape; the sigma entry serves SetBlendBellShape and the preset
    // entry SetInterpolationColors.
    static constexpr auto SetLinearBlend = &Flat::GdipSetLineLinearBlend;
    static constexpr auto SetSigmaBlend = &Flat::GdipSetLineSigmaBlend;
    static constexpr auto SetPresetBlend = &Flat::GdipSetLinePresetBlend;
};

// Needs the same member names as LinearGradientBrushCalls, since both are used through
// GradientBrush.
struct PathGradientBrushCalls {
    static constexpr auto SetWrapMode = &Flat::GdipSetPathGradientWrapMode;
    static constexpr auto GetWrapMode = &Flat::GdipGetPathGradientWrapMode;
    static constexpr auto ResetTransform = &Flat::GdipResetPathGradientTransform;
    static constexpr auto MultiplyTransform = &Flat::GdipMultiplyPathGradientTransform;
    static constexpr auto TranslateTransform = &Flat::GdipTranslatePathGradientTransform;
    static constexpr auto ScaleTransform = &Flat::GdipScalePathGradientTransform;
    static constexpr auto RotateTransform = &Flat::GdipRotatePathGradientTransform;
    static constexpr auto SetBlend = &Flat::GdipSetPathGradientBlend;
    static constexpr auto SetLinearBlend = &Flat::GdipSetPathGradientLinearBlend;
    static constexpr auto SetSigmaBlend = &Flat::GdipSetPathGradientSigmaBlend;
    static constexpr auto SetPresetBlend = &Flat::GdipSetPathGradientPresetBlend;
};

class TextureBrush : public TransformableBrush<Flat::GpTexture, TextureBrushCalls> {
public:
    // The brush keeps its own copy of the image.
    explicit TextureBrush(Image* image, WrapMode wrapMode = WrapModeTile);
    // Only the part dstRect (image pixels) of the image is repeated.
    TextureBrush(Image* image, WrapMode wrapMode, const RectF& dstRect);
    TextureBrush* Clone() const override;

private:
    using TransformableBrush::TransformableBrush;
};

class LinearGradientBrush : public GradientBrush<Flat::GpLineGradient, LinearGradientBrushCalls> {
public:
    LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1,
                        const Color& color2);
    LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2,
                        LinearGradientMode mode);
    // angle in degrees, clockwise from the x axis; a scalable angle follows the brush's
    // transform.
    LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, REAL angle,
                        BOOL isAngleScalable = FALSE);
    LinearGradientBrush* Clone() const override;

    Status GetRectangle(RectF* rect) const;

private:
    using GradientBrush::GradientBrush;
};

class PathGradientBrush : public GradientBrush<Flat::GpPathGradient, PathGradientBrushCalls> {
public:
    // Clamp leaves the area outside the boundary unpainted, whereas the other wrap modes repeat
    // the gradient there.
    PathGradientBrush(const PointF* points, INT count, WrapMode wrapMode = WrapModeClamp);
    explicit PathGradientBrush(const GraphicsPath* path);
    PathGradientBrush* Clone() const override;

    Status SetCenterColor(const Color& color);
    Status GetCenterColor(Color* color) const;
    Status SetCenterPoint(const PointF& point);
    Status GetCenterPoint(PointF* point) const;
    INT GetPointCount() const;
    // One colour per boundary point, at most GetPointCount; count receives how many
    // were taken.
    Status SetSurroundColors(const Color* colors, INT* count);
    Status SetFocusScales(REAL xScale, REAL yScale);
    Status GetFocusScales(REAL* xScale, REAL* yScale) const;

private:
    using GradientBrush::GradientBrush;
};

} // namespace Gdiplus
