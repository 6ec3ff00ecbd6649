// The toolbox's filter over 5,000 module items with a two-word search ("mono read"),
// against a plain case-insensitive substring scan of the same names for the same two
// words in the same run: the scan is the floor of any search that has to look at every
// name; the filter also scores, sorts and keeps its list.
//
// A page of the item list's module rows repainted with the previews cached, against the
// same page with every preview drawn anew (the module drawn into a new bitmap), as a paint
// without the cache would: the ratio is what the cache saves per repaint (a scroll step).
#include "components/gui/draw/COffscreenBitmap.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "tests/support/ModuleBench.h"
#include "toolbox/items/CGOToolboxItem.h"
#include "toolbox/items/ToolboxCatalogue.h"
#include "toolbox/lists/CToolbox.h"
#include "toolbox/modules/CModule.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kItems = 5000;
const char* const kSearch = "mono read";

// Names of two or three words, some holding the search words somewhere.
std::vector<CString> ItemNames()
{
    static const char* const words[] = {"Mono", "Poly", "Readout", "Stereo", "Filter", "Delay",
                                        "monophonic", "Reader", "Gain", "Meter", "Bank", "Xmono"};
    constexpr int count = int(sizeof words / sizeof words[0]);
    std::vector<CString> names;
    for (int i = 0; i < kItems; ++i) {
        std::string name = std::string(words[i % count]) + " " + words[(i / count) % count];
        if (i % 3 == 0)
            name += std::string(" ") + words[(i / 7) % count];
        names.push_back(CString(name.c_str()));
    }
    return names;
}

class FilterBench {
public:
    FilterBench() : toolbox(&GetProcessToolboxCatalogue(), CString("/nonexistent"))
    {
        for (const CString& name : ItemNames()) {
            auto entry = std::make_unique<CModule>();
            entry->SetName(name);
            toolbox.AppendItem(std::make_unique<CGOToolboxItem>(GetProcessToolboxCatalogue(), std::move(entry)));
        }
        toolbox.GetFilter().m_searchText = kSearch;
    }
    CToolbox toolbox;
};

void ApplyFilterTwoWords(benchmark::State& state)
{
    FilterBench bench;
    for (auto _ : state) {
        bench.toolbox.ApplyFilter();
        benchmark::DoNotOptimize(bench.toolbox.GetShownItems().data());
    }
    state.counters["shown"] = double(bench.toolbox.GetShownItems().size());
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(ApplyFilterTwoWords)->Unit(benchmark::kMicrosecond);

bool ContainsIgnoringCase(const std::string& text, const std::string& word)
{
    return std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           }) != text.end();
}

void PlainSubstringScan(benchmark::State& state)
{
    std::vector<std::string> names;
    for (const CString& name : ItemNames())
        names.emplace_back(name.GetString());
    const std::string first = "mono", second = "read";
    size_t matches = 0;
    for (auto _ : state) {
        matches = 0;
        for (const std::string& name : names)
            matches += (ContainsIgnoringCase(name, first) && ContainsIgnoringCase(name, second)) ? 1 : 0;
        benchmark::DoNotOptimize(matches);
    }
    state.counters["shown"] = double(matches);
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(PlainSubstringScan)->Unit(benchmark::kMicrosecond);

// Rows of modules of a dozen boundary components each, laid out as the item list does at
// the default scale in a 300-pixel pane, on a page of 300 x 600 pixels.
class PageBench : public ModuleBench {
public:
    static constexpr int kRows = 8;
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 600;

    PageBench() : toolbox(&GetProcessToolboxCatalogue(), CString("/nonexistent"))
    {
        Gdiplus::StartGdiplusForProcess();
        page.SetSize(kWidth, kHeight);
        page.Create(kWidth, kHeight);
        for (int row = 0; row < kRows; ++row) {
            auto* module = Create<CInstCustom>(1);
            for (int i = 0; i < 6; ++i) {
                In(module, 138, 0, int16_t(i * 3));
                Out(module, 139, 20, int16_t(i * 3));
            }
            CString name;
            name.Format("Module %d", row);
            items.push_back(toolbox.AppendItem(std::make_unique<CGOToolboxItem>(
                GetProcessToolboxCatalogue(), std::make_unique<CModule>(name, module))));
        }
        float y = 0;
        for (CGOToolboxItem* item : items) {
            item->LayoutRow(page.GetGraphics(), Gdiplus::PointF(0, y), kWidth, 4.75f);
            y += item->GetRect().Height;
        }
    }

    void Repaint(bool dropPreviews)
    {
        for (CGOToolboxItem* item : items) {
            if (dropPreviews)
                item->GetEntry()->ReleasePreview();
            item->Draw(page.GetGraphics(), 1, Gdiplus::PointF(0, 0));
        }
        page.GetGraphics()->Flush(Gdiplus::FlushIntentionSync);
    }

    CToolbox toolbox;
    std::vector<CGOToolboxItem*> items;
    COffscreenBitmap page;
};

void PageRepaintCachedPreviews(benchmark::State& state)
{
    PageBench bench;
    bench.Repaint(false);
    for (auto _ : state)
        bench.Repaint(false);
    state.SetItemsProcessed(state.iterations() * PageBench::kRows);
}
BENCHMARK(PageRepaintCachedPreviews)->Unit(benchmark::kMicrosecond);

void PageRepaintRedrawnPreviews(benchmark::State& state)
{
    PageBench bench;
    for (auto _ : state)
        bench.Repaint(true);
    state.SetItemsProcessed(state.iterations() * PageBench::kRows);
}
BENCHMARK(PageRepaintRedrawnPreviews)->Unit(benchmark::kMicrosecond);

} // namespace
