// Random bytes as the stored body of an SVG component: the first two bytes choose the
// file version. A body either loads or fails with an exception; what loaded draws and
// saves again.
#include "components/system/files/CInstSvg.h"
#include "platform/gdiplus/Gdiplus.h"
#include "tests/components/system/waves/WaveBench.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = Gdiplus::StartGdiplusForProcess() == Gdiplus::Ok;
    if (size < 2 || !started)
        return 0;
    const int16_t version = int16_t(data[0] | (data[1] << 8));
    const std::vector<BYTE> body(data + 2, data + size);
    ScopedEngineSettings settings;
    WaveBench bench;
    bench.Bench().Catalogue().Define(1185, {ctString, ctFloat, ctFloat, ctString, ctString, ctTrigger},
                                     {ctBitmap, ctTrigger, ctTrigger});
    CInstSvg* svg = bench.Make<CInstSvg>(1185);
    try {
        WaveBench::LoadBody(svg, body, version);
        svg->R2L_GetBitmap(0, 0);
        WaveBench::SaveBody(svg);
    } catch (const std::exception&) {
        // Archive exceptions derive from it too: every failure is an expected outcome.
    }
    return 0;
}
