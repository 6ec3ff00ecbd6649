/*
 * Turns a requested family name into a library handle and answers questions about that family.
 * Both naming constructors go through Open, which tries the name itself, then the table rows that
 * match it, and hands the outcome to Adopt. Outside the destructor, Adopt alone replaces m_native,
 * so ownership changes in one place. The queries pass the handle on and put the library's status
 * through Record.
 */
#include "platform/gdiplus/FontFamily.h"

#include "platform/mfc/Cp1252.h"

#include <algorithm>
#include <string>

namespace Gdiplus {

namespace {

// Windows families onto the free families installed with the plug-in's dependencies;
// a name may have several rows, tried in order.
struct FontStandIn {
    std::u16string_view family;
    std::u16string_view installed;
};

constexpr FontStandIn kStandIns[] = {
    {u"Arial", u"Liberation Sans"},
    {u"Arial Black", u"DejaVu Sans"},
    {u"Tahoma", u"DejaVu Sans"},
    {u"Segoe UI", u"DejaVu Sans"},
    {u"Segoe UI Black", u"DejaVu Sans"},
    {u"Courier New", u"Liberation Mono"},
    {u"Consolas", u"DejaVu Sans Mono"},
    {u"Times New Roman", u"Liberation Serif"},
};

// Folds ASCII letters only: 'T' becomes 't', while an accented capital stays as it is, so names
// that differ in the case of such a letter do not match.
char16_t FoldCase(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

bool SameName(std::u16string_view a, std::u16string_view b)
{
    // The four-iterator form also compares lengths, so "Arial" does not match "Arial Black".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char16_t x, char16_t y) { return FoldCase(x) == FoldCase(y); });
}

std::u16string_view TerminatedView(const WCHAR* text)
{
    // Building a view from a null pointer is undefined, so null becomes an empty name here.
    return text ? std::u16string_view(text) : std::u16string_view();
}

// The family the library gives for name, when it is that family and not a substitute.
Flat::GpFontFamily* OpenExactly(std::u16string_view name)
{
    // A view need not end in a terminator, and the library reads up to one, hence the copy.
    std::u16string terminated(name);
    Flat::GpFontFamily* family = nullptr;
    if (Flat::GdipCreateFontFamilyFromName(terminated.c_str(), nullptr, &family) != Ok || !family)
        return nullptr;
    WCHAR obtained[FamilyNameLength] = {};
    if (Flat::GdipGetFamilyName(family, obtained, LanguageNeutral) == Ok &&
        SameName(TerminatedView(obtained), name))
        return family;
    // A substitute was obtained: its handle belongs to nobody else, so it is released before
    // reporting failure.
    Flat::GdipDeleteFontFamily(family);
    return nullptr;
}

} // namespace

// The views point into string literals, so they outlive the vector. A name without a row gives an
// empty vector.
std::vector<std::u16string_view> FontFamily::StandInsFor(std::u16string_view name)
{
    std::vector<std::u16string_view> installed;
    for (const FontStandIn& row : kStandIns)
        if (SameName(row.family, name))
            installed.push_back(row.installed);
    return installed;
}

FontFamily::FontFamily() = default;

FontFamily::FontFamily(const WCHAR* name)
{
    Open(TerminatedView(name));
}

FontFamily::FontFamily(const CString& name)
{
    Open(CStringToUtf16(name));
}

FontFamily::~FontFamily()
{
    if (m_native)
        Flat::GdipDeleteFontFamily(m_native);
}

void FontFamily::Open(std::u16string_view name)
{
    // An empty name skips the library and matches no row, so it ends as FontFamilyNotFound.
    Flat::GpFontFamily* family = name.empty() ? nullptr : OpenExactly(name);
    for (std::u16string_view installed : StandInsFor(name)) {
        if (family)
            break;
        family = OpenExactly(installed);
    }
    Adopt(family, family ? Ok : FontFamilyNotFound);
}

void FontFamily::Adopt(Flat::GpFontFamily* native, Status status)
{
    if (m_native)
        Flat::GdipDeleteFontFamily(m_native);
    m_native = native;
    Record(status);
}

FontFamily* FontFamily::Clone() const
{
    // A clone object is returned even when the library call fails; it then carries the failing
    // status.
    auto* clone = new FontFamily;
    Flat::GpFontFamily* native = nullptr;
    Status status = Record(Flat::GdipCloneFontFamily(m_native, &native));
    clone->Adopt(native, status);
    return clone;
}

Status FontFamily::GetFamilyName(WCHAR name[FamilyNameLength], LANGID language) const
{
    return Record(Flat::GdipGetFamilyName(m_native, name, language));
}

BOOL FontFamily::IsStyleAvailable(INT style) const
{
    BOOL available = FALSE;
    Record(Flat::GdipIsStyleAvailable(m_native, style, &available));
    return available;
}

UINT16 FontFamily::GetEmHeight(INT style) const
{
    // Preset so that a failed call that writes nothing yields 0.
    UINT16 value = 0;
    Record(Flat::GdipGetEmHeight(m_native, style, &value));
    return value;
}

UINT16 FontFamily::GetCellAscent(INT style) const
{
    UINT16 value = 0;
    Record(Flat::GdipGetCellAscent(m_native, style, &value));
    return value;
}

UINT16 FontFamily::GetCellDescent(INT style) const
{
    UINT16 value = 0;
    Record(Flat::GdipGetCellDescent(m_native, style, &value));
    return value;
}

UINT16 FontFamily::GetLineSpacing(INT style) const
{
    UINT16 value = 0;
    Record(Flat::GdipGetLineSpacing(m_native, style, &value));
    return value;
}

} // namespace Gdiplus
