#pragma once
// A font: family, size and style. The size is in the given unit (UnitPixel: a height in
// pixels). A family that is not installed gives a font without a library object and the
// status FontFamilyNotFound; drawing with it draws nothing.
#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/gdiplus/LastStatus.h"
#include "platform/mfc/CString.h"

namespace Gdiplus {

class Font : public LastStatus {
public:
    Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);
    Font(const WCHAR* familyName, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);
    Font(const CString& familyName, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    Font* Clone() const; // the caller owns the copy

    BOOL IsAvailable() const { return m_native != nullptr; }
    Status GetFamily(FontFamily* family) const;
    REAL GetSize() const;
    INT GetStyle() const;
    Unit GetUnit() const;
    // The line spacing in the units of graphics, or in pixels at dpi.
    REAL GetHeight(const Graphics* graphics) const;
    REAL GetHeight(REAL dpi) const;

    Flat::GpFont* Native() const { return m_native; }

private:
    Font(Flat::GpFont* native, Status status);
    void Create(const FontFamily& family, REAL emSize, INT style, Unit unit);

    Flat::GpFont* m_native = nullptr;
};

} // namespace Gdiplus
