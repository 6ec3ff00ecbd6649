#pragma once
// A 3 x 2 affine matrix (m11 m12 / m21 m22 / dx dy): a point p becomes
// (p.x m11 + p.y m21 + dx, p.x m12 + p.y m22 + dy). Operations prepend by default,
// so the new operation is applied to points before the ones already in the matrix.
#include "platform/gdiplus/GdiplusEnums.h"
#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/gdiplus/LastStatus.h"

namespace Gdiplus {

class Matrix : public LastStatus {
public:
    Matrix(); // identity
    Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
    ~Matrix();
    Matrix(const Matrix&) = delete;
    Matrix& operator=(const Matrix&) = delete;

    Matrix* Clone() const; // the caller owns the copy

    // m11, m12, m21, m22, dx, dy
    Status GetElements(REAL* elements) const;
    Status SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
    REAL OffsetX() const;
    REAL OffsetY() const;
    Status Reset();

    Status Multiply(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status Translate(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status Scale(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    Status Rotate(REAL angle, MatrixOrder order = MatrixOrderPrepend); // degrees
    Status Shear(REAL shearX, REAL shearY, MatrixOrder order = MatrixOrderPrepend);
    Status Invert();

    Status TransformPoints(PointF* points, INT count = 1) const;
    // Without the offset: for directions and sizes.
    Status TransformVectors(PointF* points, INT count = 1) const;

    BOOL IsInvertible() const;
    BOOL IsIdentity() const;
    BOOL Equals(const Matrix* matrix) const;

    Flat::GpMatrix* Native() const { return m_native; }

private:
    Matrix(Flat::GpMatrix* native, Status status);

    Flat::GpMatrix* m_native = nullptr;
};

} // namespace Gdiplus
