// An SVG text parsed and drawn at its own size, at most 256 pixels a side.
#include "components/system/files/SvgImage.h"
#include "components/system/files/SvgRenderer.h"
#include "platform/gdiplus/Gdiplus.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = Gdiplus::StartGdiplusForProcess() == Gdiplus::Ok;
    const std::optional<SvgImage> image =
        ParseSvg(std::string_view(reinterpret_cast<const char*>(data), size));
    if (started && image) {
        SvgPlacement at{std::min(image->width, 256.0f), std::min(image->height, 256.0f), 1, 1, 0, 0};
        RenderSvg(*image, at);
    }
    return 0;
}
