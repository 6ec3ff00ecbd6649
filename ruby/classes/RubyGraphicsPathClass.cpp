/*
 * Exposes a native vector path to Ruby as GraphicsPath, with methods to build, reshape and query
 * it. Coordinates are stored in grid units, as the add methods convert with a factor of 1.
 * Operations that depend on pixels scale by a grid step first: Widen scales the path itself and
 * back again, while the hit tests work on a ScaledPathCopy and leave the path alone. A View passed
 * to a hit test lends its drawing surface, which is held for the length of the test.
 */
#include "ruby/classes/RubyGraphicsPathClass.h"

#include "platform/gdiplus/Matrix.h"
#include "ruby/classes/CScaledBrush.h"
#include "ruby/host/RubyConvert.h"
#include "ruby/classes/RubyViewClass.h"

#include <memory>
#include <vector>

namespace {

// Where a path needs pixels itself (hit tests, widening) it takes the default grid step.
constexpr float kDefaultGridStep = 8.0f;
// In pixels, since Widen applies it to the scaled path: 0.25 at a step of 8 is 1/32 of a grid
// unit.
constexpr float kWidenFlatness = 0.25f;

void PathFree(void* path)
{
    delete static_cast<Gdiplus::GraphicsPath*>(path);
}

const rb_data_type_t kPathType = {
    "GraphicsPath", {nullptr, PathFree, nullptr, {}}, nullptr, nullptr, RUBY_TYPED_FREE_IMMEDIATELY,
};

Gdiplus::GraphicsPath& PathOf(VALUE self)
{
    return *static_cast<Gdiplus::GraphicsPath*>(rb_check_typeddata(self, &kPathType));
}

VALUE PathNew(VALUE klass)
{
    // The Ruby object comes first, empty, so that a failed allocation there can't leak a path.
    // Winding fill keeps overlapping figures of the same direction solid where alternate fill
    // would leave a hole.
    const VALUE object = TypedData_Wrap_Struct(klass, &kPathType, nullptr);
    DATA_PTR(object) = new Gdiplus::GraphicsPath(Gdiplus::FillModeWinding);
    return object;
}

// An optional View argument: absent, nil or a wrapped object; anything else raises
// before any native work starts.
void RequireWrappedOrAbsent(int argc, VALUE* argv, int index)
{
    if (argc > index && !NIL_P(argv[index]) && !RB_TYPE_P(argv[index], T_DATA))
        rb_raise(rb_eTypeError, "wrong argument type %s (expected a wrapped object)", rb_obj_classname(argv[index]));
}

// A factor of 1 keeps the points in grid units, like the rest of the path.
std::vector<Gdiplus::PointF> PointsOf(VALUE list)
{
    std::vector<Gdiplus::PointF> points;
    for (const RubyPoint& p : RubyArrayToPoints(list, 1.0f))
        points.emplace_back(p.x, p.y);
    return points;
}

float Lenient(VALUE value)
{
    return RubyToScaledFloat(value, 1.0f);
}

// As in the other add methods, an argument that can't be read as a figure leaves the path
// unchanged and raises nothing here; the result is nil either way.
VALUE AddRectangle(VALUE self, VALUE rect)
{
    RubyRect r;
    if (RubyToRect(rect, 1.0f, r))
        PathOf(self).AddRectangle(Gdiplus::RectF(r.x, r.y, r.width, r.height));
    return Qnil;
}

VALUE AddEllipse(VALUE self, VALUE rect)
{
    RubyRect r;
    if (RubyToRect(rect, 1.0f, r))
        PathOf(self).AddEllipse(r.x, r.y, r.width, r.height);
    return Qnil;
}

// Angles are in degrees, clockwise from the x axis. In the rectangle 0, 0, 4, 4 a start of 0 and a
// sweep of 90 run from (4, 2) to (2, 4).
VALUE AddArc(VALUE self, VALUE rect, VALUE start, VALUE sweep)
{
    RubyRect r;
    if (RubyToRect(rect, 1.0f, r))
        PathOf(self).AddArc(r.x, r.y, r.width, r.height, Lenient(start), Lenient(sweep));
    return Qnil;
}

// Unlike an arc, a pie also gets the two lines to the centre and is a closed figure.
VALUE AddPie(VALUE self, VALUE rect, VALUE start, VALUE sweep)
{
    RubyRect r;
    if (RubyToRect(rect, 1.0f, r))
        PathOf(self).AddPie(r.x, r.y, r.width, r.height, Lenient(start), Lenient(sweep));
    return Qnil;
}

VALUE AddLine(VALUE self, VALUE from, VALUE to)
{
    RubyPoint a, b;
    // Both ends must be readable, or no line is added. The library joins the line to the last
    // point of a figure still open.
    if (RubyToPoint(from, 1.0f, a) && RubyToPoint(to, 1.0f, b))
        PathOf(self).AddLine(a.x, a.y, b.x, b.y);
    return Qnil;
}

// The point methods: (points, extra...), nothing without a usable point.
enum class PointFigure { Curve, ClosedCurve, Beziers, Polygon, Lines };

// One body serves five Ruby methods; the template argument fixes the figure, as Ruby passes no
// hint of which name was called.
template <PointFigure Figure>
VALUE AddPoints(int argc, VALUE* argv, VALUE self)
{
    Gdiplus::GraphicsPath& path = PathOf(self);
    if (argc < 1 || !RB_TYPE_P(argv[0], T_ARRAY))
        return Qnil;
    const int extra = argc - 1;
    // The tension comes second in (points, tension) but fourth in (points, offset, segments,
    // tension), so its place depends on the number of extras.
    const float tension = extra >= 1 ? Lenient(argv[extra >= 3 ? 3 : 1]) : 0.5f;
    const int offset = extra >= 3 ? RubyToInt(argv[1]) : 0;
    const int segments = extra >= 3 ? RubyToInt(argv[2]) : 0;
    const std::vector<Gdiplus::PointF> points = PointsOf(argv[0]);
    if (points.empty())
        return Qnil;
    const int n = int(points.size());
    switch (Figure) {
    case PointFigure::Curve:
        if (extra == 0)
            path.AddCurve(points.data(), n);
        else if (extra == 1)
            path.AddCurve(points.data(), n, tension);
        else if (extra >= 3)
            path.AddCurve(points.data(), n, offset, segments, tension);
        break; // two extra arguments name no form: nothing is added
    case PointFigure::ClosedCurve:
        if (extra == 0)
            path.AddClosedCurve(points.data(), n);
        else
            path.AddClosedCurve(points.data(), n, Lenient(argv[1]));
        break;
    case PointFigure::Beziers:
        // The library takes 3n + 1 points here: 4 for one curve, 7 for two joined ones.
        path.AddBeziers(points.data(), n);
        break;
    case PointFigure::Polygon:
        path.AddPolygon(points.data(), n);
        break;
    case PointFigure::Lines:
        path.AddLines(points.data(), n);
        break;
    }
    return Qnil;
}

VALUE AddPath(VALUE self, VALUE other, VALUE connect)
{
    // Only a real true connects the added path to the open figure; other values that Ruby treats
    // as true count as false.
    if (const Gdiplus::GraphicsPath* added = RubyGraphicsPathOf(other))
        PathOf(self).AddPath(added, connect == Qtrue ? TRUE : FALSE);
    return Qnil;
}

VALUE CloseFigure(VALUE self)
{
    // Draws the open figure back to its start; what is added next begins a new figure.
    PathOf(self).CloseFigure();
    return Qnil;
}

VALUE Flatten(VALUE self, VALUE flatness)
{
    // The path is not scaled here, so the flatness is in grid units, unlike the one in Widen.
    PathOf(self).Flatten(nullptr, Lenient(flatness));
    return Qnil;
}

// (pen, view): the path becomes the outline of the pen's stroke, worked out in pixels
// of the default grid step. (The drawing library we run on does not widen: the path
// then stays as it was.)
VALUE Widen(int argc, VALUE* argv, VALUE self)
{
    RequireWrappedOrAbsent(argc, argv, 1);
    Gdiplus::GraphicsPath& path = PathOf(self);
    if (argc < 1)
        return Qnil;
    const CScaledBrush scaled = ScaledBrushFromRuby(argv[0], kDefaultGridStep);
    // Without a pen the method must leave here, before the path itself is transformed.
    if (!scaled.Pen())
        return Qnil;
    Gdiplus::Matrix toPixels, back;
    // The path is scaled in place, so nothing may return between the two transforms. The step of 8
    // and its inverse 0.125 are exact in binary: an x of 3 becomes 24 and comes back as 3.
    toPixels.Scale(kDefaultGridStep, kDefaultGridStep);
    back.Scale(1.0f / kDefaultGridStep, 1.0f / kDefaultGridStep);
    path.Transform(&toPixels);
    path.Widen(scaled.Pen(), nullptr, kWidenFlatness);
    path.Transform(&back);
    return Qnil;
}

VALUE GetBounds(VALUE self)
{
    Gdiplus::RectF bounds;
    // No pen is passed, so the bounds are those of the bare geometry, in grid units, without any
    // stroke width.
    PathOf(self).GetBounds(&bounds);
    return rb_ary_new_from_args(4, DBL2NUM(bounds.X), DBL2NUM(bounds.Y), DBL2NUM(bounds.Width),
                                DBL2NUM(bounds.Height));
}

// Gives [x, y] pairs without the point types, so curve control points look like any others and
// figure breaks don't show.
VALUE GetPathData(VALUE self)
{
    const Gdiplus::GraphicsPath& path = PathOf(self);
    const int count = path.GetPointCount();
    std::vector<Gdiplus::PointF> points(size_t(count > 0 ? count : 0));
    // A failed read gives an empty list rather than zeroed points.
    if (!points.empty() && path.GetPathPoints(points.data(), count) != Gdiplus::Ok)
        points.clear();
    const VALUE list = rb_ary_new_capa(long(points.size()));
    for (const Gdiplus::PointF& p : points)
        rb_ary_push(list, rb_ary_new_from_args(2, DBL2NUM(p.X), DBL2NUM(p.Y)));
    return list;
}

// The optional View argument of a hit test when it is one of our Views: its grid step
// and surface. Anything else counts as absent (another wrapped object is never read as
// a View).
struct ViewArgument {
    float gridStep = kDefaultGridStep;
    // Shared ownership keeps the surface alive through the test, even if the View lets go of it
    // meanwhile.
    std::shared_ptr<RubyViewSurface> surface;
};

ViewArgument ViewArgumentOf(int argc, VALUE* argv, int index)
{
    ViewArgument view;
    if (argc > index)
        RubyViewOf(argv[index], view.gridStep, view.surface);
    return view;
}

// The hit test on the copy, with the View's surface as graphics while it has one.
template <class Test>
bool HitOnSurface(const ViewArgument& view, Test test)
{
    if (!view.surface)
        return test(nullptr);
    // Must outlive the call below, because the graphics belongs to this hold.
    const RubyViewSurface::Held held = view.surface->Hold();
    return test(held.Graphics());
}

// (point, view): inside the filled path, in pixels of the default grid step.
VALUE IsVisible(int argc, VALUE* argv, VALUE self)
{
    // Checked before any C++ object exists, since a Ruby raise skips destructors.
    RequireWrappedOrAbsent(argc, argv, 1);
    const Gdiplus::GraphicsPath& path = PathOf(self);
    RubyPoint point;
    if (argc < 1 || !RubyToPoint(argv[0], kDefaultGridStep, point))
        return Qfalse;
    const ViewArgument view = ViewArgumentOf(argc, argv, 1);
    // Point and path must share one scale: (2.5, 1) is tested as (20, 8) against the path enlarged
    // 8 times. The View's own grid step plays no part here.
    const std::unique_ptr<Gdiplus::GraphicsPath> copy = ScaledPathCopy(path, kDefaultGridStep);
    return HitOnSurface(view, [&](const Gdiplus::Graphics* graphics) {
               return copy->IsVisible(point.x, point.y, graphics) != 0;
           })
               ? Qtrue
               : Qfalse;
}

// (point, pen, view): on the outline the pen draws, the pen's width in grid units; in
// pixels of the View's grid step when a View is given, else of the default one.
VALUE IsOutlineVisible(int argc, VALUE* argv, VALUE self)
{
    RequireWrappedOrAbsent(argc, argv, 2);
    const Gdiplus::GraphicsPath& path = PathOf(self);
    // Read before the point, because its grid step scales point, pen and path alike. With a View
    // at step 16, (2.5, 1) is tested as (40, 16).
    const ViewArgument view = ViewArgumentOf(argc, argv, 2);
    const float scale = view.gridStep;
    RubyPoint point;
    if (argc < 2 || !RubyToPoint(argv[0], scale, point))
        return Qfalse;
    const CScaledBrush scaled = ScaledBrushFromRuby(argv[1], scale);
    if (!scaled.Pen())
        return Qfalse;
    const std::unique_ptr<Gdiplus::GraphicsPath> copy = ScaledPathCopy(path, scale);
    return HitOnSurface(view, [&](const Gdiplus::Graphics* graphics) {
               return copy->IsOutlineVisible(point.x, point.y, scaled.Pen(), graphics) != 0;
           })
               ? Qtrue
               : Qfalse;
}

} // namespace

