#pragma once
// The hand of the editor program: pointer, buttons and keys put into the window system as
// a user's would come, stamped with the script's time. Headless, they go into the
// headless backend with the modifier and button state a server would give them; under X11
// they are injected through XTest on a connection of their own (the server stamps them in
// real time; the dispatcher judges them by the script's time instead).
#include "platform/window/WindowTypes.h"

#include <cstdint>
#include <memory>

class HeadlessBackend;

class EditorInput {
public:
    virtual ~EditorInput() = default;
    // On screen coordinates.
    virtual void Move(POINT screen, uint32_t time) = 0;
    // 1 left, 2 middle, 3 right, 4 and 5 the wheel up and down.
    virtual void Button(unsigned button, bool press, uint32_t time) = 0;
    // A key by its server keycode and level-0 symbol, with the character it types (-1 none).
    virtual void Key(unsigned keycode, unsigned long keysym, bool press, uint32_t time, int character) = 0;
    // Another program takes the keyboard focus, as a click on a host's window does.
    virtual void FocusAway(uint32_t time) = 0;
};

std::unique_ptr<EditorInput> MakeHeadlessInput(HeadlessBackend& backend);
// Null without an X display or without the XTest extension.
std::unique_ptr<EditorInput> MakeXTestInput();
