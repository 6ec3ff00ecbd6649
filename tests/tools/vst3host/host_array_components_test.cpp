// Float array components in a product of the real deliverable, driven by the test host: a
// stored array store, a section that computes once the product has loaded and an element
// reader set a preset float, so the host reads the stored element as a parameter value;
// and the same element on its way through the converters between areas and numbers, or
// beside a front panel drawn by many kinds of component.
#include "HostTestSupport.h"

#include "tools/vst3host/HostProgram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <sstream>
#include <utility>

#include "ProductBundle.h"

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;
using ::testing::HasSubstr;

// The body of a Float array store holding 0.75 and 0.5.
void FillStore(CInst* store)
{
    CMemFile file(64);
    {
        CArchive ar(&file, CArchive::store);
        ar << INT(2) << 0.75f << 0.5f;
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    store->LoadBin(ar, 157);
}

// What lies between the element reader and the preset float: the component and output
// the preset float reads.
using Between = std::function<std::pair<CInst*, int>(StereoProduct&, CInst* reader)>;

std::pair<CInst*, int> Straight(StereoProduct&, CInst* reader) { return {reader, 0}; }

// The element becomes the width of an area, passes a union with nothing and is split
// from the area again.
std::pair<CInst*, int> ThroughAnArea(StereoProduct& product, CInst* reader)
{
    CInstCustom* root = product.root;
    CInst* toArea = product.Make(root, 54, 25, 30);
    CInst* unite = product.Make(root, 133, 30, 30);
    CInst* split = product.Make(root, 130, 35, 30);
    root->AddLink(reader, 0, toArea, 2);
    root->AddLink(toArea, 0, unite, 0);
    root->AddLink(unite, 0, split, 0);
    return {split, 2};
}

// The element straight, beside a front panel with a chain of every view, graph, gradient
// and geometry component, the colour converters and colour matrices: the schematic holds
// their records and loads past them.
std::pair<CInst*, int> BesidePanelComponents(StereoProduct& product, CInst* reader)
{
    CInstCustom* root = product.root;
    CInst* view = product.Make(root, 1191, 2, 40);
    const int viewChain[] = {428, 107, 162, 116, 1109, 84, 230, 618, 241, 446, 447};
    for (size_t i = 0; i < std::size(viewChain); ++i) {
        CInst* next = product.Make(root, viewChain[i], int(4 + 3 * i), 40);
        root->AddLink(view, 0, next, 0);
        view = next;
    }
    root->AddLink(view, 0, product.Make(root, 421, 40, 40), 0);
    const int others[] = {130, 54, 133, 422, 423, 242, 223, 64, 1002, 1003, 373, 374};
    for (size_t i = 0; i < std::size(others); ++i)
        product.Make(root, others[i], int(4 + 3 * i), 45);
    return {reader, 0};
}

// store -> section (start 0, length 1) -> reader (array and get) -> between -> preset
// float "Level".
std::string WriteArrayBundle(const TempFolder& folder, const Between& between, uint32_t classId)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    for (int c = 0; c < 2; ++c)
        root->AddLink(product.in[c], 0, product.out[c], 0);
    CInst* store = product.Make(root, 350, 10, 30);
    CInst* section = product.Make(root, 168, 15, 30);
    CInst* reader = product.Make(root, 348, 20, 30);
    root->AddLink(store, 0, section, 0);
    root->AddLink(section, 0, reader, 0);
    root->AddLink(section, 0, reader, 2);
    const auto [source, output] = between(product, reader);
    CInst* manager = product.Make(root, 190, 10, 10);
    auto* name = static_cast<CInstPresetString*>(product.Make(root, 536, 20, 20));
    name->AdoptValues({"Level", {"Level"}});
    CInst* level = product.Make(root, 189, 40, 20);
    root->AddLink(name, 0, level, 2);
    root->AddLink(manager, 0, level, 0);
    root->AddLink(source, output, level, 1);
    // Filled last, so that nothing reaches the preset float before the product loads.
    FillStore(store);
    return WriteNamedBundle(folder, "Arrays", classId, *root);
}

TEST(HostArrayComponents, AStoredArrayReachesAParameterOnceLoaded)
{
    const struct {
        const char* what;
        Between between;
        uint32_t classId;
    } cases[] = {
        {"straight", Straight, 0x3456789b},
        {"through an area and back", ThroughAnArea, 0x3456789c},
        {"beside every front-panel component", BesidePanelComponents, 0x3456789d},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string bundle = WriteArrayBundle(folder, c.between, c.classId);
        std::ostringstream out;
        RunHost(ParseHostOptions({bundle, folder / "out.wav", "--seconds", "0.01", "--set", "0=0"}), out);
        EXPECT_THAT(out.str(), HasSubstr("parameter 32768: \"Level\", units \"\", steps 0, default 0.75,"));
        EXPECT_THAT(out.str(), HasSubstr("value of parameter 32768: 0.75\n"));
    }
}

#endif

} // namespace
