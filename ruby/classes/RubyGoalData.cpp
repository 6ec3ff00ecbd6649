/*
 * Builds a nested Ruby Hash of a folder tree and fills its lowest folders with the goals of their
 * module files. RubyGoalDataOf first makes a Hash for every listed subfolder, then calls
 * FillModuleFiles on those that turned out to have none below them. The goal texts come from a
 * reader function held in one process-wide atomic pointer, which has to be set beforehand for
 * goals to appear.
 */
#include "ruby/classes/RubyGoalData.h"

#include "base/Files.h"
#include "platform/win/Crt.h"
#include "ruby/host/RubyProtect.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr const char* kModuleFileExtension = ".cvm";

// Null until SetFileGoalsReader is called; atomic, so storing and loading the pointer can't race.
std::atomic<FileGoalsReader>& InstalledReader()
{
    static std::atomic<FileGoalsReader> reader{nullptr};
    return reader;
}

VALUE TextOf(const std::string& text)
{
    return RubyStringFromBytes(text.data(), long(text.size()));
}

std::string LastComponent(std::string path)
{
    // Trailing slashes go first, so "/a/goals/" gives "goals" and not an empty name. The size
    // check leaves "/" itself alone.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsModuleFile(const std::filesystem::path& file)
{
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == kModuleFileExtension;
}

// "name,1,seconds" gives seconds; any other kind -1; an entry without a comma nothing.
void AddGoal(VALUE goals, const std::string& entry)
{
    const size_t comma = entry.find(',');
    if (comma == std::string::npos)
        return;
    const size_t second = entry.find(',', comma + 1);
    // "Warmup,1,90" gives 90. "Warmup,1" has no second comma and gives -1, as "Warmup,2,90" does.
    // A name that occurs twice keeps its last value.
    const bool timed = comma + 1 < entry.size() && entry[comma + 1] == '1' && second != std::string::npos;
    const int32_t seconds = timed ? crt::atol(entry.c_str() + second + 1) : -1;
    rb_hash_aset(goals, TextOf(entry.substr(0, comma)), INT2NUM(seconds));
}

void FillModuleFiles(VALUE files, const std::string& folder)
{
    const FileGoalsReader reader = InstalledReader().load();
    // A folder that can't be opened yields no items, so its Hash stays empty.
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        if (!item.is_regular_file(error) || !IsModuleFile(item.path()))
            continue;
        const VALUE goals = rb_hash_new();
        // Stored before it is filled, so the file is listed even without goals and the collector
        // can reach the new Hash.
        rb_hash_aset(files, TextOf(item.path().filename().string()), goals);
        if (!reader)
            continue;
        for (const CString& entry : reader(CString(item.path().string().c_str())))
            AddGoal(goals, std::string(entry.GetString(), size_t(entry.GetLength())));
    }
}

} // namespace

void SetFileGoalsReader(FileGoalsReader reader)
{
    InstalledReader().store(reader);
}

VALUE RubyGoalDataOf(const CString& folder)
{
    const std::string root = NativePath(folder);
    std::vector<CString> paths;
    std::vector<int> depths;
    int depth = 0;
    CollectSubfolders(folder, paths, depths, depth);

    const VALUE rootHash = rb_hash_new();
    VALUE result = rb_hash_new();
    rb_hash_aset(result, TextOf(LastComponent(root)), rootHash);
    // The folder hashes, all reachable from the result; the open folders by level.
    std::vector<VALUE> hashes{rootHash};
    std::vector<bool> hasSubfolders{false};
    std::vector<size_t> open{0};
    for (size_t i = 0; i < paths.size(); ++i) {
        // Relies on parents being listed before their children, with depth 1 right under the root.
        // Depths 1, 2, 1 give the parents root, first folder, root. Raising a lower depth to 1
        // keeps the root in `open`.
        const size_t level = size_t(std::max(depths[i], 1));
        open.resize(std::min(open.size(), level));
        const size_t parent = open.back();
        const VALUE hash = rb_hash_new();
        rb_hash_aset(hashes[parent], TextOf(LastComponent(std::string(paths[i].GetString()))), hash);
        hasSubfolders[parent] = true;
        hashes.push_back(hash);
        hasSubfolders.push_back(false);
        open.push_back(hashes.size() - 1);
    }
    // Entry i belongs to paths[i - 1], since entry 0 is the root. Module files lying beside
    // subfolders are not listed.
    for (size_t i = 0; i < hashes.size(); ++i)
        if (!hasSubfolders[i])
            FillModuleFiles(hashes[i], i == 0 ? root : std::string(paths[i - 1].GetString()));
    // The collector does not scan the vector's heap storage; the Hashes live through `result`,
    // which must stay on the stack until here.
    RB_GC_GUARD(result);
    return result;
}
