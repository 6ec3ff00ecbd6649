#include "components/hardware/gamepad/SdlApi.h"

#include "components/hardware/VendorLibrary.h"

#include <array>
#include <cstring>
#include <mutex>
#include <type_traits>

namespace {

// In the order of SdlApi's members.
constexpr const char* kNames[] = {
    "SDL_SetHint",
    "SDL_InitSubSystem",
    "SDL_JoystickEventState",
    "SDL_GameControllerEventState",
    "SDL_JoystickUpdate",
    "SDL_NumJoysticks",
    "SDL_JoystickNameForIndex",
    "SDL_JoystickPathForIndex",
    "SDL_JoystickGetDeviceGUID",
    "SDL_JoystickGetDeviceInstanceID",
    "SDL_JoystickOpen",
    "SDL_JoystickClose",
    "SDL_JoystickGetAttached",
    "SDL_JoystickGetAxis",
    "SDL_JoystickNumAxes",
    "SDL_JoystickGetHat",
    "SDL_JoystickNumHats",
    "SDL_JoystickGetButton",
    "SDL_JoystickNumButtons",
    "SDL_IsGameController",
    "SDL_GameControllerOpen",
    "SDL_GameControllerClose",
    "SDL_GameControllerGetAttached",
    "SDL_GameControllerGetButton",
    "SDL_GameControllerGetAxis",
    "SDL_GameControllerRumble",
};

static_assert(sizeof(SdlApi) == std::size(kNames) * sizeof(FARPROC));
static_assert(std::is_trivially_copyable_v<SdlApi>);

bool Bind(SdlApi& api)
{
    std::array<FARPROC, std::size(kNames)> table{};
    if (!BindVendorFunctions(VendorFamily::xinput, kNames, table))
        return false;
    // Every member is a function pointer, in the order of the names: the table's bytes
    // are the record's.
    std::memcpy(&api, table.data(), sizeof(api));
    return true;
}

bool Start(const SdlApi& api)
{
    // The host owns the process's signals; SDL must not install handlers of its own.
    api.setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    api.setHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (api.initSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0)
        return false;
    api.joystickEventState(SDL_IGNORE);
    api.gameControllerEventState(SDL_IGNORE);
    return true;
}

struct SdlStart {
    std::mutex starting;
    bool started = false;
    SdlApi api{};
};

} // namespace

const SdlApi* StartedSdl()
{
    // A library put out of reach (tests point the family at a missing file) answers
    // null even after SDL started.
    if (!LoadVendorLibrary(VendorFamily::xinput))
        return nullptr;
    // Never destroyed: SDL stays started until the process ends.
    static auto* const start = new SdlStart;
    std::lock_guard lock(start->starting);
    // A start that failed is tried again at the next use.
    if (!start->started)
        start->started = Bind(start->api) && Start(start->api);
    return start->started ? &start->api : nullptr;
}
