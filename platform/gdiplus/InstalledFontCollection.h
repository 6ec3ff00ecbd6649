#pragma once
// The font families installed on the system, as the font library lists them (through
// fontconfig), in its order.
#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/gdiplus/LastStatus.h"

#include <string>
#include <vector>

namespace Gdiplus {

class InstalledFontCollection : public LastStatus {
public:
    // Starts the drawing library when it has not been started yet.
    InstalledFontCollection();
    InstalledFontCollection(const InstalledFontCollection&) = delete;
    InstalledFontCollection& operator=(const InstalledFontCollection&) = delete;

    INT GetFamilyCount() const;
    // The names of the families (language neutral); empty when the list fails.
    std::vector<std::u16string> GetFamilyNames() const;

private:
    // The library's collection of installed fonts belongs to the library.
    Flat::GpFontCollection* m_native = nullptr;
};

} // namespace Gdiplus
