// The toolbox's filter over 5,000 module items with a two-word search ("mono read"),
// against a plain case-insensitive substring scan of the same names for the same two
// words in the same run: the scan is the floor of any search that has to look at every
// name; the filter also scores, sorts and keeps its list.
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

} // namespace
