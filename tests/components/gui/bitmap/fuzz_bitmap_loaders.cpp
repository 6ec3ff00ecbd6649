// Random bytes as the stored body of a pooled file image, a bitmap array of either kind or
// a bitmap sample and hold, through the image decoders: the first two bytes choose the
// file version, the third the component; what loaded is attached and saved again.
#include "components/gui/bitmap/CInstBitmapArray.h"
#include "components/gui/bitmap/CInstBitmapFile.h"
#include "components/gui/bitmap/CInstBitmapSH.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "tests/components/data/base/LoaderFuzz.h"

namespace {

class BitmapLoaderBench : public DataBench {
public:
    BitmapLoaderBench()
    {
        TestCatalogue& c = Bench().Catalogue();
        c.Define(105, {ctString, ctTrigger, ctTrigger, ctTrigger}, {ctBitmap, ctInt, ctInt});
        c.Define(269, {ctString, ctInt, ctTrigger, ctString, ctTrigger}, {ctBitmapArray, ctTrigger});
        c.Define(280, {ctBitmap, ctInt, ctTrigger, ctString, ctTrigger}, {ctBitmapArray, ctTrigger});
        c.Define(281, {ctBitmap, ctTrigger, ctString}, {ctBitmap, ctTrigger});
    }
};

const FuzzLoader kLoaders[] = {
    {&CreateInstOf<CInstBitmapFile>, 105},
    {&CreateInstOf<CInstBitmapArray>, 269},
    {&CreateInstOf<CInstBitmapArray2>, 280},
    {&CreateInstOf<CInstBitmapSH>, 281},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = Gdiplus::StartGdiplusForProcess() == Gdiplus::Ok;
    if (!started)
        return 0;
    return FuzzStoredBody<BitmapLoaderBench>(data, size, kLoaders);
}
