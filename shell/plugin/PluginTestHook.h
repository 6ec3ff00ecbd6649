#pragma once
// What a test build of the plug-in library reports about its process-wide state through
// its one extra export, CorvaneTestHook.
#include <cstdint>

struct CorvanePluginTestReport {
    int32_t runMode = -1;
    int32_t typeIndex = -1;
    int32_t version = -1;
    char name[128] = {};
    char vendor[128] = {};
    // In: an embedded library's entry name and a symbol; out: its address, or null.
    const char* libraryName = nullptr;
    const char* symbol = nullptr;
    void* function = nullptr;
};

extern "C" using CorvaneTestHookFunction = void(CorvanePluginTestReport*);
