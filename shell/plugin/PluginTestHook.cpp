// The extra export of the test build of the plug-in library.
#include "shell/plugin/PluginTestHook.h"

#include "base/RunMode.h"
#include "base/MemoryDll.h"
#include "shell/PluginStartup.h"

#include <cstring>

namespace {

void CopyText(char* target, size_t size, const CString& text)
{
    std::strncpy(target, text.GetString(), size - 1);
    target[size - 1] = '\0';
}

} // namespace

extern "C" __attribute__((visibility("default"))) void CorvaneTestHook(CorvanePluginTestReport* report)
{
    if (!report)
        return;
    const CPluginInfo& info = GetPluginInfo();
    report->runMode = GetRunMode();
    report->typeIndex = info.m_typeIndex;
    report->version = info.m_version;
    CopyText(report->name, sizeof report->name, info.m_name);
    CopyText(report->vendor, sizeof report->vendor, info.m_vendor);
    report->function = nullptr;
    if (report->libraryName && report->symbol) {
        const auto& libraries = GetEmbeddedLibraryMap();
        const auto it = libraries.find(report->libraryName);
        if (it != libraries.end())
            report->function = GetMemoryDllProc(it->second, report->symbol);
    }
}
