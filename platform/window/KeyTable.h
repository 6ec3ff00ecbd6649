/*
 * Holds the rows that key translation searches in both directions: from a server key to its
 * virtual-key code, and from a character back to the key and Shift that type it. KeyFromServer
 * goes through the position rows first and the symbol rows later, and VkKeyScanA compares the two
 * character fields of each row.
 */
#pragma once
// The one table of keys: a symbol (or a keycode for the punctuation keys, which go by
// their US position), its virtual-key code, the extended bit, and the characters the key
// types on a US keyboard without and with Shift.
#include "platform/win/KeyState.h"

#include <X11/keysym.h>

#include <array>

// A row is matched by either its symbol or its keycode, and the other field is 0. In the row {0,
// 47, kVkOem1, false, ';', ':'} keycode 47 gives kVkOem1 whatever symbol the layout puts there,
// and VkKeyScanA(':') finds the shifted field and returns 0x100 | 0xBA = 0x1BA.
struct KeyRow {
    // The symbol search skips rows with 0 here, so a key without a symbol, which also reads as 0,
    // does not match a punctuation row.
    unsigned long keysym; // 0: matched by keycode
    // X keycodes start at 8, so 0 cannot stand for a real key.
    unsigned keycode;     // the server keycode of the US position, 0: matched by symbol
    // Modifiers keep their left or right code here, and MessageVk folds it later. Two symbols may
    // share a code: XK_Tab and XK_ISO_Left_Tab both give VK_TAB.
    int vk;
    // Tells apart keys that share a code: XK_Return and XK_KP_Enter both give VK_RETURN, but only
    // the second is extended.
    bool extended;
    // 0 where the character search must not find the key. The keypad rows leave it 0, so '+' is
    // answered with VK_OEM_PLUS and Shift, not with kVkAdd.
    char plain;
    // Equal to plain where Shift changes nothing, as for Tab and space; plain is compared first,
    // so these come back without the Shift bit.
    char shifted;
};

// The keypad digits count up from kVkNumpad0, so XK_KP_7 gets 0x60 + 7 = 0x67.
inline constexpr int kVkLWin = 0x5B, kVkRWin = 0x5C, kVkApps = 0x5D, kVkNumpad0 = 0x60, kVkMultiply = 0x6A,
                     kVkAdd = 0x6B, kVkSubtract = 0x6D, kVkDecimal = 0x6E, kVkDivide = 0x6F, kVkNumLock = 0x90,
                     kVkScroll = 0x91, kVkPause = 0x13, kVkSnapshot = 0x2C, kVkOem1 = 0xBA, kVkOemComma = 0xBC,
                     kVkOemPeriod = 0xBE, kVkOem2 = 0xBF, kVkOem3 = 0xC0, kVkOem4 = 0xDB, kVkOem5 = 0xDC,
                     kVkOem6 = 0xDD, kVkOem7 = 0xDE, kVkOem102 = 0xE2;

