#include "base/ModulePath.h"

#include <mutex>

namespace {

// The path is a string, so it takes a lock; it is set once and read rarely.
struct ModulePathSlot {
    std::mutex mutex;
    CString path;
};

ModulePathSlot& PathSlot()
{
    static ModulePathSlot* slot = new ModulePathSlot; // never destroyed: readable until exit
    return *slot;
}

} // namespace

void SetModulePath(const CString& path)
{
    ModulePathSlot& slot = PathSlot();
    std::lock_guard lock(slot.mutex);
    slot.path = path;
}

CString GetModulePath()
{
    ModulePathSlot& slot = PathSlot();
    std::lock_guard lock(slot.mutex);
    return slot.path;
}

uint8_t GetDeviceSwitch() { return 0; }

int32_t GetSchematicFileVersion() { return 157; }

const char* GetProductName() { return "Corvane"; }

const char* GetProductKeyPath() { return "Software\\Brackwater\\Corvane"; }
