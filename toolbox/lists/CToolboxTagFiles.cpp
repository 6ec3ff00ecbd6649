// The toolbox's tag files: one per tag, listing the module entries and component types
// that carry it.
#include "base/Files.h"
#include "base/Folders.h"
#include "toolbox/items/CGOToolboxItem.h"
#include "toolbox/items/ToolboxCatalogue.h"
#include "toolbox/lists/CToolbox.h"
#include "toolbox/lists/ToolboxListFiles.h"
#include "toolbox/modules/CModule.h"

#include <algorithm>
#include <filesystem>

namespace {

// Only appends, duplicates included; SaveTagFiles sorts the tags and removes the repeats once
// everything is collected.
void AddUnique(std::vector<CString>& tags, const std::vector<CString>& more)
{
    tags.insert(tags.end(), more.begin(), more.end());
}

std::vector<std::string> ExistingTagFiles(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    // The error_code forms do not throw: a folder that does not exist yet yields an empty list,
    // and a failed step ends the walk with the files found so far.
    for (auto it = std::filesystem::directory_iterator(folder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        if (it->is_regular_file(error) && it->path().extension() == ".tag")
            files.push_back(it->path().string());
    return files;
}

} // namespace

CString CToolbox::GetTagFolder()
{
    return GetProductDataFolder() + "/Tags";
}

// Gathers the tags of the module items and catalogue types, rewrites one file per tag, then
// deletes the tag files left unclaimed. The files reflect just the items passed in, so a partial
// list would drop the other modules from them.
void CToolbox::SaveTagFiles(const std::vector<CGOToolboxItem*>& items) const
{
    std::vector<CString> tags;
    for (const CGOToolboxItem* item : items)
        if (item->IsModuleItem())
            AddUnique(tags, item->GetEntry()->GetTags());
    for (int typeId = kFirstToolboxTypeId; typeId <= kLastToolboxTypeId; ++typeId)
        if (m_catalogue->HasEntry(typeId))
            AddUnique(tags, m_catalogue->GetTags(typeId));
    // unique removes only neighbouring repeats, so the sort has to come first: b, a, b becomes a,
    // b, b and then a, b.
    std::sort(tags.begin(), tags.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    tags.erase(std::unique(tags.begin(), tags.end()), tags.end());

    const CString folder = GetTagFolder();
    // Every existing tag file starts out as stale, and each tag below strikes its own file off.
    std::vector<std::string> stale = ExistingTagFiles(NativePath(folder));
    for (const CString& tag : tags) {
        // A name that could leave the tag folder gets no file.
        if (!IsTagFileName(tag))
            continue;
        const CString path = folder + "/" + tag + ".tag";
        // Struck off before the write, so a failed write keeps the tag's previous file instead of
        // having it deleted below. The match is on the whole path text, so both sides start from
        // the same folder string.
        stale.erase(std::remove(stale.begin(), stale.end(), NativePath(path)), stale.end());
        std::vector<TagRecord> records;
        for (const CGOToolboxItem* item : items)
            if (item->IsModuleItem() && item->GetEntry()->HasTag(tag))
                records.push_back({true, item->GetEntry()->GetPath(), 0});
        for (int typeId = kFirstToolboxTypeId; typeId <= kLastToolboxTypeId; ++typeId)
            if (m_catalogue->HasTag(typeId, tag))
                records.push_back({false, CString(), int16_t(typeId)});
        // A tag whose file cannot be written is skipped; the others are still written.
        ReplaceFileBytes(path, WriteTagFile(records));
    }
    // Deleting is best effort: a file that cannot be removed stays, and the next save finds it
    // again.
    for (const std::string& file : stale) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
}
