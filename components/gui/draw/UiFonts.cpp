/*
 * Creates fonts from a table indexed by style code, trying the preferred family before its
 * fall-back. The functions that return a raw pointer hand over ownership.
 */
#include "components/gui/draw/UiFonts.h"

#include <array>

using namespace Gdiplus;

namespace {

struct UiFontStyle {
    const WCHAR* family;
    const WCHAR* fallback;
    INT style;
};

constexpr UiFontStyle kSegoe{u"Segoe UI", u"Arial", FontStyleRegular};
constexpr UiFontStyle kSegoeBold{u"Segoe UI", u"Arial", FontStyleBold};
constexpr UiFontStyle kSegoeItalic{u"Segoe UI", u"Arial", FontStyleItalic};
constexpr UiFontStyle kSegoeBlack{u"Segoe UI Black", u"Arial", FontStyleRegular};
constexpr UiFontStyle kArial{u"Arial", u"Arial", FontStyleRegular};
constexpr UiFontStyle kArialBold{u"Arial", u"Arial", FontStyleBold};
constexpr UiFontStyle kConsolas{u"Consolas", u"Times New Roman", FontStyleRegular};

// Indexed by style code.
constexpr std::array<UiFontStyle, 27> kUiFontStyles = {
    kSegoe,      kSegoeBold,  kSegoeBold,  kSegoe,      kSegoe,      kSegoeBlack, kSegoeItalic,
    kSegoe,      kSegoeBold,  kArial,      kArial,      kArial,      kArial,      kArial,
    kSegoe,      kSegoe,      kSegoeBlack, kSegoeBlack, kSegoe,      kSegoeBlack, kSegoe,
    kArial,      kSegoe,      kArial,      kConsolas,   kArialBold,  kSegoe,
};

}  // namespace

FontFamily* FontFamilyWithFallback(const WCHAR* name, const WCHAR* fallbackName)
{
    // The first object is deleted before the second is made, so one family is left for the caller.
    // The fall-back is not checked here; callers get it even if it is unavailable.
    auto* family = new FontFamily(name);
    if (family->IsAvailable())
        return family;
    delete family;
    return new FontFamily(fallbackName);
}

CString NarrowFamilyName(const Font& font)
{
    FontFamily family;
    font.GetFamily(&family);
    // The buffer starts as zeros, so if no name is written the loop ends at once and the result is
    // empty.
    WCHAR name[FamilyNameLength] = {};
    family.GetFamilyName(name);
    CString narrow;
    for (const WCHAR* c = name; *c; ++c)
        narrow += *c < 0x80 ? char(*c) : '?';
    return narrow;
}

Font* CreateUiFont(int styleCode, float size)
{
    // The cast makes a negative code a very large number, so a single comparison turns away both
    // -1 and 27.
    const UiFontStyle& style =
        unsigned(styleCode) < kUiFontStyles.size() ? kUiFontStyles[size_t(styleCode)] : kArial;
    FontFamily* family = FontFamilyWithFallback(style.family, style.fallback);
    auto* font = new Font(family, size, style.style, UnitPixel);
    // The font does not need the family object once it is constructed, so the family is released
    // here and the caller has only the font to delete.
    delete family;
    return font;
}
