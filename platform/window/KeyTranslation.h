#pragma once
// Keys as Windows names them: the virtual-key code of a key from its level-0 symbol (or,
// for the punctuation keys, from its position on a US keyboard), the lParam of its key
// messages, and VkKeyScanA as the same table read backwards.
#include "platform/win/WinTypes.h"

struct KeyIdentity {
    int vk = 0;            // the left/right code for modifiers (VK_LSHIFT ...), 0 when unknown
    bool extended = false; // the extended-key bit of lParam
};

KeyIdentity KeyFromServer(unsigned keycode, unsigned long keysym);

// The code a key message carries in wParam: modifiers fold to VK_SHIFT, VK_CONTROL, VK_MENU.
int MessageVk(int vk);

// The lParam of a key message: repeat count 1, scan code keycode - 8, the extended bit,
// the context bit (Alt held), the previous-state bit and the transition bit (key up).
LPARAM KeyMessageLParam(unsigned keycode, bool extended, bool altHeld, bool wasDown, bool up);

// The virtual key and shift state (high byte: 1 Shift, 2 Ctrl, 4 Alt; AltGr is Ctrl+Alt)
// that type c: US ASCII by the key table, the rest of Windows-1252 by the keyboard's
// layout (without a window layer none); -1 when no key does.
SHORT VkKeyScanA(char c);
