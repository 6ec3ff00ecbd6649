/*
 * Wraps a native affine matrix that the object owns from construction to destruction. Operations
 * change that matrix in place and record the library's result, which is also returned where the
 * method yields a Status. Methods that return a value instead fall back to 0 or FALSE on failure,
 * so GetLastStatus is needed to tell that from a real answer.
 */
#include "platform/gdiplus/Matrix.h"

namespace Gdiplus {

Matrix::Matrix()
{
    Record(Flat::GdipCreateMatrix(&m_native));
}

Matrix::Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy)
{
    Record(Flat::GdipCreateMatrix2(m11, m12, m21, m22, dx, dy, &m_native));
}

// Takes over native, which the destructor deletes.
Matrix::Matrix(Flat::GpMatrix* native, Status status) : m_native(native)
{
    Record(status);
}

Matrix::~Matrix()
{
    if (m_native)
        Flat::GdipDeleteMatrix(m_native);
}

Matrix* Matrix::Clone() const
{
    Flat::GpMatrix* clone = nullptr;
    Status status = Record(Flat::GdipCloneMatrix(m_native, &clone));
    // Never null: a failed clone yields a wrapper without a native matrix, with the status
    // recorded in it.
    return new Matrix(clone, status);
}

Status Matrix::GetElements(REAL* elements) const
{
    return Record(Flat::GdipGetMatrixElements(m_native, elements));
}

Status Matrix::SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy)
{
    return Record(Flat::GdipSetMatrixElements(m_native, m11, m12, m21, m22, dx, dy));
}

REAL Matrix::OffsetX() const
{
    // Zeroed so that a failed read gives an offset of 0 rather than an indeterminate value.
    REAL elements[6] = {};
    GetElements(elements);
    return elements[4];
}

REAL Matrix::OffsetY() const
{
    REAL elements[6] = {};
    GetElements(elements);
    return elements[5];
}

Status Matrix::Reset()
{
    return SetElements(1, 0, 0, 1, 0, 0);
}

Status Matrix::Multiply(const Matrix* matrix, MatrixOrder order)
{
    return Record(Flat::GdipMultiplyMatrix(m_native, NativeOf(matrix), order));
}

Status Matrix::Translate(REAL dx, REAL dy, MatrixOrder order)
{
    // Order matters: on a matrix that scales by 2, prepending a move of (10, 0) takes (1, 0) to
    // (22, 0), while appending it gives (12, 0).
    return Record(Flat::GdipTranslateMatrix(m_native, dx, dy, order));
}

Status Matrix::Scale(REAL sx, REAL sy, MatrixOrder order)
{
    return Record(Flat::GdipScaleMatrix(m_native, sx, sy, order));
}

Status Matrix::Rotate(REAL angle, MatrixOrder order)
{
    return Record(Flat::GdipRotateMatrix(m_native, angle, order));
}

Status Matrix::Shear(REAL shearX, REAL shearY, MatrixOrder order)
{
    return Record(Flat::GdipShearMatrix(m_native, shearX, shearY, order));
}

Status Matrix::Invert()
{
    // A matrix that flattens the plane, such as a scale of (0, 1), has no inverse; IsInvertible
    // tells beforehand.
    return Record(Flat::GdipInvertMatrix(m_native));
}

Status Matrix::TransformPoints(PointF* points, INT count) const
{
    // The results overwrite the caller's points.
    return Record(Flat::GdipTransformMatrixPoints(m_native, points, count));
}

Status Matrix::TransformVectors(PointF* points, INT count) const
{
    // Under a pure move of (10, 0), the vector (1, 0) stays (1, 0), where TransformPoints would
    // give (11, 0).
    return Record(Flat::GdipVectorTransformMatrixPoints(m_native, points, count));
}

BOOL Matrix::IsInvertible() const
{
    BOOL result = FALSE;
    Record(Flat::GdipIsMatrixInvertible(m_native, &result));
    return result;
}

BOOL Matrix::IsIdentity() const
{
    BOOL result = FALSE;
    Record(Flat::GdipIsMatrixIdentity(m_native, &result));
    return result;
}

BOOL Matrix::Equals(const Matrix* matrix) const
{
    BOOL result = FALSE;
    Record(Flat::GdipIsMatrixEqual(m_native, NativeOf(matrix), &result));
    return result;
}

} // namespace Gdiplus
