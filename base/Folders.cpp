#include "base/Folders.h"

#include "base/RunMode.h"
#include "platform/win/Crt.h"
#include "base/CRegistryKey.h"
#include "base/Files.h"
#include "base/ModulePath.h"
#include "base/StringUtils.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace {

CString HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return pw->pw_dir;
    return CString();
}

// An XDG base folder: the variable when it holds an absolute path, else the fallback
// below the home folder.
CString XdgFolder(const char* variable, const char* fallback)
{
    if (const char* value = std::getenv(variable); value && value[0] == '/')
        return value;
    const CString home = HomeFolder();
    return home.IsEmpty() ? CString() : home + "/" + fallback;
}

// The documents entry of user-dirs.dirs ("$HOME/..." or an absolute path); the home
// folder itself when there is none, as the XDG user folders have it.
CString XdgDocumentsFolder()
{
    const CString home = HomeFolder();
    const CString config = XdgFolder("XDG_CONFIG_HOME", ".config");
    std::ifstream dirs(std::string((config + "/user-dirs.dirs").GetString()));
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(dirs, line)) {
        if (line.compare(0, key.size(), key) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.compare(0, 5, "$HOME") == 0 && !home.IsEmpty())
            return home + value.substr(5).c_str();
        if (!value.empty() && value.front() == '/')
            return value.c_str();
    }
    return home;
}

CString ExecutableFolder()
{
    char path[PATH_MAX + 1] = {};
    const ssize_t n = readlink("/proc/self/exe", path, PATH_MAX);
    if (n <= 0)
        return CString();
    return GetPathFolder(CString(path, int(n)));
}

CString InFolder(const CString& folder, const char* name)
{
    return folder + "/" + name;
}

// "(12) Name" gives order 12 and the name "Name"; other names keep order 9999.
void ApplyOrderPrefix(ModuleGroupFolder& group)
{
    const CString& name = group.displayName;
    if (name.GetLength() <= 3 || name[0] != '(')
        return;
    const int close = name.Find(')', 2);
    if (close < 0)
        return;
    group.order = crt::atol(name.Mid(1, close - 1));
    CString rest = name.Mid(close + 1);
    rest.TrimLeft();
    group.displayName = rest;
}

bool GroupLess(const ModuleGroupFolder& a, const ModuleGroupFolder& b)
{
    if (a.order != b.order)
        return a.order < b.order;
    return a.displayName.Compare(b.displayName) < 0;
}

// The subfolders of folder as groups (without their own subfolders), sorted.
std::vector<ModuleGroupFolder> ListGroupFolders(const CString& folder, const char* skip)
{
    std::vector<ModuleGroupFolder> groups;
    std::vector<CString> names;
    if (DIR* dir = opendir(folder.GetString())) {
        while (const dirent* entry = readdir(dir)) {
            const CString name = entry->d_name;
            if (name == "." || name == ".." || (skip && name == skip))
                continue;
            if (FolderExists(InFolder(folder, name)))
                names.push_back(name);
        }
        closedir(dir);
    }
    for (const CString& name : names) {
        ModuleGroupFolder group;
        group.path = InFolder(folder, name);
        group.displayName = name;
        ApplyOrderPrefix(group);
        groups.push_back(std::move(group));
    }
    std::sort(groups.begin(), groups.end(), GroupLess);
    return groups;
}

} // namespace

CString GetModuleFolder()
{
    return GetPathFolder(GetModulePath());
}

CString GetInstallFolder()
{
    if (GetRunMode() == kRunModeEditor)
        return ExecutableFolder();
    if (!IsFLStudioRunMode())
        return CString();
    CRegistryKey key;
    key.SetRoot(HKEY_LOCAL_MACHINE);
    if (!key.Open(GetProductKeyPath(), false, true))
        return CString();
    return key.ReadString("Install Folder", CString());
}