// Searches stop at the first match, so a row that repeats an earlier symbol, position or character
// is not reached by it. Letters have no rows because both directions compute them from their
// ranges, and KeyFromServer does the same for the function keys.
inline constexpr std::array kKeyRows{
    // punctuation by US position (evdev keycodes)
    KeyRow{0, 47, kVkOem1, false, ';', ':'},
    KeyRow{0, 21, VK_OEM_PLUS, false, '=', '+'},
    KeyRow{0, 59, kVkOemComma, false, ',', '<'},
    KeyRow{0, 20, VK_OEM_MINUS, false, '-', '_'},
    KeyRow{0, 60, kVkOemPeriod, false, '.', '>'},
    KeyRow{0, 61, kVkOem2, false, '/', '?'},
    KeyRow{0, 49, kVkOem3, false, '`', '~'},
    KeyRow{0, 34, kVkOem4, false, '[', '{'},
    KeyRow{0, 51, kVkOem5, false, '\\', '|'},
    KeyRow{0, 35, kVkOem6, false, ']', '}'},
    KeyRow{0, 48, kVkOem7, false, '\'', '"'},
    KeyRow{0, 94, kVkOem102, false, 0, 0},
    // digits with their US shifted characters
    KeyRow{XK_0, 0, '0', false, '0', ')'},
    KeyRow{XK_1, 0, '1', false, '1', '!'},
    KeyRow{XK_2, 0, '2', false, '2', '@'},
    KeyRow{XK_3, 0, '3', false, '3', '#'},
    KeyRow{XK_4, 0, '4', false, '4', '$'},
    KeyRow{XK_5, 0, '5', false, '5', '%'},
    KeyRow{XK_6, 0, '6', false, '6', '^'},
    KeyRow{XK_7, 0, '7', false, '7', '&'},
    KeyRow{XK_8, 0, '8', false, '8', '*'},
    KeyRow{XK_9, 0, '9', false, '9', '('},
    // editing and control keys
    KeyRow{XK_BackSpace, 0, VK_BACK, false, '\b', '\b'},
    KeyRow{XK_Tab, 0, VK_TAB, false, '\t', '\t'},
    KeyRow{XK_ISO_Left_Tab, 0, VK_TAB, false, '\t', '\t'},
    KeyRow{XK_Return, 0, VK_RETURN, false, '\r', '\r'},
    KeyRow{XK_KP_Enter, 0, VK_RETURN, true, 0, 0},
    KeyRow{XK_Escape, 0, VK_ESCAPE, false, 0x1B, 0x1B},
    KeyRow{XK_space, 0, VK_SPACE, false, ' ', ' '},
    KeyRow{XK_Pause, 0, kVkPause, false, 0, 0},
    KeyRow{XK_Print, 0, kVkSnapshot, true, 0, 0},
    KeyRow{XK_Caps_Lock, 0, VK_CAPITAL, false, 0, 0},
    KeyRow{XK_Num_Lock, 0, kVkNumLock, true, 0, 0},
    KeyRow{XK_Scroll_Lock, 0, kVkScroll, false, 0, 0},
    KeyRow{XK_Prior, 0, VK_PRIOR, true, 0, 0},
    KeyRow{XK_Next, 0, VK_NEXT, true, 0, 0},
    KeyRow{XK_End, 0, VK_END, true, 0, 0},
    KeyRow{XK_Home, 0, VK_HOME, true, 0, 0},
    KeyRow{XK_Left, 0, VK_LEFT, true, 0, 0},
    KeyRow{XK_Up, 0, VK_UP, true, 0, 0},
    KeyRow{XK_Right, 0, VK_RIGHT, true, 0, 0},
    KeyRow{XK_Down, 0, VK_DOWN, true, 0, 0},
    KeyRow{XK_Insert, 0, VK_INSERT, true, 0, 0},
    KeyRow{XK_Delete, 0, VK_DELETE, true, 0, 0},
    // keypad: without Num Lock its keys read as the editing keys, not extended
    KeyRow{XK_KP_Prior, 0, VK_PRIOR, false, 0, 0},
    KeyRow{XK_KP_Next, 0, VK_NEXT, false, 0, 0},
    KeyRow{XK_KP_End, 0, VK_END, false, 0, 0},
    KeyRow{XK_KP_Home, 0, VK_HOME, false, 0, 0},
    KeyRow{XK_KP_Left, 0, VK_LEFT, false, 0, 0},
    KeyRow{XK_KP_Up, 0, VK_UP, false, 0, 0},
    KeyRow{XK_KP_Right, 0, VK_RIGHT, false, 0, 0},
    KeyRow{XK_KP_Down, 0, VK_DOWN, false, 0, 0},
    KeyRow{XK_KP_Insert, 0, VK_INSERT, false, 0, 0},
    KeyRow{XK_KP_Delete, 0, VK_DELETE, false, 0, 0},
    KeyRow{XK_KP_0, 0, kVkNumpad0 + 0, false, 0, 0},
    KeyRow{XK_KP_1, 0, kVkNumpad0 + 1, false, 0, 0},
    KeyRow{XK_KP_2, 0, kVkNumpad0 + 2, false, 0, 0},
    KeyRow{XK_KP_3, 0, kVkNumpad0 + 3, false, 0, 0},
    KeyRow{XK_KP_4, 0, kVkNumpad0 + 4, false, 0, 0},
    KeyRow{XK_KP_5, 0, kVkNumpad0 + 5, false, 0, 0},
    KeyRow{XK_KP_6, 0, kVkNumpad0 + 6, false, 0, 0},
    KeyRow{XK_KP_7, 0, kVkNumpad0 + 7, false, 0, 0},
    KeyRow{XK_KP_8, 0, kVkNumpad0 + 8, false, 0, 0},
    KeyRow{XK_KP_9, 0, kVkNumpad0 + 9, false, 0, 0},
    KeyRow{XK_KP_Multiply, 0, kVkMultiply, false, 0, 0},
    KeyRow{XK_KP_Add, 0, kVkAdd, false, 0, 0},
    KeyRow{XK_KP_Subtract, 0, kVkSubtract, false, 0, 0},
    KeyRow{XK_KP_Decimal, 0, kVkDecimal, false, 0, 0},
    KeyRow{XK_KP_Divide, 0, kVkDivide, true, 0, 0},
    // modifiers, left and right; AltGr is the right Alt
    KeyRow{XK_Shift_L, 0, VK_LSHIFT, false, 0, 0},
    KeyRow{XK_Shift_R, 0, VK_RSHIFT, false, 0, 0},
    KeyRow{XK_Control_L, 0, VK_LCONTROL, false, 0, 0},
    KeyRow{XK_Control_R, 0, VK_RCONTROL, true, 0, 0},
    KeyRow{XK_Alt_L, 0, VK_LMENU, false, 0, 0},
    KeyRow{XK_Meta_L, 0, VK_LMENU, false, 0, 0},
    KeyRow{XK_Alt_R, 0, VK_RMENU, true, 0, 0},
    KeyRow{XK_ISO_Level3_Shift, 0, VK_RMENU, true, 0, 0},
    KeyRow{XK_Super_L, 0, kVkLWin, true, 0, 0},
    KeyRow{XK_Super_R, 0, kVkRWin, true, 0, 0},
    KeyRow{XK_Menu, 0, kVkApps, true, 0, 0},
};
