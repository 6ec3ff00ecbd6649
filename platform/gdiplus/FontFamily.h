#pragma once
// A font family by name. The font library behind ours substitutes some installed family
// for any name, so a family counts as found only when the one obtained is the one
// asked for, or one of the free families that stand in for a common Windows family
// (Arial, Tahoma, Segoe UI, Courier New, Consolas, Times New Roman...). Any other name
// is reported missing (FontFamilyNotFound, no family) so that callers' fall-backs run.
#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/gdiplus/LastStatus.h"
#include "platform/mfc/CString.h"

#include <string_view>
#include <vector>

namespace Gdiplus {

class FontFamily : public LastStatus {
public:
    FontFamily(); // no family; Font::GetFamily fills one
    explicit FontFamily(const WCHAR* name);
    explicit FontFamily(const CString& name);
    ~FontFamily();
    FontFamily(const FontFamily&) = delete;
    FontFamily& operator=(const FontFamily&) = delete;

    FontFamily* Clone() const; // the caller owns the copy

    BOOL IsAvailable() const { return m_native != nullptr; }
    // The name of the installed family, which for a stand-in is the free family's.
    Status GetFamilyName(WCHAR name[FamilyNameLength], LANGID language = LanguageNeutral) const;
    BOOL IsStyleAvailable(INT style) const;
    // Design units of the family's em square and metrics.
    UINT16 GetEmHeight(INT style) const;
    UINT16 GetCellAscent(INT style) const;
    UINT16 GetCellDescent(INT style) const;
    UINT16 GetLineSpacing(INT style) const;

    // The installed families that may stand for name, in the order they are tried.
    static std::vector<std::u16string_view> StandInsFor(std::u16string_view name);

    Flat::GpFontFamily* Native() const { return m_native; }

private:
    friend class Font;
    void Open(std::u16string_view name);
    void Adopt(Flat::GpFontFamily* native, Status status);

    Flat::GpFontFamily* m_native = nullptr;
};

} // namespace Gdiplus
