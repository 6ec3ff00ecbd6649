/*
 * Implements the methods of Ruby's View objects by turning Ruby arguments into GDI+ values and
 * drawing with them on a surface borrowed for one draw call. A typical method reads the grid step
 * from the View's record, scales its coordinates and tool to pixels with it, then passes a lambda
 * to OnSurface, which runs it if the surface can still be held. RubyViewNew ties a View to its
 * surface and RubyViewDetach cuts the tie; the object may live on in Ruby, but its drawing calls
 * then return nil. A target rectangle or point that cannot be converted also ends in nil with
 * nothing drawn.
 */
#include "ruby/classes/RubyViewClass.h"

#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/ImageAttributes.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/Region.h"
#include "platform/gdiplus/StringFormat.h"
#include "platform/mfc/Cp1252.h"
#include "ruby/classes/CScaledBrush.h"
#include "ruby/classes/RubyBitmapClasses.h"
#include "ruby/classes/RubyBrushClasses.h"
#include "ruby/classes/RubyColorClass.h"
#include "ruby/host/RubyConvert.h"
#include "ruby/classes/RubyFontClass.h"
#include "ruby/classes/RubyGraphicsPathClass.h"
#include "ruby/host/RubyProtect.h"
#include "ruby/classes/RubyStringFormatClass.h"
#include "ruby/classes/RubyViewModes.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr float kDefaultGridStep = 8.0f;
// Sizes a bitmap that is drawn at a point without a size. It equals the default grid step but is a
// separate constant: at a step of 8 one bitmap pixel covers one surface pixel.
constexpr float kBitmapPixelsPerGridUnit = 8.0f;

// The C++ side of a View. Ruby's collector owns it through ViewFree, while the surface is shared
// with the painting code, so freeing or detaching a View drops just its own reference.
struct ViewRecord {
    std::shared_ptr<RubyViewSurface> surface; // null once the draw call is over
    float gridStep = kDefaultGridStep;
    // In grid units, unlike what GDI+ is given: Width, Height and GetClip hand it to Ruby without
    // dividing by the step.
    Gdiplus::RectF area;
};

void ViewFree(void* record)
{
    delete static_cast<ViewRecord*>(record);
}

// There is no mark function because the record holds no Ruby VALUE for the collector to follow.
// The address of this object identifies the type in the checks below, so it must stay a single
// object.
const rb_data_type_t kViewType = {
    "View", {nullptr, ViewFree, nullptr, {}}, nullptr, nullptr, RUBY_TYPED_FREE_IMMEDIATELY,
};

// Raises a Ruby TypeError for an object of another type, so callers get a usable reference or do
// not continue. The reference is valid while self is alive.
ViewRecord& RecordOf(VALUE self)
{
    return *static_cast<ViewRecord*>(rb_check_typeddata(self, &kViewType));
}

// Runs the drawing calls while the View still has its surface. Arguments are converted
// before: nothing in here may call into Ruby.
template <class Draw>
VALUE OnSurface(VALUE self, Draw draw)
{
    // The result is nil whether or not draw ran. A caller that needs a value captures a local by
    // reference and tests afterwards whether the lambda set it, as GetClip and MeasureString do.
    ViewRecord& record = RecordOf(self);
    if (!record.surface)
        return Qnil;
    // The hold must stay in scope until draw returns, since the Graphics is reached through it. It
    // can come out false even though the record still has a surface, and then nothing is drawn.
    const RubyViewSurface::Held held = record.surface->Hold();
    if (held)
        draw(*held.Graphics());
    return Qnil;
}

// A snapshot that spares useless conversions. It holds nothing, so OnSurface has to check again
// when the drawing starts.
bool HasSurface(VALUE self)
{
    ViewRecord& record = RecordOf(self);
    return record.surface && record.surface->IsAttached();
}

float StepOf(VALUE self)
{
    return RecordOf(self).gridStep;
}

// An empty result means the value is not a rectangle. Callers use that as a test of the argument's
// kind, trying a rectangle first and a point next. The scale is the grid step for View coordinates
// and 1 for bitmap pixels.
std::optional<Gdiplus::RectF> RectOf(VALUE value, float scale)
{
    RubyRect r;
    if (!RubyToRect(value, scale, r))
        return std::nullopt;
    return Gdiplus::RectF(r.x, r.y, r.width, r.height);
}

std::optional<Gdiplus::PointF> PointOf(VALUE value, float scale)
{
    RubyPoint p;
    if (!RubyToPoint(value, scale, p))
        return std::nullopt;
    return Gdiplus::PointF(p.x, p.y);
}

// GDI+ takes a pointer and a count, so the points are copied into one contiguous array. The caller
// keeps the vector alive until the drawing call is done.
std::vector<Gdiplus::PointF> PointsOf(const std::vector<RubyPoint>& points)
{
    std::vector<Gdiplus::PointF> converted;
    converted.reserve(points.size());
    for (const RubyPoint& p : points)
        converted.emplace_back(p.x, p.y);
    return converted;
}