CString GetShellFolder(int csidl)
{
    CString folder;
    if (csidl == CSIDL_APPDATA)
        folder = XdgFolder("XDG_DATA_HOME", ".local/share");
    else if (csidl == CSIDL_PERSONAL)
        folder = XdgDocumentsFolder();
    if (!folder.IsEmpty())
        CreateFolderTree(folder);
    return folder;
}

CString GetAppDataFolder()
{
    const CString folder = GetShellFolder(CSIDL_APPDATA);
    return folder.IsEmpty() ? GetInstallFolder() : folder;
}

CString GetDocumentsFolder()
{
    const CString folder = GetShellFolder(CSIDL_PERSONAL);
    return folder.IsEmpty() ? GetInstallFolder() : folder;
}

CString GetProductDataFolder()
{
    const CString appData = GetShellFolder(CSIDL_APPDATA);
    if (appData.IsEmpty())
        return GetInstallFolder();
    const CString folder = InFolder(appData, GetProductName());
    CreateFolderTree(folder);
    return folder;
}

CString GetModulesFolder()
{
    return InFolder(GetInstallFolder(), "Modules");
}

CString GetUserModulesFolder()
{
    return InFolder(GetProductDataFolder(), "Modules");
}

CString GetDefaultIconPath()
{
    return InFolder(GetInstallFolder(), "icon.ico");
}

CString GetVst2PluginFolder()
{
    const CString home = HomeFolder();
    return home.IsEmpty() ? CString() : InFolder(home, ".vst");
}

CString GetVst3PluginFolder()
{
    const CString home = HomeFolder();
    return home.IsEmpty() ? CString() : InFolder(home, ".vst3");
}

CString GetProductCacheFolder()
{
    const CString cache = XdgFolder("XDG_CACHE_HOME", ".cache");
    if (cache.IsEmpty())
        return CString();
    const CString folder = InFolder(cache, GetProductName());
    CreateFolderTree(folder);
    return folder;
}

CString GetExeRuntimePath(bool is64)
{
    return InFolder(GetInstallFolder(), is64 ? "plexr_64" : "plexr_32");
}

CString GetVst2RuntimePath(bool is64)
{
    return InFolder(GetInstallFolder(), is64 ? "plexa2_64.so" : "plexa2_32.so");
}

CString GetVst3RuntimePath(bool is64)
{
    return InFolder(GetInstallFolder(), is64 ? "plexa3_64.so" : "plexa3_32.so");
}

CString GetUpxPath()
{
    return InFolder(GetInstallFolder(), "upx");
}

std::vector<ModuleGroupFolder> ListModuleGroups()
{
    std::vector<ModuleGroupFolder> groups = ListGroupFolders(GetModulesFolder(), "Deleted Modules");
    for (ModuleGroupFolder& group : groups)
        group.subfolders = ListGroupFolders(group.path, nullptr);
    return groups;
}

CString FindModuleGroupFolder(const CString& displayName)
{
    for (const ModuleGroupFolder& group : ListModuleGroups())
        for (const ModuleGroupFolder& sub : group.subfolders)
            if (sub.displayName == displayName)
                return sub.path;
    return CString();
}

void MakeUniqueFilePath(const CString& folder, CString& name, const CString& extension)
{
    RemoveCharacters(name, kForbiddenFileNameCharacters);
    const CString base = name;
    for (int n = 1;; ++n) {
        const CString path = folder + "/" + name + extension;
        if (!FileExists(path) && !FolderExists(path))
            return;
        name = FormatString("%s-%d", base, n);
    }
}

CString MakeModuleFilePath(const CString& name, const CString& group)
{
    CString folder = FindModuleGroupFolder(group);
    if (folder.IsEmpty())
        folder = GetModulesFolder();
    if (group == "Deleted Modules")
        folder = InFolder(GetUserModulesFolder(), "Deleted Modules");
    else if (group == "User")
        folder = InFolder(GetUserModulesFolder(), "User");
    else if (group == "System")
        folder = InFolder(GetModulesFolder(), "System");
    CString file = name.IsEmpty() ? CString("noname") : name;
    MakeUniqueFilePath(folder, file, ".hom");
    return folder + "/" + file + ".hom";
}
