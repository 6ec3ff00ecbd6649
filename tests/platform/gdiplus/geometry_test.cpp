/*
 * Checks GDI+ matrices, paths, regions and rectangles by their numbers alone. Each test builds its
 * own objects, changes them step by step and compares them with values worked out by hand, so the
 * later checks in a test rest on the changes made before them. Nothing is drawn: the one Graphics
 * object serves only as the device argument of the region queries.
 */
#include "tests/platform/gdiplus/GdiplusTestSupport.h"

#include <memory>

using namespace Gdiplus;

namespace {

class GeometryTest : public GdiplusTest {};

TEST_F(GeometryTest, MatrixOrderDecidesWhichOperationComesFirst)
{
    struct Case {
        MatrixOrder scaleOrder;
        PointF expected; // of (1, 1) after translate (10, 20) then the scale by 2 in that order
    };
    const Case cases[] = {
        {MatrixOrderPrepend, PointF(12, 22)}, // scaled first, then translated
        {MatrixOrderAppend, PointF(22, 42)},  // translated first, then scaled
    };
    for (const Case& c : cases) {
        Matrix matrix;
        matrix.Translate(10, 20);
        // Prepend gives 1 * 2 + 10 = 12 and 1 * 2 + 20 = 22; append gives (1 + 10) * 2 = 22 and (1
        // + 20) * 2 = 42.
        matrix.Scale(2, 2, c.scaleOrder);
        PointF p(1, 1);
        ASSERT_EQ(matrix.TransformPoints(&p), Ok);
        EXPECT_TRUE(p.Equals(c.expected)) << p.X << "," << p.Y;
        PointF v(1, 1);
        // Vectors ignore the translation part, so both orders give (2, 2).
        matrix.TransformVectors(&v);
        EXPECT_TRUE(v.Equals(PointF(2, 2)));
    }

    Matrix rotate;
    rotate.Rotate(90);
    PointF p(1, 0);
    rotate.TransformPoints(&p);
    EXPECT_NEAR(p.X, 0, 1e-5);
    EXPECT_NEAR(p.Y, 1, 1e-5) << "angles turn clockwise on screen (y down)";

    std::unique_ptr<Matrix> copy(rotate.Clone());
    EXPECT_TRUE(copy->Equals(&rotate));
    // Invert works in place, and the inverse times the rotation must be the identity again, within
    // rounding.
    ASSERT_EQ(copy->Invert(), Ok);
    copy->Multiply(&rotate);
    REAL e[6];
    copy->GetElements(e);
    EXPECT_NEAR(e[0], 1, 1e-5);
    EXPECT_NEAR(e[1], 0, 1e-5);

    // The determinant is 0 * 0 - 0 * 0 = 0, whatever the offsets are.
    Matrix singular(0, 0, 0, 0, 1, 1);
    EXPECT_FALSE(singular.IsInvertible());
    EXPECT_NE(singular.Invert(), Ok);
}

TEST_F(GeometryTest, PathBoundsTransformAndHitTests)
{
    GraphicsPath path;
    path.AddLine(1, 1, 5, 1);
    // The arc runs from the top of its box, (5, 1), where the line ends, to (7, 3).
    path.AddArc(RectF(3, 1, 4, 4), 270, 90);
    path.CloseFigure();
    path.AddRectangle(RectF(10, 10, 2, 3));
    RectF bounds;
    ASSERT_EQ(path.GetBounds(&bounds), Ok);
    // The rectangle ends at (12, 13), so the box from (1, 1) is 11 by 12.
    EXPECT_TRUE(bounds.Equals(RectF(1, 1, 11, 12))) << bounds.X << "," << bounds.Y << " " << bounds.Width << "x" << bounds.Height;
    // The line has 2 points and the rectangle 4; more than 6 shows that the arc added its own.
    EXPECT_GT(path.GetPointCount(), 6);

    EXPECT_TRUE(path.IsVisible(11, 11));
    EXPECT_FALSE(path.IsVisible(9, 9));
    Pen wide(Color(0xFF000000), 2);
    EXPECT_TRUE(path.IsOutlineVisible(PointF(10, 11), &wide));
    EXPECT_FALSE(path.IsOutlineVisible(PointF(11, 11.5f), &wide));

    std::unique_ptr<GraphicsPath> copy(path.Clone());
    Matrix matrix;
    matrix.Translate(-1, -1);
    matrix.Scale(2, 2, MatrixOrderAppend);
    // The corners (1, 1) and (12, 13) move to (0, 0) and (11, 12), then double.
    copy->Transform(&matrix);
    copy->GetBounds(&bounds);
    EXPECT_TRUE(bounds.Equals(RectF(0, 0, 22, 24)));

    GraphicsPath curve;
    PointF points[] = {{0, 0}, {5, 5}, {10, 0}};
    curve.AddCurve(points, 3);
    // Asks for the count on each call, because Flatten changes the number of points.
    auto types = [&curve] {
        std::vector<BYTE> all(size_t(curve.GetPointCount()));
        curve.GetPathTypes(all.data(), INT(all.size()));
        return all;
    };
    const BYTE bezier = 3;
    EXPECT_EQ(types()[1], bezier);
    ASSERT_EQ(curve.Flatten(), Ok);
    // The low three bits hold the point type; the higher ones are flags, such as the end of a
    // closed figure.
    for (BYTE type : types())
        EXPECT_NE(type & 7, bezier) << "only lines are left";
}

TEST_F(GeometryTest, RegionSetOperations)
{
    Region region(RectF(0, 0, 10, 10));
    region.Union(RectF(20, 0, 5, 5));
    region.Exclude(RectF(2, 2, 2, 2));
    Bitmap bitmap(1, 1, PixelFormat32bppPARGB);
    Graphics graphics(&bitmap);
    EXPECT_TRUE(region.IsVisible(PointF(1, 1)));
    EXPECT_TRUE(region.IsVisible(PointF(22, 2)));
    EXPECT_FALSE(region.IsVisible(PointF(3, 3)));
    EXPECT_FALSE(region.IsVisible(PointF(15, 2)));
    RectF bounds;
    ASSERT_EQ(region.GetBounds(&bounds, &graphics), Ok);
    // Bounds span the gap between the two rectangles and ignore the hole.
    EXPECT_TRUE(bounds.Equals(RectF(0, 0, 25, 10)));

    std::unique_ptr<Region> copy(region.Clone());
    EXPECT_TRUE(copy->Equals(&region, &graphics));
    copy->Translate(100, 0);
    EXPECT_FALSE(copy->Equals(&region, &graphics));
    copy->MakeEmpty();
    EXPECT_TRUE(copy->IsEmpty(&graphics));
    copy->MakeInfinite();
    EXPECT_TRUE(copy->IsInfinite(&graphics));
}

TEST_F(GeometryTest, RectangleValues)
{
    RectF a(0, 0, 10, 10), b(5, 5, 10, 10), out;
    EXPECT_TRUE(RectF::Intersect(out, a, b));
    EXPECT_TRUE(out.Equals(RectF(5, 5, 5, 5)));
    EXPECT_TRUE(RectF::Union(out, a, b));
    EXPECT_TRUE(out.Equals(RectF(0, 0, 15, 15)));
    // A failed intersection also overwrites out, which held the union until now.
    EXPECT_FALSE(RectF::Intersect(out, a, RectF(20, 20, 1, 1)));
    EXPECT_TRUE(out.Equals(RectF()));
    EXPECT_TRUE(a.IntersectsWith(b));
    EXPECT_FALSE(a.IntersectsWith(RectF(10, 0, 5, 5))) << "touching edges do not intersect";
    // The left and top edges belong to a rectangle, the right edge does not.
    EXPECT_TRUE(a.Contains(PointF(0, 0)));
    EXPECT_FALSE(a.Contains(PointF(10, 5)));
    RectF c = a;
    EXPECT_TRUE(c.Intersect(b));
    EXPECT_TRUE(c.Equals(RectF(5, 5, 5, 5)));
    EXPECT_TRUE(a.Contains(c));
    EXPECT_FALSE(c.Contains(a));
    PointF location;
    SizeF size;
    b.GetLocation(&location);
    b.GetSize(&size);
    EXPECT_TRUE(RectF(location, size).Equals(b));
    // Inflate moves both sides: the width becomes 10 + 2 * 1 and the height 10 + 2 * 2.
    a.Inflate(1, 2);
    EXPECT_TRUE(a.Equals(RectF(-1, -2, 12, 14)));
    Rect r(1, 2, 3, 4);
    r.Offset(Point(1, 1));
    EXPECT_TRUE(r.Equals(Rect(2, 3, 3, 4)));
    EXPECT_EQ(r.GetRight(), 5);
}

} // namespace
