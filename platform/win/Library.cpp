#include "platform/win/Library.h"

#include <algorithm>
#include <dlfcn.h>
#include <unistd.h>

std::string ResolveLibraryPath(std::string_view name)
{
    std::string path(name);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty() || path.front() == '/')
        return path;

    const std::string folder = GetOwnModuleFolder();
    const bool hasFolder = path.find('/') != std::string::npos;
    if (folder.empty())
        return hasFolder ? std::string() : path;
    std::string inFolder = folder == "/" ? "/" + path : folder + "/" + path;
    if (hasFolder || access(inFolder.c_str(), F_OK) == 0)
        return inFolder;
    // A name without '/' makes the loader search its library paths, never the
    // working directory.
    return path;
}

HMODULE LoadLibraryA(LPCSTR fileName)
{
    if (!fileName)
        return nullptr;
    const std::string path = ResolveLibraryPath(fileName);
    if (path.empty())
        return nullptr;
    return static_cast<HMODULE>(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName)
{
    if (!module || reinterpret_cast<uintptr_t>(procName) < 0x10000)
        return nullptr;
    return reinterpret_cast<FARPROC>(dlsym(module, procName));
}

BOOL FreeLibrary(HMODULE module)
{
    if (!module)
        return FALSE;
    return dlclose(module) == 0 ? TRUE : FALSE;
}
