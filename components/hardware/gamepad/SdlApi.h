#pragma once
// The calls of SDL's joystick and game-controller layer that the game-controller
// components use, bound at run time from the library the game-controller family of the
// vendor loader names: the deliverable links no SDL and loads without it. The header
// gives the types only.
#include <SDL2/SDL.h>

struct SdlApi {
    decltype(&::SDL_SetHint) setHint;
    decltype(&::SDL_InitSubSystem) initSubSystem;
    decltype(&::SDL_JoystickEventState) joystickEventState;
    decltype(&::SDL_GameControllerEventState) gameControllerEventState;
    decltype(&::SDL_JoystickUpdate) joystickUpdate;
    decltype(&::SDL_NumJoysticks) numJoysticks;
    decltype(&::SDL_JoystickNameForIndex) joystickNameForIndex;
    decltype(&::SDL_JoystickPathForIndex) joystickPathForIndex;
    decltype(&::SDL_JoystickGetDeviceGUID) joystickGetDeviceGuid;
    decltype(&::SDL_JoystickGetDeviceInstanceID) joystickGetDeviceInstanceId;
    decltype(&::SDL_JoystickOpen) joystickOpen;
    decltype(&::SDL_JoystickClose) joystickClose;
    decltype(&::SDL_JoystickGetAttached) joystickGetAttached;
    decltype(&::SDL_JoystickGetAxis) joystickGetAxis;
    decltype(&::SDL_JoystickNumAxes) joystickNumAxes;
    decltype(&::SDL_JoystickGetHat) joystickGetHat;
    decltype(&::SDL_JoystickNumHats) joystickNumHats;
    decltype(&::SDL_JoystickGetButton) joystickGetButton;
    decltype(&::SDL_JoystickNumButtons) joystickNumButtons;
    decltype(&::SDL_IsGameController) isGameController;
    decltype(&::SDL_GameControllerOpen) gameControllerOpen;
    decltype(&::SDL_GameControllerClose) gameControllerClose;
    decltype(&::SDL_GameControllerGetAttached) gameControllerGetAttached;
    decltype(&::SDL_GameControllerGetButton) gameControllerGetButton;
    decltype(&::SDL_GameControllerGetAxis) gameControllerGetAxis;
    decltype(&::SDL_GameControllerRumble) gameControllerRumble;
};

// The game-controller family's bit of the export-time driver notice, answered by every
// component that reads controllers through SDL.
constexpr int kGameControllerLibraryMask = 0x004;

// SDL's joystick and game-controller layer, started once for the process (its signal
// handlers off, no events: the components poll it on their ticks), or null when the
// library or one of its calls is missing, or it does not start. Called on the UI thread,
// where every SDL call of the components is made.
const SdlApi* StartedSdl();