// For numbers that are not lengths, such as angles, opacity and tension: the factor 1 keeps them
// independent of the grid step.
float Lenient(VALUE value)
{
    return RubyToScaledFloat(value, 1.0f);
}

// Ruby text is taken as code page 1252 bytes, not as UTF-8.
std::u16string Utf16Of(const std::string& text)
{
    return cp1252::ToUtf16(text);
}

// ---- plain values ---------------------------------------------------------------------

VALUE GridStep(VALUE self)
{
    return DBL2NUM(RecordOf(self).gridStep);
}

VALUE DefaultGridStep(VALUE)
{
    return DBL2NUM(kDefaultGridStep);
}

VALUE Width(VALUE self)
{
    return DBL2NUM(RecordOf(self).area.Width);
}

VALUE Height(VALUE self)
{
    return DBL2NUM(RecordOf(self).area.Height);
}

// ---- shapes -----------------------------------------------------------------------------

// A shape in a rectangle: filled with a brush, outlined with a pen.
template <class Fill, class Outline>
VALUE RectangleShape(VALUE self, VALUE tool, VALUE rect, Fill fill, Outline outline)
{
    // The tool is scaled with the same step as the rectangle, so pen widths and brush patterns
    // follow the zoom together with the shape.
    const float step = StepOf(self);
    const std::optional<Gdiplus::RectF> r = RectOf(rect, step);
    if (!r)
        return Qnil;
    const CScaledBrush scaled = ScaledBrushFromRuby(tool, step);
    return OnSurface(self, [&](Gdiplus::Graphics& g) {
        // A brush takes precedence over a pen, and a tool that yields neither draws nothing. The
        // lambdas may capture locals by reference because OnSurface runs them before it returns.
        if (scaled.Brush())
            fill(g, scaled.Brush(), *r);
        else if (scaled.Pen())
            outline(g, scaled.Pen(), *r);
    });
}

VALUE DrawRectangle(VALUE self, VALUE tool, VALUE rect)
{
    return RectangleShape(
        self, tool, rect, [](Gdiplus::Graphics& g, const Gdiplus::Brush* b, const Gdiplus::RectF& r) { g.FillRectangle(b, r); },
        [](Gdiplus::Graphics& g, const Gdiplus::Pen* p, const Gdiplus::RectF& r) { g.DrawRectangle(p, r); });
}

VALUE DrawEllipse(VALUE self, VALUE tool, VALUE rect)
{
    return RectangleShape(
        self, tool, rect, [](Gdiplus::Graphics& g, const Gdiplus::Brush* b, const Gdiplus::RectF& r) { g.FillEllipse(b, r); },
        [](Gdiplus::Graphics& g, const Gdiplus::Pen* p, const Gdiplus::RectF& r) { g.DrawEllipse(p, r); });
}

VALUE DrawPie(VALUE self, VALUE tool, VALUE rect, VALUE start, VALUE sweep)
{
    const float a = Lenient(start), s = Lenient(sweep);
    return RectangleShape(
        self, tool, rect,
        [&](Gdiplus::Graphics& g, const Gdiplus::Brush* b, const Gdiplus::RectF& r) { g.FillPie(b, r, a, s); },
        [&](Gdiplus::Graphics& g, const Gdiplus::Pen* p, const Gdiplus::RectF& r) { g.DrawPie(p, r, a, s); });
}

VALUE DrawArc(VALUE self, VALUE tool, VALUE rect, VALUE start, VALUE sweep)
{
    const float a = Lenient(start), s = Lenient(sweep);
    // An arc encloses no area, so the fill callback is empty and a brush leaves the surface
    // unchanged.
    return RectangleShape(
        self, tool, rect, [](Gdiplus::Graphics&, const Gdiplus::Brush*, const Gdiplus::RectF&) {},
        [&](Gdiplus::Graphics& g, const Gdiplus::Pen* p, const Gdiplus::RectF& r) { g.DrawArc(p, r, a, s); });
}

VALUE DrawLine(VALUE self, VALUE tool, VALUE from, VALUE to)
{
    const float step = StepOf(self);
    const std::optional<Gdiplus::PointF> a = PointOf(from, step), b = PointOf(to, step);
    if (!a || !b)
        return Qnil;
    const CScaledBrush scaled = ScaledBrushFromRuby(tool, step);
    // A line can be drawn with a pen alone; a brush ends the call here.
    if (!scaled.Pen())
        return Qnil;
    return OnSurface(self, [&](Gdiplus::Graphics& g) { g.DrawLine(scaled.Pen(), *a, *b); });
}

