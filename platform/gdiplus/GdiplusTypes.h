#pragma once
// The drawing library's value types: points, sizes, rectangles (float and integer),
// colour values, the 5 x 5 colour matrix and codec ids. They are laid out exactly as
// the library's flat functions read them, so they pass to it by pointer. The classes
// that wrap library objects are declared here for the code that only hands them on.
#include "platform/win/WinTypes.h"

#include <algorithm>

namespace Gdiplus {

using REAL = float;
using ARGB = DWORD;
using LANGID = WORD;
using PixelFormat = INT;
using GraphicsState = UINT;
using UINT16 = uint16_t;

class Graphics;
class Pen;
class Brush;
class Font;
class FontFamily;
class Image;
class Bitmap;
class StringFormat;
class GraphicsPath;
class Matrix;
class Region;
class ImageAttributes;
class CustomLineCap;

using PROPID = ULONG;

// One metadata item of an image (an EXIF tag, say); value points into the same block.
struct PropertyItem {
    PROPID id;
    ULONG length; // bytes at value
    WORD type;    // 3: unsigned 16-bit values
    void* value;
};

struct ColorMatrix {
    REAL m[5][5];
};

// The library's palette record: flags (PaletteFlags), the count, then count colours, of
// which the type names only the first. Image::SetPalette and GetPalette build and read
// whole records, so callers deal in colours only.
struct ColorPalette {
    UINT Flags;
    UINT Count;
    ARGB Entries[1];
};

// A 16-byte codec or format id, in the Windows layout.
struct Guid {
    DWORD Data1 = 0;
    WORD Data2 = 0;
    WORD Data3 = 0;
    BYTE Data4[8] = {};

    friend bool operator==(const Guid&, const Guid&) = default;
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

class Point {
public:
    Point() : X(0), Y(0) {}
    Point(INT x, INT y) : X(x), Y(y) {}
    Point operator+(const Point& p) const { return Point(X + p.X, Y + p.Y); }
    Point operator-(const Point& p) const { return Point(X - p.X, Y - p.Y); }
    BOOL Equals(const Point& p) const { return X == p.X && Y == p.Y; }

    INT X;
    INT Y;
};

class SizeF {
public:
    SizeF() : Width(0), Height(0) {}
    SizeF(REAL width, REAL height) : Width(width), Height(height) {}
    BOOL Equals(const SizeF& s) const { return Width == s.Width && Height == s.Height; }
    BOOL Empty() const { return Width == 0 && Height == 0; }

    REAL Width;
    REAL Height;
};

class Size {
public:
    Size() : Width(0), Height(0) {}
    Size(INT width, INT height) : Width(width), Height(height) {}
    BOOL Equals(const Size& s) const { return Width == s.Width && Height == s.Height; }
    BOOL Empty() const { return Width == 0 && Height == 0; }

    INT Width;
    INT Height;
};

// The rectangle operations of both kinds, written once. Union and Intersect follow
// the library: the result of a failed intersection is an empty rectangle at 0.
template <typename Derived, typename T, typename PointT, typename SizeT>
class RectOf {
public:
    RectOf() : X(0), Y(0), Width(0), Height(0) {}
    RectOf(T x, T y, T width, T height) : X(x), Y(y), Width(width), Height(height) {}
    RectOf(const PointT& location, const SizeT& size)
        : X(location.X), Y(location.Y), Width(size.Width), Height(size.Height) {}

    T GetLeft() const { return X; }
    T GetTop() const { return Y; }
    T GetRight() const { return X + Width; }
    T GetBottom() const { return Y + Height; }
    void GetLocation(PointT* point) const { *point = PointT(X, Y); }
    void GetSize(SizeT* size) const { *size = SizeT(Width, Height); }
    void GetBounds(Derived* rect) const { *rect = Derived(X, Y, Width, Height); }
    BOOL IsEmptyArea() const { return Width <= 0 || Height <= 0; }
    BOOL Equals(const Derived& r) const {
        return X == r.X && Y == r.Y && Width == r.Width && Height == r.Height;
    }
    BOOL Contains(T x, T y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
    BOOL Contains(const PointT& p) const { return Contains(p.X, p.Y); }
    BOOL Contains(const Derived& r) const {
        return X <= r.X && r.GetRight() <= GetRight() && Y <= r.Y && r.GetBottom() <= GetBottom();
    }
    BOOL IntersectsWith(const Derived& r) const {
        return GetLeft() < r.GetRight() && GetTop() < r.GetBottom() && GetRight() > r.GetLeft() &&
               GetBottom() > r.GetTop();
    }
    void Offset(T dx, T dy) {
        X += dx;
        Y += dy;
    }
    void Offset(const PointT& p) { Offset(p.X, p.Y); }
    void Inflate(T dx, T dy) {
        X -= dx;
        Y -= dy;
        Width += 2 * dx;
        Height += 2 * dy;
    }
    BOOL Intersect(const Derived& r) { return Intersect(*static_cast<Derived*>(this), *this, r); }

    static BOOL Intersect(Derived& out, const RectOf& a, const RectOf& b) {
        T left = std::max(a.X, b.X);
        T top = std::max(a.Y, b.Y);
        T right = std::min(a.GetRight(), b.GetRight());
        T bottom = std::min(a.GetBottom(), b.GetBottom());
        out = Derived(left, top, right - left, bottom - top);
        if (out.IsEmptyArea()) {
            out = Derived();
            return FALSE;
        }
        return TRUE;
    }
    static BOOL Union(Derived& out, const RectOf& a, const RectOf& b) {
        T left = std::min(a.X, b.X);
        T top = std::min(a.Y, b.Y);
        T right = std::max(a.GetRight(), b.GetRight());
        T bottom = std::max(a.GetBottom(), b.GetBottom());
        out = Derived(left, top, right - left, bottom - top);
        return !out.IsEmptyArea();
    }

    T X;
    T Y;
    T Width;
    T Height;
};

class RectF : public RectOf<RectF, REAL, PointF, SizeF> {
public:
    using RectOf::RectOf;
};

class Rect : public RectOf<Rect, INT, Point, Size> {
public:
    using RectOf::RectOf;
};

static_assert(sizeof(PointF) == 8 && sizeof(Point) == 8 && sizeof(RectF) == 16 &&
              sizeof(Rect) == 16 && sizeof(SizeF) == 8 && sizeof(ColorMatrix) == 100 &&
              sizeof(Guid) == 16);

} // namespace Gdiplus
