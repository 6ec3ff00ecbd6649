#pragma once
// Keyboard and mouse-button state. The window layer answers it while there is one;
// without it (headless, or before a window exists) every key reads as not held.
#include "platform/win/WinTypes.h"

#include <functional>

constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_F1 = 0x70;
constexpr int VK_F10 = 0x79;
constexpr int VK_F12 = 0x7B;
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;
constexpr int VK_LMENU = 0xA4;
constexpr int VK_RMENU = 0xA5;
constexpr int VK_OEM_PLUS = 0xBB;
constexpr int VK_OEM_MINUS = 0xBD;

// GetKeyState reads the state as of the message being handled, GetAsyncKeyState the
// state at this moment.
enum class KeyStateQuery { AtMessage, Now };

// The answer has bit 15 set while the key is held (a negative SHORT) and, for
// GetKeyState, bit 0 set while a toggle key is on.
using KeyStateProvider = std::function<SHORT(int vk, KeyStateQuery query)>;

// Installs a provider (an empty one restores "not held"); returns the one it replaces.
KeyStateProvider SetKeyStateProvider(KeyStateProvider provider);

SHORT GetKeyState(int vk);
SHORT GetAsyncKeyState(int vk);