// A path filled with a brush or outlined with a pen.
VALUE DrawScaledPath(VALUE self, const CScaledBrush& scaled, const Gdiplus::GraphicsPath& path)
{
    return OnSurface(self, [&](Gdiplus::Graphics& g) {
        if (scaled.Brush())
            g.FillPath(scaled.Brush(), &path);
        else if (scaled.Pen())
            g.DrawPath(scaled.Pen(), &path);
    });
}

// (path, tool) or (tool, path): the View draws a scaled copy.
VALUE DrawPath(VALUE self, VALUE first, VALUE second)
{
    // The order is decided by testing the first argument alone. If it is a path, the second is
    // taken as the tool; otherwise the second must be the path, and the call gives nil if it is
    // not.
    const bool pathFirst = RubyGraphicsPathOf(first) != nullptr;
    const Gdiplus::GraphicsPath* path = RubyGraphicsPathOf(pathFirst ? first : second);
    if (!path)
        return Qnil;
    const float step = StepOf(self);
    const CScaledBrush scaled = ScaledBrushFromRuby(pathFirst ? second : first, step);
    // The scaling is done on a copy so that the Ruby object's own path stays in grid units and can
    // be drawn again at another step.
    const std::unique_ptr<Gdiplus::GraphicsPath> copy = ScaledPathCopy(*path, step);
    return DrawScaledPath(self, scaled, *copy);
}

// Four quarter arcs joined by lines; the corner diameter is limited to the width only.
VALUE DrawRoundRect(VALUE self, VALUE tool, VALUE rect, VALUE corner)
{
    const float step = StepOf(self);
    const std::optional<Gdiplus::RectF> r = RectOf(rect, step);
    if (!r)
        return Qnil;
    const float x = r->X, y = r->Y, w = r->Width, h = r->Height;
    // The limit keeps the two top arcs from overlapping. With w = 100 and a scaled corner of 20, d
    // is 20 and the top line runs from x + 10 to x + 90; a corner of 150 becomes 100 and that line
    // shrinks to a point at x + 50.
    const float d = std::min(RubyToScaledFloat(corner, step), w);
    Gdiplus::GraphicsPath path(Gdiplus::FillModeAlternate);
    // The outline runs clockwise from the left edge: each arc sweeps 90 degrees and ends where the
    // next line starts. The order of the segments matters, because GDI+ joins the end of each
    // added piece to the start of the next with a straight line.
    path.AddArc(x, y, d, d, 180, 90);
    path.AddLine(x + d / 2, y, x + w - d / 2, y);
    path.AddArc(x + w - d, y, d, d, 270, 90);
    path.AddLine(x + w, y + d / 2, x + w, y + h - d / 2);
    path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
    path.AddLine(x + w - d / 2, y + h, x + d / 2, y + h);
    path.AddArc(x, y + h - d, d, d, 90, 90);
    path.AddLine(x, y + h - d / 2, x, y + d / 2);
    path.CloseFigure();
    const CScaledBrush scaled = ScaledBrushFromRuby(tool, step);
    return DrawScaledPath(self, scaled, path);
}

// ---- point figures ------------------------------------------------------------------------

enum class Figure { curve, closedCurve, beziers, polygon, lines };

// The fill mode of a closed curve's fill: winding only for these exact texts.
Gdiplus::FillMode FillModeOf(VALUE value)
{
    std::string text = RubyToText(value);
    // Only spaces are trimmed and case counts: " WINDING " gives winding, while "winding" gives
    // alternate. A text of nothing but spaces becomes empty and so gives alternate.
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    return text == "1" || text == "WINDING" ? Gdiplus::FillModeWinding : Gdiplus::FillModeAlternate;
}

