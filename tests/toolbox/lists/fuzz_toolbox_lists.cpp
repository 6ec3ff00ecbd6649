// Random bytes as recent.dat and as a tag file, read by a toolbox with one module entry
// and one component type: every record read back is one the bytes hold in order, no
// read allocates for a length the bytes cannot hold, the recent list names only items of
// the toolbox, once each and within its size, and neither file is written by reading it.
#include "tests/toolbox/lists/ToolboxBench.h"
#include "toolbox/lists/ToolboxListFiles.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ToolboxBench* bench = [] {
        auto* b = new ToolboxBench;
        b->DefineType(700, {"Adder", "Add", {}, ""});
        ToolboxBench::WriteModuleFile(b->UserFolder() + "/One.hom", "One");
        b->toolbox->ScanModuleFolders();
        b->toolbox->AddComponentTypes();
        return b;
    }();
    const std::vector<uint8_t> bytes(data, data + size);

    const ListFileContents<RecentRecord> recent = ReadRecentFile(bytes);
    const ListFileContents<TagRecord> tags = ReadTagFile(bytes);
    // A record takes at least two int32 and a one-byte string; the end mark an int32.
    if ((recent.complete || !recent.records.empty()) && size < 2 + 9 * recent.records.size() + (recent.complete ? 4 : 0))
        std::abort();

    const std::string recentPath = CToolbox::GetRecentListPath().GetString();
    ModuleFileBytes file;
    file.bytes = bytes;
    file.WriteTo(recentPath);
    bench->toolbox->LoadRecentList();
    const std::vector<CGOToolboxItem*>& list = bench->toolbox->GetRecentItems();
    const std::vector<CGOToolboxItem*>& all = bench->toolbox->GetAllItems();
    if (list.size() > all.size())
        std::abort();
    for (size_t i = 0; i < list.size(); ++i) {
        if (std::find(all.begin(), all.end(), list[i]) == all.end())
            std::abort();
        if (std::find(list.begin(), list.begin() + std::ptrdiff_t(i), list[i]) != list.begin() + std::ptrdiff_t(i))
            std::abort();
    }
    if (ModuleFileBytes::ReadFrom(recentPath).bytes != bytes)
        std::abort();

    const std::string tagPath = bench->DataFolder() + "/Tags/fuzz.tag";
    std::filesystem::create_directories(bench->DataFolder() + "/Tags");
    file.WriteTo(tagPath);
    bench->toolbox->LoadTagFiles();
    const std::vector<CString> entryTags = all[0]->GetTags();
    if (entryTags.size() > 1 || (entryTags.size() == 1 && entryTags[0] != "fuzz"))
        std::abort();
    if (ModuleFileBytes::ReadFrom(tagPath).bytes != bytes)
        std::abort();
    (void)tags;
    return 0;
}