// Works on a clone, so the caller's path keeps its grid units.
std::unique_ptr<Gdiplus::GraphicsPath> ScaledPathCopy(const Gdiplus::GraphicsPath& path, float scale)
{
    std::unique_ptr<Gdiplus::GraphicsPath> copy(path.Clone());
    Gdiplus::Matrix matrix;
    matrix.Scale(scale, scale);
    copy->Transform(&matrix);
    return copy;
}

// The pointer is borrowed, and the Ruby object must stay reachable while it is in use. A path
// without a native handle counts as no path, so callers need just the null check.
const Gdiplus::GraphicsPath* RubyGraphicsPathOf(VALUE value)
{
    if (RB_SPECIAL_CONST_P(value) || !RubyIsClass(value, "GraphicsPath") || !rb_typeddata_is_kind_of(value, &kPathType))
        return nullptr;
    const auto* path = static_cast<const Gdiplus::GraphicsPath*>(DATA_PTR(value));
    return path && path->Native() ? path : nullptr;
}

void InitGraphicsPathClass()
{
    const VALUE klass = rb_define_class("GraphicsPath", rb_cObject);
    // Paths come from PathNew alone; dup and clone raise, so no two objects own the same native
    // path.
    rb_undef_alloc_func(klass);
    rb_define_singleton_method(klass, "new", RUBY_METHOD_FUNC(PathNew), 0);
    rb_define_method(klass, "addRectangle", RUBY_METHOD_FUNC(AddRectangle), 1);
    rb_define_method(klass, "addEllipse", RUBY_METHOD_FUNC(AddEllipse), 1);
    rb_define_method(klass, "addArc", RUBY_METHOD_FUNC(AddArc), 3);
    rb_define_method(klass, "addPie", RUBY_METHOD_FUNC(AddPie), 3);
    rb_define_method(klass, "addLine", RUBY_METHOD_FUNC(AddLine), 2);
    rb_define_method(klass, "addCurve", RUBY_METHOD_FUNC(AddPoints<PointFigure::Curve>), -1);
    rb_define_method(klass, "addClosedCurve", RUBY_METHOD_FUNC(AddPoints<PointFigure::ClosedCurve>), -1);
    rb_define_method(klass, "addBeziers", RUBY_METHOD_FUNC(AddPoints<PointFigure::Beziers>), -1);
    rb_define_method(klass, "addPolygon", RUBY_METHOD_FUNC(AddPoints<PointFigure::Polygon>), -1);
    rb_define_method(klass, "addLines", RUBY_METHOD_FUNC(AddPoints<PointFigure::Lines>), -1);
    rb_define_method(klass, "addPath", RUBY_METHOD_FUNC(AddPath), 2);
    rb_define_method(klass, "closeFigure", RUBY_METHOD_FUNC(CloseFigure), 0);
    rb_define_method(klass, "flatten", RUBY_METHOD_FUNC(Flatten), 1);
    rb_define_method(klass, "widen", RUBY_METHOD_FUNC(Widen), -1);
    rb_define_method(klass, "getBounds", RUBY_METHOD_FUNC(GetBounds), 0);
    rb_define_method(klass, "getPathData", RUBY_METHOD_FUNC(GetPathData), 0);
    rb_define_method(klass, "isVisible", RUBY_METHOD_FUNC(IsVisible), -1);
    rb_define_method(klass, "isOutlineVisible", RUBY_METHOD_FUNC(IsOutlineVisible), -1);
}