// (tool, points, extra...): the drawing call of the figure by the tool and the number of
// extra arguments.
VALUE DrawPointFigure(Figure figure, int argc, VALUE* argv, VALUE self)
{
    // The argument count is checked first because argv[1] may be read only when at least two
    // arguments came. An empty array is refused here, and a list that yields no points is refused
    // after conversion.
    if (argc < 2 || !RB_TYPE_P(argv[1], T_ARRAY) || RARRAY_LEN(argv[1]) == 0)
        return Qnil;
    const float step = StepOf(self);
    const std::vector<Gdiplus::PointF> points = PointsOf(RubyArrayToPoints(argv[1], step));
    if (points.empty())
        return Qnil;
    const int extra = argc - 2;
    const VALUE* more = argv + 2;
    // The position of the tension depends on the count. With three or more extras they are offset,
    // segments, tension, so 1, 2, 0.3 gives offset 1, segments 2 and tension 0.3; with fewer, the
    // tension comes first. Without extras 0.5 stands in.
    const float tension = extra >= 1 ? Lenient(more[extra >= 3 ? 2 : 0]) : 0.5f;
    const int offset = extra >= 3 ? RubyToInt(more[0]) : 0;
    const int segments = extra >= 3 ? RubyToInt(more[1]) : 0;
    // Meant for the extras of a closed curve, which are tension and then fill mode.
    const Gdiplus::FillMode fillMode = extra >= 2 ? FillModeOf(more[1]) : Gdiplus::FillModeAlternate;
    const CScaledBrush scaled = ScaledBrushFromRuby(argv[0], step);
    // Points into the vector above, which must not change or go away before OnSurface returns.
    const Gdiplus::PointF* p = points.data();
    const int n = int(points.size());
    return OnSurface(self, [&](Gdiplus::Graphics& g) {
        if (const Gdiplus::Pen* pen = scaled.Pen()) {
            switch (figure) {
            case Figure::curve:
                // The number of extras picks the overload: none leaves the tension to GDI+, one
                // passes a tension, three or more draw just a run of segments from the offset.
                if (extra == 0)
                    g.DrawCurve(pen, p, n);
                else if (extra == 1)
                    g.DrawCurve(pen, p, n, tension);
                else if (extra >= 3)
                    g.DrawCurve(pen, p, n, offset, segments, tension);
                break;
            case Figure::closedCurve:
                if (extra == 0)
                    g.DrawClosedCurve(pen, p, n);
                else
                    g.DrawClosedCurve(pen, p, n, Lenient(more[0]));
                break;
            case Figure::beziers: g.DrawBeziers(pen, p, n); break;
            case Figure::polygon: g.DrawPolygon(pen, p, n); break;
            case Figure::lines: g.DrawLines(pen, p, n); break;
            }
        } else if (const Gdiplus::Brush* brush = scaled.Brush()) {
            // A brush fills an open curve as if it were closed, so both curve figures share this
            // branch. Bezier and line figures have no brush case and draw nothing with one.
            if (figure == Figure::curve || figure == Figure::closedCurve) {
                if (extra == 0)
                    g.FillClosedCurve(brush, p, n);
                else
                    g.FillClosedCurve(brush, p, n, fillMode, Lenient(more[0]));
            } else if (figure == Figure::polygon) {
                // The fill mode is fixed here; extra arguments do not alter a polygon.
                g.FillPolygon(brush, p, n, Gdiplus::FillModeAlternate);
            }
        }
    });
}

// Ruby's callback for a variable argument count has no room for the figure, so it is fixed at
// compile time, with one instance registered per figure in InitViewClass.
template <Figure F>
VALUE PointFigure(int argc, VALUE* argv, VALUE self)
{
    return DrawPointFigure(F, argc, argv, self);
}

// ---- bitmaps -------------------------------------------------------------------------------

VALUE OptionalArgument(int argc, VALUE* argv, int index)
{
    return argc > index ? argv[index] : Qnil;
}

// The converted arguments of one bitmap call. The destination and the centre are in pixels,
// already scaled by the grid step; an empty centre means the middle of the destination. The bitmap
// is not owned.
struct BitmapDrawing {
    Gdiplus::Bitmap* bitmap = nullptr;
    Gdiplus::RectF destination;
    Gdiplus::RectF source; // bitmap pixels
    bool section = false;
    float opacity = 255;
    float angle = 0;
    std::optional<Gdiplus::PointF> centre;
};

void DrawBitmapUnrotated(Gdiplus::Graphics& g, const BitmapDrawing& d)
{
    // Anything that rounds to 255 or more counts as opaque and is drawn without a colour matrix.
    if (d.opacity > 254.5f) {
        if (d.section)
            g.DrawImage(d.bitmap, d.destination, d.source.X, d.source.Y, d.source.Width, d.source.Height,
                        Gdiplus::UnitPixel);
        else
            g.DrawImage(d.bitmap, d.destination);
        return;
    }
    // An identity matrix whose alpha entry is lowered: colours pass unchanged and alpha is
    // multiplied. An opacity of 128 gives 128 / 255, about 0.5. The source rectangle is the whole
    // bitmap when no section was asked for, so this call needs no second form.
    Gdiplus::ColorMatrix matrix{};
    for (int i = 0; i < 5; ++i)
        matrix.m[i][i] = 1.0f;
    matrix.m[3][3] = d.opacity / 255.0f;
    Gdiplus::ImageAttributes attributes;
    attributes.SetColorMatrix(&matrix, Gdiplus::ColorMatrixFlagsDefault, Gdiplus::ColorAdjustTypeBitmap);
    g.DrawImage(d.bitmap, d.destination, d.source.X, d.source.Y, d.source.Width, d.source.Height,
                Gdiplus::UnitPixel, &attributes);
}

