#pragma once
// The GDI+ value types that pass through the component protocol (points, rectangles,
// colours) and the graphics classes it hands around by pointer. The drawing layer
// completes the classes declared here.
#include "platform/win/WinTypes.h"

namespace Gdiplus {

using REAL = float;
using ARGB = DWORD;

class Graphics;
class Pen;
class Brush;
class Font;
class Bitmap;
class StringFormat;

struct ColorMatrix {
    REAL m[5][5];
};

class PointF {
public:
    PointF() : X(0), Y(0) {}
    PointF(REAL x, REAL y) : X(x), Y(y) {}
    PointF operator+(const PointF& p) const { return PointF(X + p.X, Y + p.Y); }
    PointF operator-(const PointF& p) const { return PointF(X - p.X, Y - p.Y); }
    BOOL Equals(const PointF& p) const { return X == p.X && Y == p.Y; }

    REAL X;
    REAL Y;
};

class RectF {
public:
    RectF() : X(0), Y(0), Width(0), Height(0) {}
    RectF(REAL x, REAL y, REAL width, REAL height) : X(x), Y(y), Width(width), Height(height) {}

    REAL GetLeft() const { return X; }
    REAL GetTop() const { return Y; }
    REAL GetRight() const { return X + Width; }
    REAL GetBottom() const { return Y + Height; }
    BOOL IsEmptyArea() const { return Width <= 0 || Height <= 0; }
    BOOL Equals(const RectF& r) const {
        return X == r.X && Y == r.Y && Width == r.Width && Height == r.Height;
    }
    BOOL Contains(REAL x, REAL y) const {
        return x >= X && x < X + Width && y >= Y && y < Y + Height;
    }
    void Offset(REAL dx, REAL dy) {
        X += dx;
        Y += dy;
    }

    REAL X;
    REAL Y;
    REAL Width;
    REAL Height;
};

}  // namespace Gdiplus
