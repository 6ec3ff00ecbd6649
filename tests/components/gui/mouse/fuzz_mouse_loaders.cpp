// Random bytes as the stored body of a button trigger (its properties part and relink
// record) or of an accumulating drag: the first two bytes choose the file version, the
// third the component; what loaded is attached and saved again.
#include "components/gui/controls/CInstButtonTrigger.h"
#include "components/gui/mouse/CInstMouseDragAcu.h"
#include "tests/components/data/base/LoaderFuzz.h"

namespace {

class MouseLoaderBench : public DataBench {
public:
    MouseLoaderBench()
    {
        TestCatalogue& c = Bench().Catalogue();
        c.Define(17, {}, {ctTrigger});
        for (int id : {108, 110})
            c.Define(id, {ctMouse, ctFloat, ctFloat, ctFloat, ctFloat, ctInt},
                     {ctFloat, ctTrigger, ctTrigger, ctTrigger, ctBoolean});
        c.Define(111, {ctMouse}, {ctFloat, ctFloat});
    }
};

const FuzzLoader kLoaders[] = {
    {&CreateInstOf<CInstButtonTrigger>, 17},
    {&CreateInstOf<CInstMouseDragAcuY>, 108},
    {&CreateInstOf<CInstMouseDragAcuX>, 110},
    {&CreateInstOf<CInstMouseDragAcuXY>, 111},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzStoredBody<MouseLoaderBench>(data, size, kLoaders);
}