// About the centre, mapped through the world transform, which is put back afterwards.
void DrawBitmapRotated(Gdiplus::Graphics& g, const BitmapDrawing& d)
{
    Gdiplus::PointF centre = d.centre.value_or(Gdiplus::PointF(d.destination.X + d.destination.Width / 2,
                                                               d.destination.Y + d.destination.Height / 2));
    Gdiplus::Matrix saved;
    g.GetTransform(&saved);
    // The appended steps below act after the existing world transform, so the centre must be in
    // the coordinates that transform produces. If it moves everything by (10, 0), a centre of (20,
    // 20) becomes (30, 20), and that is the point the rotation leaves fixed.
    saved.TransformPoints(&centre, 1);
    // The order is essential: move the centre to the origin, rotate, move it back. Prepending or
    // reordering would swing the image round another point.
    g.TranslateTransform(-centre.X, -centre.Y, Gdiplus::MatrixOrderAppend);
    g.RotateTransform(d.angle, Gdiplus::MatrixOrderAppend);
    g.TranslateTransform(centre.X, centre.Y, Gdiplus::MatrixOrderAppend);
    DrawBitmapUnrotated(g, d);
    // Restores the matrix read before the rotation, so that later drawing through the same
    // Graphics is not rotated too.
    g.SetTransform(&saved);
}

// (bitmap, [source,] destination, opacity, angle, centre) from `first` on.
VALUE DrawBitmapWith(VALUE self, int argc, VALUE* argv, bool section)
{
    // The source argument of a section shifts all later ones by one: opacity is argument 2 for a
    // whole bitmap and 3 for a section.
    const int base = section ? 1 : 0;
    if (argc < 2 + base)
        return Qnil;
    BitmapDrawing d;
    d.bitmap = RubyBitmapOf(argv[0]);
    if (!d.bitmap)
        return Qnil;
    const float step = StepOf(self);
    const float pixels = float(d.bitmap->GetWidth()), rows = float(d.bitmap->GetHeight());
    d.section = section;
    // The whole bitmap is the starting value and stays in force if the section's source cannot be
    // read as a rectangle. The source is read with scale 1 because it counts bitmap pixels.
    d.source = Gdiplus::RectF(0, 0, pixels, rows);
    if (section)
        if (const std::optional<Gdiplus::RectF> source = RectOf(argv[1], 1.0f))
            d.source = *source;
    const VALUE destination = argv[1 + base];
    // A rectangle stretches the image to its size. A point gives the top left corner and the size
    // comes from the bitmap: 64 pixels at a step of 16 become 64 / 8 * 16 = 128 surface pixels.
    if (const std::optional<Gdiplus::RectF> r = RectOf(destination, step))
        d.destination = *r;
    else if (const std::optional<Gdiplus::PointF> p = PointOf(destination, step))
        d.destination = Gdiplus::RectF(p->X, p->Y, pixels / kBitmapPixelsPerGridUnit * step,
                                       rows / kBitmapPixelsPerGridUnit * step);
    else
        return Qnil;
    const VALUE opacity = OptionalArgument(argc, argv, 2 + base);
    d.opacity = NIL_P(opacity) ? 255.0f : Lenient(opacity);
    d.angle = Lenient(OptionalArgument(argc, argv, 3 + base));
    d.centre = PointOf(OptionalArgument(argc, argv, 4 + base), step);
    return OnSurface(self, [&](Gdiplus::Graphics& g) {
        // Without an angle the transform is left untouched, and the centre has no effect.
        if (d.angle == 0)
            DrawBitmapUnrotated(g, d);
        else
            DrawBitmapRotated(g, d);
    });
}

VALUE DrawBitmap(int argc, VALUE* argv, VALUE self)
{
    return DrawBitmapWith(self, argc, argv, false);
}

VALUE DrawBitmapSection(int argc, VALUE* argv, VALUE self)
{
    return DrawBitmapWith(self, argc, argv, true);
}

// ---- text ---------------------------------------------------------------------------------

// The colour source of a text: a brush as it is, a Color as a solid brush, else black.
struct TextBrush {
    explicit TextBrush(VALUE source)
    {
        if ((borrowed = RubyBrushOf(source)))
            return;
        own = std::make_unique<Gdiplus::SolidBrush>(Gdiplus::Color(RubyColorArgbOf(source).value_or(0xFF000000u)));
    }
    const Gdiplus::Brush* Get() const { return borrowed ? borrowed : own.get(); }

    const Gdiplus::Brush* borrowed = nullptr;
    std::unique_ptr<Gdiplus::SolidBrush> own;
};

