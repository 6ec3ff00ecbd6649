#pragma once
// One input or window event as a backend reads it, before the dispatcher turns it into
// window messages. Both backends fill the same record, so double-clicks, capture, leave
// and keys are one code.
#include "platform/window/WindowTypes.h"

#include <cstdint>

enum class RawKind { Press, Release, Motion, Enter, Leave, KeyDown, KeyUp, Exposed, Destroyed, GrabBroken,
                     KeyboardMapping, LostFocus,
                     // A drag of another client over one of our windows (DropReceiver.h).
                     DragEnter, DragPosition, DragLeave, DragDrop,
                     // The window manager asks a managed top-level to close.
                     CloseRequest,
                     // A top-level's size as the server has it now (the window manager may
                     // have set it): area holds (0, 0, width, height).
                     Resized };

// Modifier bits of RawEvent::state, the server's own.
constexpr unsigned kRawShift = 1u << 0;
constexpr unsigned kRawLock = 1u << 1;
constexpr unsigned kRawControl = 1u << 2;
constexpr unsigned kRawAlt = 1u << 3;

struct RawEvent {
    RawKind kind = RawKind::Motion;
    NativeWindow window = 0;
    POINT root;             // pointer position on the screen
    unsigned button = 0;    // 1 left, 2 middle, 3 right, 4/5 wheel up/down
    unsigned state = 0;     // modifier bits before the event
    uint32_t time = 0;      // server time in ms; wraps
    unsigned keycode = 0;   // server keycode (scan code + 8)
    unsigned long keysym = 0; // the key's level-0 symbol
    int character = -1;     // the Windows-1252 character the key types, -1 for none
    bool grabCrossing = false; // an Enter or Leave caused by a grab starting or ending
    RECT area;              // Expose: the exposed rectangle in window coordinates; Resized: the size
    // Drag kinds: the source's window, the window it addressed (ours, or a top-level we
    // stand in for), the protocol version (DragEnter) and whether a file list is offered.
    NativeWindow dragSource = 0;
    NativeWindow dragAddressed = 0;
    int dragVersion = 0;
    bool dragOffersFiles = false;
};
