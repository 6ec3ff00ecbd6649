// Random bytes as the stored body of an edit: the edit component of each value type (its
// box width, properties part and relink record, then its value), the front-panel edit
// (its text) and the multi-line edit under both ids (its size, text and line markers).
// The first two bytes choose the file version, the third the component; what loaded is
// attached and saved again.
#include "components/gui/controls/CInstAllEdit.h"
#include "components/gui/controls/CInstGuiEdit.h"
#include "components/gui/controls/CInstMultiLineEdit.h"
#include "tests/components/data/base/LoaderFuzz.h"

namespace {

class EditLoaderBench : public DataBench {
public:
    EditLoaderBench()
    {
        TestCatalogue& c = Bench().Catalogue();
        for (auto [id, type] : {std::pair{11, int(ctFloat)}, {29, ctInt}, {88, ctString}, {406, ctBoolean},
                                {117, ctString}, {25, ctString}, {236, ctString}})
            c.Define(id, {type}, {type});
        c.Define(193, {ctView, ctArea, ctFont, ctColour, ctColour, ctString, ctBoolean, ctTrigger, ctBoolean,
                       ctBoolean},
                 {ctView, ctString, ctBoolean});
    }
};

const FuzzLoader kLoaders[] = {
    {&CreateInstOf<CInstAllEdit>, 11},       {&CreateInstOf<CInstAllEdit>, 29},
    {&CreateInstOf<CInstAllEdit>, 88},       {&CreateInstOf<CInstAllEdit>, 406},
    {&CreateInstOf<CInstAllEdit>, 117},      {&CreateInstOf<CInstGuiEdit>, 193},
    {&CreateInstOf<CInstMultiLineEdit>, 25}, {&CreateInstOf<CInstMultiLineEdit>, 236},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzStoredBody<EditLoaderBench>(data, size, kLoaders);
}