VALUE DrawString(VALUE self, VALUE text, VALUE font, VALUE format, VALUE area, VALUE colour)
{
    if (!RubyFontOf(font) || !HasSurface(self))
        return Qnil;
    // Raises for anything but a String. It stands before the first local with a destructor because
    // a Ruby exception jumps out of the function without running destructors.
    Check_Type(text, T_STRING);
    const std::u16string wide = Utf16Of(std::string(RSTRING_PTR(text), size_t(RSTRING_LEN(text))));
    const float step = StepOf(self);
    // The font is copied at the grid step so that the text grows with the zoom like the shapes;
    // the Ruby object's own font is unchanged.
    const std::unique_ptr<Gdiplus::Font> scaledFont(RubyFontScaledCopy(font, step));
    const Gdiplus::StringFormat* given = RubyStringFormatOf(format);
    const TextBrush brush(colour);
    const std::optional<Gdiplus::RectF> r = RectOf(area, step);
    const std::optional<Gdiplus::PointF> p = r ? std::nullopt : PointOf(area, step);
    if (!scaledFont || (!r && !p))
        return Qnil;
    // WCHAR is a 16-bit unit on Windows, the same size as char16_t, so the converted text can be
    // passed on without another copy. The length is given explicitly, so a zero character does not
    // end the text.
    const auto* units = reinterpret_cast<const WCHAR*>(wide.c_str());
    const int length = int(wide.size());
    return OnSurface(self, [&](Gdiplus::Graphics& g) {
        if (r) {
            g.DrawString(units, length, scaledFont.get(), *r, given, brush.Get());
        } else {
            const Gdiplus::StringFormat fallback;
            g.DrawString(units, length, scaledFont.get(), *p, given ? given : &fallback, brush.Get());
        }
    });
}

VALUE HashKey(const char* key)
{
    return RubyStringFromText(key);
}

// Unlike DrawString this demands a format object. It lays the text out in pixels with the scaled
// font, then divides by the step, so 120 pixels at a step of 16 are reported as 7.5 grid units.
VALUE MeasureString(VALUE self, VALUE text, VALUE font, VALUE format, VALUE area)
{
    const Gdiplus::StringFormat* given = RubyStringFormatOf(format);
    if (!RubyFontOf(font) || !given || !HasSurface(self))
        return Qnil;
    const float step = StepOf(self);
    const std::u16string wide = Utf16Of(RubyToText(text));
    const std::unique_ptr<Gdiplus::Font> scaledFont(RubyFontScaledCopy(font, step));
    std::optional<Gdiplus::RectF> layout = RectOf(area, step);
    const bool counted = layout.has_value();
    if (!layout)
        if (const std::optional<Gdiplus::PointF> p = PointOf(area, step))
            layout = Gdiplus::RectF(p->X, p->Y, 0, 0);
    if (!scaledFont || !layout)
        return Qnil;
    Gdiplus::RectF box;
    INT chars = 0, lines = 0;
    bool measured = false;
    OnSurface(self, [&](Gdiplus::Graphics& g) {
        measured = true;
        g.MeasureString(reinterpret_cast<const WCHAR*>(wide.c_str()), int(wide.size()), scaledFont.get(), *layout,
                        given, &box, counted ? &chars : nullptr, counted ? &lines : nullptr);
    });
    if (!measured)
        return Qnil; // the surface went while we converted
    // The hash is built after OnSurface has returned, because creating Ruby objects calls into
    // Ruby and that is not allowed while the surface is held.
    const VALUE hash = rb_hash_new();
    rb_hash_aset(hash, HashKey("width"), DBL2NUM(box.Width / step));
    rb_hash_aset(hash, HashKey("height"), DBL2NUM(box.Height / step));
    rb_hash_aset(hash, HashKey("bounds"),
                 rb_ary_new_from_args(4, DBL2NUM(box.X / step), DBL2NUM(box.Y / step), DBL2NUM(box.Width / step),
                                      DBL2NUM(box.Height / step)));
    rb_hash_aset(hash, HashKey("chars"), INT2NUM(chars));
    rb_hash_aset(hash, HashKey("lines"), INT2NUM(lines));
    return hash;
}

// ---- clipping -----------------------------------------------------------------------------

VALUE CombineViewClip(VALUE self, VALUE region, int mode)
{
    const auto combine = Gdiplus::CombineMode(mode);
    if (mode == 0 && NIL_P(region))
        return OnSurface(self, [](Gdiplus::Graphics& g) { g.ResetClip(); });
    const float step = StepOf(self);
    if (const Gdiplus::GraphicsPath* path = RubyGraphicsPathOf(region)) {
        const std::unique_ptr<Gdiplus::GraphicsPath> copy = ScaledPathCopy(*path, step);
        return OnSurface(self, [&](Gdiplus::Graphics& g) { g.SetClip(copy.get(), combine); });
    }
    // The first element tells the two array forms apart: a nested array means a list of points,
    // while a flat array of numbers goes on to the rectangle test.
    if (RB_TYPE_P(region, T_ARRAY) && RARRAY_LEN(region) > 0 && RB_TYPE_P(RARRAY_AREF(region, 0), T_ARRAY)) {
        const std::vector<Gdiplus::PointF> points = PointsOf(RubyToPointList(region, step));
        if (!points.empty()) {
            Gdiplus::GraphicsPath path(Gdiplus::FillModeAlternate);
            path.AddLines(points.data(), int(points.size()));
            return OnSurface(self, [&](Gdiplus::Graphics& g) { g.SetClip(&path, combine); });
        }
    }
    if (const std::optional<Gdiplus::RectF> r = RectOf(region, step))
        return OnSurface(self, [&](Gdiplus::Graphics& g) { g.SetClip(*r, combine); });
    return Qnil;
}

