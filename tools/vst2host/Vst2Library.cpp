/*
 * Loads a shared object and settles on one entry address, throwing when the file cannot serve as a
 * plug-in.
 */
#include "tools/vst2host/Vst2Library.h"

#include "tools/hostcommon/HostError.h"

#include <dlfcn.h>

Vst2Library::Vst2Library(const std::string& path) : m_path(path)
{
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror may give null, and adding a null char pointer to a string is undefined, hence
        // the fallback.
        const char* why = dlerror();
        throw HostError(path + ": cannot be loaded: " + (why ? why : "unknown"));
    }
    void* first = dlsym(handle, "VSTPluginMain");
    void* second = dlsym(handle, "main");
    if (!first && !second)
        throw HostError(path + ": exports no VST 2 entry");
    if (first && second && first != second)
        throw HostError(path + ": VSTPluginMain and main are different functions");
    m_bothNames = first && second;
    m_entry = reinterpret_cast<vst2::EntryProc>(first ? first : second);
}
