#include "platform/win/ModulePath.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace {

// Any object of ours: its address tells the loader which file holds this code.
const char g_anchor = 0;

std::string Canonical(const char* path)
{
    char resolved[PATH_MAX];
    if (realpath(path, resolved))
        return resolved;
    return path[0] == '/' ? std::string(path) : std::string();
}

// The main program's entry has an empty name; every other object its loaded file.
std::string PathOf(const link_map* map)
{
    if (!map)
        return {};
    if (!map->l_name || map->l_name[0] == '\0')
        return Canonical("/proc/self/exe");
    return Canonical(map->l_name);
}

std::string FindOwnModulePath()
{
    Dl_info info{};
    link_map* map = nullptr;
    if (!dladdr1(&g_anchor, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP))
        return {};
    return PathOf(map);
}

std::string PathOfHandle(HMODULE module)
{
    if (!module)
        return GetOwnModulePath();
    link_map* map = nullptr;
    if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0)
        return {};
    return PathOf(map);
}

} // namespace

const std::string& GetOwnModulePath()
{
    // Never destroyed, so that threads still running at exit can ask.
    static const std::string* path = new std::string(FindOwnModulePath());
    return *path;
}

std::string GetOwnModuleFolder()
{
    const std::string& path = GetOwnModulePath();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size)
{
    if (!fileName || size == 0)
        return 0;
    const std::string path = PathOfHandle(module);
    if (path.empty()) {
        fileName[0] = '\0';
        return 0;
    }
    if (path.size() >= size) {
        std::memcpy(fileName, path.data(), size - 1);
        fileName[size - 1] = '\0';
        return size;
    }
    std::memcpy(fileName, path.c_str(), path.size() + 1);
    return DWORD(path.size());
}