VALUE SetClip(VALUE self, VALUE region)
{
    return CombineViewClip(self, region, 0);
}

// A word that ViewCombineModeOfText does not know gives mode 0, so the region replaces the clip as
// in SetClip.
VALUE CombineClip(VALUE self, VALUE region, VALUE mode)
{
    return CombineViewClip(self, region, ViewCombineModeOfText(RubyToUpperText(mode)));
}

VALUE ResetClip(VALUE self)
{
    return OnSurface(self, [](Gdiplus::Graphics& g) { g.ResetClip(); });
}

// The clip's bounds in grid units; the view area when the clip is empty or unreadable;
// nil once the View has no surface.
VALUE GetClip(VALUE self)
{
    const ViewRecord& record = RecordOf(self);
    std::optional<Gdiplus::RectF> result;
    const float step = record.gridStep;
    OnSurface(self, [&](Gdiplus::Graphics& g) {
        Gdiplus::Region clip;
        Gdiplus::RectF bounds;
        // The fallback is stored first and replaced only if every query succeeds. Setting it
        // inside the lambda also marks that a surface was there. Pixel bounds are divided by the
        // step: an x of 32 at a step of 16 gives 2.
        result = record.area;
        if (!g.IsClipEmpty() && g.GetClip(&clip) == Gdiplus::Ok && clip.GetBounds(&bounds, &g) == Gdiplus::Ok)
            result = Gdiplus::RectF(bounds.X / step, bounds.Y / step, bounds.Width / step, bounds.Height / step);
    });
    if (!result)
        return Qnil;
    return rb_ary_new_from_args(4, DBL2NUM(result->X), DBL2NUM(result->Y), DBL2NUM(result->Width),
                                DBL2NUM(result->Height));
}

// ---- modes ----------------------------------------------------------------------------------

// Smoothing on or off, the text hint with it; 1 when it was on before.
VALUE SetSmoothingMode(VALUE self, VALUE word)
{
    const int mode = ViewSmoothingModeOfText(RubyToUpperText(word));
    std::optional<bool> wasOn;
    OnSurface(self, [&](Gdiplus::Graphics& g) {
        wasOn = g.GetSmoothingMode() == Gdiplus::SmoothingModeAntiAlias;
        g.SetSmoothingMode(Gdiplus::SmoothingMode(mode));
        // The text hint is overwritten on each call, so a hint chosen with SetTextRenderingHint
        // has to be set after the smoothing mode to last.
        g.SetTextRenderingHint(mode == Gdiplus::SmoothingModeAntiAlias ? Gdiplus::TextRenderingHintAntiAlias
                                                                       : Gdiplus::TextRenderingHintSystemDefault);
    });
    return wasOn ? INT2FIX(*wasOn ? 1 : 0) : Qnil;
}

// Returns the previous hint as a number. The digits 0 to 5 are accepted as words, so a script can
// turn that number into text and pass it back to restore the hint.
VALUE SetTextRenderingHint(VALUE self, VALUE word)
{
    const int hint = ViewTextHintOfText(RubyToUpperText(word));
    std::optional<int> before;
    OnSurface(self, [&](Gdiplus::Graphics& g) {
        before = int(g.GetTextRenderingHint());
        g.SetTextRenderingHint(Gdiplus::TextRenderingHint(hint));
    });
    return before ? INT2FIX(*before) : Qnil;
}

VALUE SetInterpolationMode(VALUE self, VALUE word)
{
    // This word table is in lower case, unlike those of the other modes, so the text must be
    // lowered here.
    const int mode = ViewInterpolationModeOfText(RubyToLowerText(word));
    return OnSurface(self, [&](Gdiplus::Graphics& g) { g.SetInterpolationMode(Gdiplus::InterpolationMode(mode)); });
}

VALUE GetInterpolationMode(VALUE self)
{
    const char* name = nullptr;
    // The name points to a constant string, so it remains usable after the surface is released,
    // when the Ruby string is made from it.
    OnSurface(self, [&](Gdiplus::Graphics& g) { name = ViewInterpolationModeName(int(g.GetInterpolationMode())); });
    return name ? RubyStringFromText(name) : Qnil;
}

} // namespace

VALUE RubyViewNew(const RubyDrawContext& context)
{
    auto record = std::make_unique<ViewRecord>();
    record->surface = context.surface;
    record->gridStep = context.zoom;
    record->area = context.area;
    // The object is created with a null record and takes ownership in the next statement. Until
    // then the unique_ptr owns the record, so there is one owner at each step.
    const VALUE view = TypedData_Wrap_Struct(rb_path2class("View"), &kViewType, nullptr);
    DATA_PTR(view) = record.release();
    return view;
}

