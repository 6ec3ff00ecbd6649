/*
 * Lists installed font families by asking the library for their count, then for that many family
 * objects, and reading each one's name. The constructor obtains the collection that both queries
 * depend on.
 */
#include "platform/gdiplus/InstalledFontCollection.h"

#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/gdiplus/GdiplusStartup.h"

namespace Gdiplus {

InstalledFontCollection::InstalledFontCollection()
{
    // The library must be running before the collection is requested; a failed start leaves
    // m_native null.
    Status status = StartGdiplusForProcess();
    if (status == Ok)
        status = Flat::GdipNewInstalledFontCollection(&m_native);
    Record(status);
}

INT InstalledFontCollection::GetFamilyCount() const
{
    INT count = 0;
    // Without a collection this returns 0 and records nothing new, so the constructor's failure
    // remains the stored status.
    if (!m_native || Record(Flat::GdipGetFontCollectionFamilyCount(m_native, &count)) != Ok)
        return 0;
    return count;
}

std::vector<std::u16string> InstalledFontCollection::GetFamilyNames() const
{
    std::vector<std::u16string> names;
    const INT count = GetFamilyCount();
    if (count <= 0)
        return names;
    // Each family the list hands out is ours to delete; the collection keeps its fonts.
    std::vector<Flat::GpFontFamily*> families(size_t(count), nullptr);
    INT found = 0;
    if (Record(Flat::GdipGetFontCollectionFamilyList(m_native, count, families.data(), &found)) == Ok) {
        // Bounded by both numbers, since the array holds only count slots.
        for (INT i = 0; i < found && i < count; ++i) {
            WCHAR name[FamilyNameLength] = {};
            if (families[size_t(i)] &&
                Flat::GdipGetFamilyName(families[size_t(i)], name, LanguageNeutral) == Ok)
                names.emplace_back(name);
        }
    }
    // Runs even if the list call failed; unfilled slots are still null and are skipped.
    for (Flat::GpFontFamily* family : families)
        if (family)
            Flat::GdipDeleteFontFamily(family);
    return names;
}

} // namespace Gdiplus
