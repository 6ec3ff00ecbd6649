/*
 * Turns server keys into virtual-key codes and message parameters, and characters back into keys,
 * by range arithmetic for letters and function keys and by searches of kKeyRows for the rest.
 * KeyFromServer yields the code that MessageVk folds and the extended bit that KeyMessageLParam
 * packs.
 */
#include "platform/window/KeyTranslation.h"

#include "platform/window/KeyTable.h"
#include "platform/window/WindowLayer.h"

namespace {

constexpr unsigned long kFirstFunctionKey = XK_F1;
constexpr int kFunctionKeys = 24;

} // namespace

KeyIdentity KeyFromServer(unsigned keycode, unsigned long keysym)
{
    // Positions come before symbols, so a layout that puts a letter on a punctuation key does not
    // change its code.
    for (const KeyRow& row : kKeyRows)
        if (row.keysym == 0 && row.keycode == keycode)
            return {row.vk, row.extended};
    if (keysym >= XK_a && keysym <= XK_z)
        return {int('A' + (keysym - XK_a)), false};
    if (keysym >= XK_A && keysym <= XK_Z)
        return {int('A' + (keysym - XK_A)), false};
    // Both ranges run without gaps, so the offset carries over: XK_F5 gives VK_F1 + 4.
    if (keysym >= kFirstFunctionKey && keysym < kFirstFunctionKey + kFunctionKeys)
        return {int(VK_F1 + (keysym - kFirstFunctionKey)), false};
    for (const KeyRow& row : kKeyRows)
        if (row.keysym != 0 && row.keysym == keysym)
            return {row.vk, row.extended};
    return {};
}

int MessageVk(int vk)
{
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return vk;
    }
}

LPARAM KeyMessageLParam(unsigned keycode, bool extended, bool altHeld, bool wasDown, bool up)
{
    // Keycode 38 has scan code 30, so its first press gives 0x001E0001 and its release, with
    // wasDown set, 0xC01E0001.
    DWORD lp = 1u | (DWORD((keycode - 8u) & 0xFFu) << 16);
    if (extended)
        lp |= 1u << 24;
    if (altHeld)
        lp |= 1u << 29;
    if (wasDown)
        lp |= 1u << 30;
    if (up)
        lp |= 1u << 31;
    return LPARAM(lp);
}

SHORT VkKeyScanA(char c)
{
    if (c >= 'a' && c <= 'z')
        return SHORT('A' + (c - 'a'));
    if (c >= 'A' && c <= 'Z')
        return SHORT(0x100 | ('A' + (c - 'A')));
    // 0 marks an empty character field, so the search below would answer it with kVkOem102.
    if (c == 0)
        return -1;
    if (static_cast<unsigned char>(c) >= 0x80) {
        // Beyond US ASCII the keyboard's layout says which key types it.
        WindowLayer* layer = WindowLayer::Existing();
        return layer ? layer->Dispatcher().CharacterKey(static_cast<unsigned char>(c)) : SHORT(-1);
    }
    for (const KeyRow& row : kKeyRows) {
        if (row.plain == c)
            return SHORT(row.vk);
        if (row.shifted == c)
            return SHORT(0x100 | row.vk);
    }
    return -1;
}