// Anything that is not a View is ignored. The record itself stays, so gridStep, width and height
// still answer after the draw call.
void RubyViewDetach(VALUE view)
{
    if (!RB_SPECIAL_CONST_P(view) && rb_typeddata_is_kind_of(view, &kViewType))
        if (auto* record = static_cast<ViewRecord*>(DATA_PTR(view)))
            record->surface.reset();
}

bool RubyViewOf(VALUE value, float& gridStep, std::shared_ptr<RubyViewSurface>& surface)
{
    // Both the Ruby class and the data type must match. The outputs are written only on success,
    // and a detached View still succeeds, with a null surface.
    if (RB_SPECIAL_CONST_P(value) || !RubyIsClass(value, "View") || !rb_typeddata_is_kind_of(value, &kViewType))
        return false;
    const auto* record = static_cast<const ViewRecord*>(DATA_PTR(value));
    if (!record)
        return false;
    gridStep = record->gridStep;
    surface = record->surface;
    return true;
}

void InitViewClass()
{
    const VALUE klass = rb_define_class("View", rb_cObject);
    // Without an allocator View.new fails in Ruby, so a script cannot obtain a View that lacks a
    // record.
    rb_undef_alloc_func(klass);
    // The last number is the count of Ruby arguments and must match the callback's parameters
    // after self: DrawPie takes tool, rect, start and sweep, hence 4. With -1 the callback
    // receives argc, argv and self, and checks the count itself.
    rb_define_method(klass, "gridStep", RUBY_METHOD_FUNC(GridStep), 0);
    rb_define_method(klass, "defaultGridStep", RUBY_METHOD_FUNC(DefaultGridStep), 0);
    rb_define_method(klass, "width", RUBY_METHOD_FUNC(Width), 0);
    rb_define_method(klass, "height", RUBY_METHOD_FUNC(Height), 0);
    rb_define_method(klass, "drawRectangle", RUBY_METHOD_FUNC(DrawRectangle), 2);
    rb_define_method(klass, "drawEllipse", RUBY_METHOD_FUNC(DrawEllipse), 2);
    rb_define_method(klass, "drawPie", RUBY_METHOD_FUNC(DrawPie), 4);
    rb_define_method(klass, "drawArc", RUBY_METHOD_FUNC(DrawArc), 4);
    rb_define_method(klass, "drawLine", RUBY_METHOD_FUNC(DrawLine), 3);
    rb_define_method(klass, "drawPath", RUBY_METHOD_FUNC(DrawPath), 2);
    rb_define_method(klass, "drawRoundRect", RUBY_METHOD_FUNC(DrawRoundRect), 3);
    rb_define_method(klass, "drawCurve", RUBY_METHOD_FUNC(PointFigure<Figure::curve>), -1);
    rb_define_method(klass, "drawClosedCurve", RUBY_METHOD_FUNC(PointFigure<Figure::closedCurve>), -1);
    rb_define_method(klass, "drawBeziers", RUBY_METHOD_FUNC(PointFigure<Figure::beziers>), -1);
    rb_define_method(klass, "drawPolygon", RUBY_METHOD_FUNC(PointFigure<Figure::polygon>), -1);
    rb_define_method(klass, "drawLines", RUBY_METHOD_FUNC(PointFigure<Figure::lines>), -1);
    rb_define_method(klass, "drawBitmap", RUBY_METHOD_FUNC(DrawBitmap), -1);
    rb_define_method(klass, "drawBitmapSection", RUBY_METHOD_FUNC(DrawBitmapSection), -1);
    rb_define_method(klass, "drawString", RUBY_METHOD_FUNC(DrawString), 5);
    rb_define_method(klass, "measureString", RUBY_METHOD_FUNC(MeasureString), 4);
    rb_define_method(klass, "setClip", RUBY_METHOD_FUNC(SetClip), 1);
    rb_define_method(klass, "combineClip", RUBY_METHOD_FUNC(CombineClip), 2);
    rb_define_method(klass, "resetClip", RUBY_METHOD_FUNC(ResetClip), 0);
    rb_define_method(klass, "getClip", RUBY_METHOD_FUNC(GetClip), 0);
    rb_define_method(klass, "setSmoothingMode", RUBY_METHOD_FUNC(SetSmoothingMode), 1);
    rb_define_method(klass, "setTextRenderingHint", RUBY_METHOD_FUNC(SetTextRenderingHint), 1);
    rb_define_method(klass, "setInterpolationMode", RUBY_METHOD_FUNC(SetInterpolationMode), 1);
    rb_define_method(klass, "getInterpolationMode", RUBY_METHOD_FUNC(GetInterpolationMode), 0);
}
