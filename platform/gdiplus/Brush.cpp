/*
 * Implements the brush classes as thin wrappers over flat GDI+ handles. A creating constructor
 * receives its kind of handle in a typed local pointer and passes it to SetNative, which keeps it
 * in the base class together with the creation status. Calls specific to one kind go through
 * Typed(), which casts the handle back, and their status goes to Record. Clone copies the library
 * object through CloneNative and wraps it in a new object, so that each wrapper deletes its own
 * handle.
 */
#include "platform/gdiplus/Brush.h"

#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"

namespace Gdiplus {

// Every operation of the shared templates compiled once, whether used yet or not.
template class TransformableBrush<Flat::GpTexture, TextureBrushCalls>;
template class TransformableBrush<Flat::GpLineGradient, LinearGradientBrushCalls>;
template class TransformableBrush<Flat::GpPathGradient, PathGradientBrushCalls>;
// Instantiating a class template explicitly does not instantiate the members of its base, which is
// why the TransformableBrush bases are listed separately above.
template class GradientBrush<Flat::GpLineGradient, LinearGradientBrushCalls>;
template class GradientBrush<Flat::GpPathGradient, PathGradientBrushCalls>;

// Takes ownership of native, which may be null when status reports a failure.
Brush::Brush(Flat::GpBrush* native, Status status) : m_native(native)
{
    Record(status);
}

Brush::~Brush()
{
    // Null when creation produced no handle.
    if (m_native)
        Flat::GdipDeleteBrush(m_native);
}

// Meant for constructors, while m_native is still null: a handle already held would be overwritten
// without being deleted.
void Brush::SetNative(Flat::GpBrush* native, Status status)
{
    m_native = native;
    Record(status);
}

// The outcome is recorded on this brush and also handed back through status, so that the copy can
// start with it. The result is null unless the library fills it in.
Flat::GpBrush* Brush::CloneNative(Status* status) const
{
    Flat::GpBrush* clone = nullptr;
    *status = Record(Flat::GdipCloneBrush(m_native, &clone));
    return clone;
}

// Returns an object even if the library call fails; the copy then starts with the failure status.
// The derived kinds override this so that a copy keeps its class.
Brush* Brush::Clone() const
{
    Status status = Ok;
    Flat::GpBrush* clone = CloneNative(&status);
    return new Brush(clone, status);
}

BrushType Brush::GetType() const
{
    // Also the answer when the query fails, so only the recorded status tells a failure from a
    // real solid brush.
    BrushType type = BrushTypeSolidColor;
    Record(Flat::GdipGetBrushType(m_native, &type));
    return type;
}

namespace {

// The colour is read by reference: the call that fills it is another argument of the
// same call, and arguments are evaluated in no fixed order.
Status ReadColor(Status status, const ARGB& argb, Color* color)
{
    // On failure the caller's colour keeps its old value.
    if (status == Ok)
        color->SetValue(argb);
    return status;
}

} // namespace

SolidBrush::SolidBrush(const Color& color)
{
    // The create call needs a pointer to its own handle type, so the address of m_native, a
    // GpBrush pointer, cannot be passed directly.
    Flat::GpSolidFill* native = nullptr;
    Status status = Flat::GdipCreateSolidFill(color.GetValue(), &native);
    SetNative(native, status);
}

SolidBrush* SolidBrush::Clone() const
{
    Status status = Ok;
    Flat::GpBrush* clone = CloneNative(&status);
    // Picks the constructor inherited from Brush, which adopts a handle, not the one that creates
    // a solid fill.
    return new SolidBrush(clone, status);
}

Status SolidBrush::GetColor(Color* color) const
{
    // Tested here because ReadColor writes through color itself once the library call has
    // succeeded.
    if (!color)
        return Record(InvalidParameter);
    ARGB argb = 0;
    return ReadColor(Record(Flat::GdipGetSolidFillColor(Typed(), &argb)), argb, color);
}

Status SolidBrush::SetColor(const Color& color)
{
    return Record(Flat::GdipSetSolidFillColor(Typed(), color.GetValue()));
}

HatchBrush::HatchBrush(HatchStyle style, const Color& foreColor, const Color& backColor)
{
    Flat::GpHatch* native = nullptr;
    Status status =
        Flat::GdipCreateHatchBrush(style, foreColor.GetValue(), backColor.GetValue(), &native);
    SetNative(native, status);
}

HatchBrush* HatchBrush::Clone() const
{
    Status status = Ok;
    Flat::GpBrush* clone = CloneNative(&status);
    return new HatchBrush(clone, status);
}

HatchStyle HatchBrush::GetHatchStyle() const
{
    // Horizontal is a real style as well as the fallback for a failed query.
    HatchStyle style = HatchStyleHorizontal;
    Record(Flat::GdipGetHatchStyle(Typed(), &style));
    return style;
}

Status HatchBrush::GetForegroundColor(Color* color) const
{
    if (!color)
        return Record(InvalidParameter);
    ARGB argb = 0;
    return ReadColor(Record(Flat::GdipGetHatchForegroundColor(Typed(), &argb)), argb, color);
}

Status HatchBrush::GetBackgroundColor(Color* color) const
{
    if (!color)
        return Record(InvalidParameter);
    ARGB argb = 0;
    return ReadColor(Record(Flat::GdipGetHatchBackgroundColor(Typed(), &argb)), argb, color);
}

TextureBrush::TextureBrush(Image* image, WrapMode wrapMode)
{
    Flat::GpTexture* native = nullptr;
    Status status = Flat::GdipCreateTexture(NativeOf(image), wrapMode, &native);
    SetNative(native, status);
}

TextureBrush::TextureBrush(Image* image, WrapMode wrapMode, const RectF& dstRect)
{
    Flat::GpTexture* native = nullptr;
    Status status = Flat::GdipCreateTexture2(NativeOf(image), wrapMode, dstRect.X,
                                             dstRect.Y, dstRect.Width, dstRect.Height, &native);
    SetNative(native, status);
}

TextureBrush* TextureBrush::Clone() const
{
    Status status = Ok;
    Flat::GpBrush* clone = CloneNative(&status);
    return new TextureBrush(clone, status);
}

LinearGradientBrush::LinearGradientBrush(const PointF& point1, const PointF& point2,
                                         const Color& color1, const Color& color2)
{
    Flat::GpLineGradient* native = nullptr;
    // The wrap mode starts as tile in all three creating constructors; SetWrapMode can change it
    // afterwards.
    Status status = Flat::GdipCreateLineBrush(&point1, &point2, color1.GetValue(),
                                              color2.GetValue(), WrapModeTile, &native);
    SetNative(native, status);
}

LinearGradientBrush::LinearGradientBrush(const RectF& rect, const Color& color1,
                                         const Color& color2, LinearGradientMode mode)
{
    Flat::GpLineGradient* native = nullptr;
    Status status = Flat::GdipCreateLineBrushFromRect(&rect, color1.GetValue(), color2.GetValue(),
                                                      mode, WrapModeTile, &native);
    SetNative(native, status);
}

LinearGradientBrush::LinearGradientBrush(const RectF& rect, const Color& color1,
                                         const Color& color2, REAL angle, BOOL isAngleScalable)
{
    Flat::GpLineGradient* native = nullptr;
    Status status = Flat::GdipCreateLineBrushFromRectWithAngle(
        &rect, color1.GetValue(), color2.GetValue(), angle, isAngleScalable, WrapModeTile, &native);
    SetNative(native, status);
}

LinearGradientBrush* LinearGradientBrush::Clone() const
{
    Status status = Ok;
    Flat::GpBrush* clone = CloneNative(&status);
    return new LinearGradientBrush(clone, status);
}

// The library fills rect directly, so unlike the colour getters there is no value to convert
// afterwards.
Status LinearGradientBrush::GetRectangle(RectF* rect) const
{
    return Record(Flat::GdipGetLineRect(Typed(), rect));
}

PathGradientBrush::PathGradientBrush(const PointF* points, INT count, WrapMode wrapMode)
{
    Flat::GpPathGradient* native = nullptr;
    Status status = Flat::GdipCreatePathGradient(points, count, wrapMode, &native);
    SetNative(native, status);
}

// This create call takes no wrap mode, unlike the one for points, so the starting mode is left to
// the library; SetWrapMode can change it.
PathGradientBrush::PathGradientBrush(const GraphicsPath* path)
{
    Flat::GpPathGradient* native = nullptr;
    Status status = Flat::GdipCreatePathGradientFromPath(NativeOf(path), &native);
    SetNative(native, status);
}

PathGradientBrush* PathGradientBrush::Clone() const
{
    Status status = Ok;
    Flat::GpBrush* clone = CloneNative(&status);
    return new PathGradientBrush(clone, status);
}

Status PathGradientBrush::SetCenterColor(const Color& color)
{
    return Record(Flat::GdipSetPathGradientCenterColor(Typed(), color.GetValue()));
}

Status PathGradientBrush::GetCenterColor(Color* color) const
{
    if (!color)
        return Record(InvalidParameter);
    ARGB argb = 0;
    return ReadColor(Record(Flat::GdipGetPathGradientCenterColor(Typed(), &argb)), argb, color);
}

Status PathGradientBrush::SetCenterPoint(const PointF& point)
{
    return Record(Flat::GdipSetPathGradientCenterPoint(Typed(), &point));
}

Status PathGradientBrush::GetCenterPoint(PointF* point) const
{
    return Record(Flat::GdipGetPathGradientCenterPoint(Typed(), point));
}

INT PathGradientBrush::GetPointCount() const
{
    INT count = 0;
    Record(Flat::GdipGetPathGradientPointCount(Typed(), &count));
    return count;
}

Status PathGradientBrush::SetSurroundColors(const Color* colors, INT* count)
{
    if (!colors || !count)
        return Record(InvalidParameter);
    // count serves both ways: its value says how many colours to convert here, and the pointer
    // then goes to the library, which can write back how many it used. With *count at 3, three
    // entries are read, so the array must hold at least that many.
    std::vector<ARGB> argb = ToArgb(colors, *count);
    return Record(Flat::GdipSetPathGradientSurroundColorsWithCount(Typed(), argb.data(), count));
}

// The scales set how far the centre colour spreads: 0.5 and 0.5 widen it from a point to the
// boundary's shape at half its width and height.
Status PathGradientBrush::SetFocusScales(REAL xScale, REAL yScale)
{
    return Record(Flat::GdipSetPathGradientFocusScales(Typed(), xScale, yScale));
}

Status PathGradientBrush::GetFocusScales(REAL* xScale, REAL* yScale) const
{
    // Both outputs are needed; if either is null, neither is written.
    if (!xScale || !yScale)
        return Record(InvalidParameter);
    return Record(Flat::GdipGetPathGradientFocusScales(Typed(), xScale, yScale));
}

} // namespace Gdiplus
