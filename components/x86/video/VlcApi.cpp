/*
 * Binds libVLC's C functions into a VlcApi table and starts instances through it. GetVlcApi
 * answers a table set by a test first, and otherwise asks the vendor binding, handing it the names
 * and Fill. NewVlcInstance routes a new instance's log through LogToDebugger.
 */
#include "components/x86/video/VlcApi.h"

#include "components/hardware/VendorApiBinding.h"
#include "platform/win/DebugLog.h"

#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

// Fill expands the same row list, so address i in the bound array belongs to field i of the table.
constexpr std::array kNames{
#define CORVANE_VLC_NAME(name) #name,
    CORVANE_VLC_CALLS(CORVANE_VLC_NAME)
#undef CORVANE_VLC_NAME
};

struct Binding {
    VendorApiBinding<VlcApi, kNames.size()> table;
    std::atomic<const VlcApi*> override{nullptr};
};

Binding& TheBinding()
{
    // Never destroyed: a libVLC thread may still log while the process unloads.
    static auto* const binding = new Binding;
    return *binding;
}

void Fill(VlcApi& api, const std::array<FARPROC, kNames.size()>& table)
{
    size_t i = 0;
#define CORVANE_VLC_TAKE(name) TakeVendorFunction(api.name, table[i++]);
    CORVANE_VLC_CALLS(CORVANE_VLC_TAKE)
#undef CORVANE_VLC_TAKE
}

// On libVLC's threads: one line of its log into our debug log.
void LogToDebugger(void*, int level, const libvlc_log_t*, const char* format, va_list args)
{
    if (!format)
        return;
    // A longer message is cut to 1023 characters and stays terminated.
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    std::string line = "libVLC (" + std::to_string(level) + "): " + text + "\n";
    OutputDebugStringA(line.c_str());
}

} // namespace

const VlcApi* GetVlcApi()
{
    Binding& binding = TheBinding();
    if (const VlcApi* fake = binding.override.load(std::memory_order_acquire))
        return fake;
    return binding.table.Get(VendorFamily::vlc, kNames, Fill);
}

libvlc_instance_t* NewVlcInstance(const VlcApi& api, int argc, const char* const* argv)
{
    libvlc_instance_t* instance = api.libvlc_new(argc, argv);
    if (instance)
        api.libvlc_log_set(instance, &LogToDebugger, nullptr);
    return instance;
}

void SetVlcApiForTests(const VlcApi* api)
{
    // The release store pairs with the acquire load in GetVlcApi: a thread that sees the pointer
    // also sees the table's contents.
    TheBinding().override.store(api, std::memory_order_release);
}

void ForgetVlcApi()
{
    TheBinding().table.Forget();
}
