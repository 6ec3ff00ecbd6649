/*
 * Wraps a library font handle made from a family, size, style and unit. The constructors that take
 * a family or a name go through Create, unless the family is null; it checks the arguments before
 * the library sees them and records the reason for a refusal. Later queries use the handle and
 * Record, and start from a fallback value.
 */
#include "platform/gdiplus/Font.h"

#include "platform/gdiplus/FontFamily.h"
#include "platform/gdiplus/Graphics.h"

namespace Gdiplus {

Font::Font(const FontFamily* family, REAL emSize, INT style, Unit unit)
{
    if (family)
        Create(*family, emSize, style, unit);
    else
        Record(InvalidParameter);
}

Font::Font(const WCHAR* familyName, REAL emSize, INT style, Unit unit)
{
    // Needed only while Create runs, to reach the family's native handle.
    FontFamily family(familyName);
    Create(family, emSize, style, unit);
}

Font::Font(const CString& familyName, REAL emSize, INT style, Unit unit)
{
    FontFamily family(familyName);
    Create(family, emSize, style, unit);
}

Font::Font(Flat::GpFont* native, Status status) : m_native(native)
{
    Record(status);
}

Font::~Font()
{
    if (m_native)
        Flat::GdipDeleteFont(m_native);
}

void Font::Create(const FontFamily& family, REAL emSize, INT style, Unit unit)
{
    // Sizes come from stored states too. The text layer below takes a size as a whole
    // number of its own small units and complains of (or overflows on) any other.
    constexpr REAL kLargestSize = 1.0e6f;
    // Written as a negation so that NaN, which fails both comparisons, is refused along with zero,
    // negative and infinite sizes. The limit applies to the number as given, whatever the unit.
    if (!(emSize > 0 && emSize <= kLargestSize)) {
        Record(InvalidParameter);
        return;
    }
    // Comes after the size check, so a bad size with a missing family reports InvalidParameter.
    if (!family.IsAvailable()) {
        Record(FontFamilyNotFound);
        return;
    }
    Record(Flat::GdipCreateFont(family.Native(), emSize, style, unit, &m_native));
}

Font* Font::Clone() const
{
    Flat::GpFont* clone = nullptr;
    Status status = Record(Flat::GdipCloneFont(m_native, &clone));
    return new Font(clone, status);
}

Status Font::GetFamily(FontFamily* family) const
{
    if (!family)
        return Record(InvalidParameter);
    Flat::GpFontFamily* native = nullptr;
    Status status = Record(Flat::GdipGetFamily(m_native, &native));
    // Called on failure too, so that family receives the status, with a handle that may be null.
    family->Adopt(native, status);
    return status;
}

REAL Font::GetSize() const
{
    REAL size = 0;
    Record(Flat::GdipGetFontSize(m_native, &size));
    return size;
}

INT Font::GetStyle() const
{
    INT style = FontStyleRegular;
    Record(Flat::GdipGetFontStyle(m_native, &style));
    return style;
}

Unit Font::GetUnit() const
{
    Unit unit = UnitPoint;
    Record(Flat::GdipGetFontUnit(m_native, &unit));
    return unit;
}

REAL Font::GetHeight(const Graphics* graphics) const
{
    REAL height = 0;
    Record(Flat::GdipGetFontHeight(m_native, NativeOf(graphics), &height));
    return height;
}

REAL Font::GetHeight(REAL dpi) const
{
    REAL height = 0;
    Record(Flat::GdipGetFontHeightGivenDPI(m_native, dpi, &height));
    return height;
}

} // namespace Gdiplus
