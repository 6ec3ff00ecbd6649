#pragma once
// The keys of the clipboard commands in our edit controls, as the system's controls take
// them: Ctrl+C and Ctrl+Insert copy, Ctrl+X and Shift+Delete cut, Ctrl+V and Shift+Insert
// paste.
#include "platform/win/KeyState.h"

enum class ClipboardKey { None, Copy, Cut, Paste };

constexpr ClipboardKey ClipboardKeyOf(int vk, bool shift, bool ctrl)
{
    if (ctrl && (vk == 'C' || vk == VK_INSERT))
        return ClipboardKey::Copy;
    if ((ctrl && vk == 'X') || (shift && vk == VK_DELETE))
        return ClipboardKey::Cut;
    if ((ctrl && vk == 'V') || (shift && vk == VK_INSERT))
        return ClipboardKey::Paste;
    return ClipboardKey::None;
}
